#pragma once
// SpriteMap: the scene's shared registry of button sprites and caption colours. The store,
// achievements, tower menus, upgrade panels and the boss panel read their button looks
// from it, and recolour a button caption between its usable and unusable look with
// UpgradeTextOperation (callers call it only when the button's state changed). The
// registry holds what the scene gave it and never changes it. The first one set up is
// the `instance`; a later one leaves it unchanged.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace vex {
class Sprite;
class Text;
}  // namespace vex

namespace vexgame {

class SpriteMap : public vex::Component {
public:
    static inline SpriteMap* instance = nullptr;

    // The frame added to a completed achievement row.
    vex::Prefab yellowFrame;
    // Bottom-bar tab buttons.
    vex::Sprite* tabButtonPassiveSprite = nullptr;
    vex::Sprite* tabButtonActiveSprite = nullptr;
    // A button that cannot be used now.
    vex::Sprite* buttonPassiveSprite = nullptr;
    // A button that can be used (claim, buy).
    vex::Sprite* buttonGreenSprite = nullptr;
    // A usable button that unlocks something or takes a milestone step.
    vex::Sprite* buttonPurpleSprite = nullptr;
    // A button of something at its maximum level or completed.
    vex::Sprite* maxSprite = nullptr;
    // The tower menu's buttons.
    vex::Sprite* towerEditActiveButton = nullptr;
    vex::Sprite* towerEditUnlockButton = nullptr;
    vex::Sprite* towerEditLockButton = nullptr;
    vex::Sprite* towerEditMaxButton = nullptr;
    // The boss panel title's starting colour.
    vex::Color alphaColor{1, 1, 1, 0};
    // The tint of a tower type's frame and name at its maximum level.
    vex::Color maxColor{1.0f, 0.82f, 0.25f, 1};
    // Caption colour and caption shadow colour of an unusable button.
    vex::Color passiveTextColor{0.78f, 0.78f, 0.82f, 1};
    vex::Color shadowColor{0.25f, 0.25f, 0.3f, 0.5f};

    // Active: a white caption with a black shadow; passive: passiveTextColor with shadowColor.
    // Nothing changes when the caption already has that colour.
    void UpgradeTextOperation(vex::Text* caption, bool isActive);

    // Fills the sprites and the frame template from the game's art (the game scene's data).
    void UseGameArt();
    // A registry with the game's art under `parent`.
    static SpriteMap* Create(vex::Transform* parent);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace vexgame
