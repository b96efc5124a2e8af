/*
 * Holds the button looks and caption colours that other panels read through the shared instance.
 * Create adds the component and then has UseGameArt look up the sprites, registering the yellow
 * frame's drawing if the sprite store lacks it.
 */
#include "game/ui/SpriteMap.h"

#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace vexgame {

namespace {

constexpr const char* kYellowFrame = "ui_yellow_frame";

// A gold rounded frame, sliced over the row it marks.
constexpr const char* kYellowFrameSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">)"
    R"(<rect x="5" y="5" width="86" height="86" rx="22" fill="none" stroke="#7a4a10" stroke-width="10"/>)"
    R"(<rect x="5" y="5" width="86" height="86" rx="22" fill="none" stroke="#ffd23c" stroke-width="6"/>)"
    R"(</svg>)";

// Serves as the frame's prefab, so each use builds a new object. With anchors stretched over the
// parent, the size delta is added to the parent's size: a 300 by 80 row gets a 312 by 92 frame.
vex::GameObject* BuildYellowFrame(vex::Transform* parent) {
    vex::RectTransform* rect = vex::RectTransform::Create("YellowFrame", parent);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({12, 12});
    auto* image = rect->gameObject()->AddComponent<vex::Image>();
    image->SetSprite(vex::Sprites::Get(kYellowFrame));
    image->SetType(vex::Image::Type::Sliced);
    // Taps must reach the row under the frame.
    image->SetRaycastTarget(false);
    return rect->gameObject();
}

}  // namespace

void SpriteMap::Awake() {
    if (instance == nullptr) instance = this;
}

void SpriteMap::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SpriteMap::UpgradeTextOperation(vex::Text* caption, bool isActive) {
    if (!caption) return;
    const vex::Color want = isActive ? vex::Color::White() : passiveTextColor;
    // The caption's colour doubles as the record of its state, so an early return here leaves the
    // shadow as it is too.
    if (caption->color() == want) return;
    caption->SetColor(want);
    if (auto* shadow = caption->GetComponent<vex::Shadow>()) shadow->SetEffectColor(isActive ? vex::Color::Black() : shadowColor);
}

void SpriteMap::UseGameArt() {
    // The name is checked first because a second registry would find the drawing already
    // registered.
    if (!vex::Sprites::Has(kYellowFrame)) vex::Sprites::AddSvg(kYellowFrame, kYellowFrameSvg, {0.5f, 0.5f}, 0, {32, 32, 32, 32});
    yellowFrame = BuildYellowFrame;
    tabButtonPassiveSprite = vex::Sprites::Get("ui_tab_passive");
    tabButtonActiveSprite = vex::Sprites::Get("ui_tab_active");
    buttonPassiveSprite = vex::Sprites::Get("ui_btn_passive");
    buttonGreenSprite = vex::Sprites::Get("ui_btn_green");
    buttonPurpleSprite = vex::Sprites::Get("ui_btn_purple");
    maxSprite = vex::Sprites::Get("ui_btn_max");
    towerEditActiveButton = vex::Sprites::Get("ui_btn_green");
    towerEditUnlockButton = vex::Sprites::Get("ui_btn_purple");
    towerEditLockButton = vex::Sprites::Get("ui_btn_locked_plain");
    towerEditMaxButton = vex::Sprites::Get("ui_btn_max");
}

SpriteMap* SpriteMap::Create(vex::Transform* parent) {
    vex::ConstructionScope scope;
    vex::GameObject* go = vex::GameObject::Create("SpriteMap", parent);
    auto* map = go->AddComponent<SpriteMap>();
    // The sprite pointers are null until this has run, so it comes before the map is handed out.
    map->UseGameArt();
    return map;
}

}  // namespace vexgame
