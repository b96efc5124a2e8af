/*
 * Translates a status look into a material and puts it on the sprite pieces listed by the
 * animation controller. The base class calls in through ShowState whenever a status changes, and
 * cachedMaterial remembers the last material so that repeats cost no walk over the pieces.
 */
#include "game/enemies/PiecedDamageSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/CharacterAnimationController.h"

namespace vexgame {

void PiecedDamageSystem::Activation(Enemy* thisEnemy) {
    EnemyStatusEffects::Activation(thisEnemy);
    characterAnimationController = GetComponent<CharacterAnimationController>();
}

void PiecedDamageSystem::SetSpriteColors(EnemyDamageState enemyDamageState) {
    const Material* material = &defaultMaterial;
    switch (enemyDamageState) {
        case EnemyDamageState::Normal: material = &defaultMaterial; break;
        case EnemyDamageState::Slowed: material = &frozenMaterial; break;
        case EnemyDamageState::Poisoned: material = &poisonMaterial; break;
        case EnemyDamageState::LightningHit: material = &lightningMaterial; break;
    }
    // Compares the shared pointers, not the materials' contents, so two states wired to the same
    // material count as one look.
    if (cachedMaterial == *material) {
        vex::Log::Info("Cached material is active...");
        return;
    }
    // Covers a look requested before Activation has found the controller.
    if (!characterAnimationController) characterAnimationController = GetComponent<CharacterAnimationController>();
    if (CharacterAnimationController* controller = characterAnimationController.Get())
        for (const auto& piece : controller->GetAllSprites())
            if (vex::SpriteRenderer* renderer = piece.Get()) renderer->SetMaterial(*material);
    cachedMaterial = *material;
}

}  // namespace vexgame
