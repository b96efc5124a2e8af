/*
 * Moves one shared flash from target to target instead of building a new effect for each level-up.
 * Create assembles the image and its particle child, LevelAnim hangs the object under the target
 * and restarts both effects, and Find fills in the two component references that LevelAnim needs.
 */
#include "game/ui/LevelUpEffector.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprites.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace vexgame {

void LevelUpEffector::Awake() {
    if (instance == nullptr) instance = this;
}

void LevelUpEffector::OnDestroy() {
    // Destroying a second effector must not clear the pointer to the registered one.
    if (instance == this) instance = nullptr;
}

void LevelUpEffector::Start() { Find(); }

void LevelUpEffector::Find() {
    if (!image) image = GetComponent<vex::Image>();
    // The sparkles must stay child 0, where Create puts them.
    if (!innerEffect && transform()->childCount() > 0)
        innerEffect = transform()->GetChild(0)->gameObject()->GetComponent<vex::ParticleSystem>();
}

void LevelUpEffector::LevelAnim(vex::Transform* target) {
    if (!target) return;
    // Repeated here so that a call arriving before Start still has its components.
    Find();
    transform()->SetParent(target, false);
    transform()->SetPosition(target->position());
    if (vex::Image* flash = image.Get()) {
        // A flash still running would compete with the new one for the alpha.
        vex::Tweens::KillAll(flash);
        flash->SetColor(alphaColor);
        // Two yoyo legs: alpha 0 to 0.1 in 0.3 s, then back to 0 in another 0.3 s.
        vex::UiTweens::Fade(flash, kFlashAlpha, kFlashTime).SetLoops(2, vex::LoopType::Yoyo).SetEase(vex::Ease::Linear);
    }
    if (vex::ParticleSystem* sparkles = innerEffect.Get()) sparkles->Play();
}

LevelUpEffector* LevelUpEffector::Create(vex::Transform* parent) {
    vex::ConstructionScope scope;
    vex::RectTransform* rect = vex::RectTransform::Create("LevelUpEffector", parent);
    rect->SetSizeDelta({360, 360});
    auto* flash = rect->gameObject()->AddComponent<vex::Image>();
    flash->SetSprite(vex::Sprites::Get("ui_white"));
    flash->SetType(vex::Image::Type::Sliced);
    flash->SetRaycastTarget(false);
    flash->SetColor({1, 1, 1, 0});

    vex::GameObject* sparkleObject = vex::GameObject::Create("Sparkles", rect->transform());
    auto* sparkles = sparkleObject->AddComponent<vex::ParticleSystem>();
    sparkles->playOnAwake = false;
    sparkles->looping = false;
    sparkles->duration = 0.3f;
    // At 40 a second for 0.3 s, one Play gives about 12 sparkles.
    sparkles->rateOverTime = 40;
    sparkles->startLifetime = {0.4f, 0.8f};
    sparkles->startSpeed = {0.8f, 1.6f};
    sparkles->startSize = {0.12f, 0.25f};
    sparkles->shapeRadius = 0.3f;
    sparkles->colorOverLifetimeEnd = {1, 1, 1, 0};
    sparkles->sprite = vex::Sprites::Get("ui_sparkle");
    sparkles->SetSortingLayerName("UI-World");

    return rect->gameObject()->AddComponent<LevelUpEffector>();
}

}  // namespace vexgame
