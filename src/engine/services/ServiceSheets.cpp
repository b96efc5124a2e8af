/*
 * Builds the pieces of a full-screen sheet: rectangles, captions and pictures. The rectangle
 * helpers create an object under a parent, and the others add one component to a rectangle made
 * beforehand, so the rectangle comes first. Nothing is remembered here between calls.
 */
#include "engine/services/ServiceSheets.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"
#include "engine/ui/RectTransform.h"

namespace vex::sheets {

RectTransform* MakeRect(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    // Both anchors are the same point, so the size delta is the whole size, not an addition to the
    // parent's.
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

RectTransform* MakeStretched(const char* name, Transform* parent, Vector2 inset) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors({0, 0}, {1, 1});
    // With the anchors on opposite corners the size delta is added to the parent's size: an inset
    // of 10 in a parent 200 wide gives -20, so 180.
    rt->SetSizeDelta({-2 * inset.x, -2 * inset.y});
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

Text* MakeLabel(RectTransform* rt, const std::string& text, int size, FontStyle style, Color color) {
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetFontStyle(style);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetColor(color);
    t->SetRaycastTarget(false);
    return t;
}

Image* MakeImage(RectTransform* rt, const char* sprite, Image::Type type, Color color) {
    Image* img = rt->gameObject()->AddComponent<Image>();
    if (sprite) img->SetSprite(Sprites::Get(sprite));
    img->SetType(type);
    img->SetColor(color);
    return img;
}

Image* MakeImage(RectTransform* rt, const char* sprite, Color color) {
    Image* img = rt->gameObject()->AddComponent<Image>();
    if (sprite) img->SetSprite(Sprites::Get(sprite));
    if (img->sprite() && !img->sprite()->border().IsZero()) img->SetType(Image::Type::Sliced);
    img->SetColor(color);
    return img;
}

}  // namespace vex::sheets
