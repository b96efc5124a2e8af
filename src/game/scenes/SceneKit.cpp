/*
 * Turns the repeated steps of scene building into calls that return the new component or
 * rectangle, so callers can adjust it further. The interface helpers build on each other: layers
 * start as stretched rectangles, and icons and captions start from MakeRect. The helpers keep no
 * state, and whatever they add lives on the object they were given or created. Images and captions
 * here let touches through unless an image is asked to catch them.
 */
#include "game/scenes/SceneKit.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace vexgame::scenekit {

vex::RectTransform* MakeRect(const std::string& name, vex::Transform* parent, vex::Vector2 anchor, vex::Vector2 position,
                             vex::Vector2 size) {
    vex::RectTransform* rt = vex::RectTransform::Create(name, parent);
    // With both anchors on one point the size delta is the actual size, whatever the parent
    // measures. Anchor {0.5, 1} with position {0, -150} lands 150 units under the middle of the
    // parent's top edge.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

vex::RectTransform* MakeStretched(const std::string& name, vex::Transform* parent, vex::Vector2 offsetMin,
                                  vex::Vector2 offsetMax) {
    vex::RectTransform* rt = vex::RectTransform::Create(name, parent);
    // The anchors sit on opposite corners, so the rectangle follows the parent's size. An inset at
    // the top or right needs a negative offsetMax: {44, 44} with {-44, -230} leaves 230 free at
    // the top and 44 on the other sides.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return rt;
}

vex::RectTransform* MakeLayer(const std::string& name, vex::Transform* parent, int sortingOrder) {
    vex::RectTransform* rt = MakeStretched(name, parent);
    auto* canvas = rt->gameObject()->AddComponent<vex::Canvas>();
    // The sorting order is meant to count inside the parent canvas, so the override goes with it.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
    rt->gameObject()->AddComponent<vex::GraphicRaycaster>();
    rt->gameObject()->AddComponent<vex::CanvasGroup>();
    return rt;
}

vex::Image* AddImage(vex::RectTransform* rt, const char* sprite, vex::Color color, bool catchesTouches) {
    auto* image = rt->gameObject()->AddComponent<vex::Image>();
    if (sprite) {
        image->SetSprite(vex::Sprites::Get(sprite));
        // The sprite is checked again after the lookup, so a name that yields none leaves the type
        // alone. Slicing keeps a border's corners in shape when a panel is stretched.
        if (image->sprite() && !image->sprite()->border().IsZero()) image->SetType(vex::Image::Type::Sliced);
    }
    image->SetColor(color);
    image->SetRaycastTarget(catchesTouches);
    return image;
}

vex::Image* AddIcon(const std::string& name, vex::Transform* parent, const char* sprite, vex::Vector2 position,
                    vex::Vector2 size, vex::Color color) {
    vex::Image* image = AddImage(MakeRect(name, parent, {0.5f, 0.5f}, position, size), sprite, color);
    image->SetPreserveAspect(true);
    return image;
}

vex::Text* MakeText(const std::string& name, vex::Transform* parent, std::string content, int fontSize,
                    vex::Vector2 position, vex::Vector2 size, vex::Color color, bool shadowed,
                    vex::TextAnchor alignment, vex::FontStyle style, float shadowDrop) {
    vex::RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, position, size);
    auto* text = rt->gameObject()->AddComponent<vex::Text>();
    text->SetText(std::move(content));
    text->SetFontSize(fontSize);
    text->SetFontStyle(style);
    text->SetAlignment(alignment);
    text->SetWrap(false);
    text->SetColor(color);
    text->SetRaycastTarget(false);
    if (shadowed) {
        // The shadow exists only on this path, so code that fetches it later has to allow for
        // null. `shadowDrop` is given as a positive distance and negated to point down: 4 becomes
        // {0, -4}.
        auto* shadow = rt->gameObject()->AddComponent<vex::Shadow>();
        shadow->SetEffectColor(kCaptionShadow);
        shadow->SetEffectDistance({0, -shadowDrop});
    }
    return text;
}

vex::SpriteRenderer* AddSprite(vex::GameObject* go, const char* sprite, const char* layer, int order,
                               vex::Color color) {
    auto* renderer = go->AddComponent<vex::SpriteRenderer>();
    // A null name leaves the renderer without a sprite from here, for callers that set one later.
    if (sprite) renderer->SetSprite(sprite);
    renderer->SetSortingLayerName(layer);
    renderer->SetSortingOrder(order);
    renderer->SetColor(color);
    return renderer;
}

}  // namespace vexgame::scenekit
