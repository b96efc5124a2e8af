#pragma once
// PiecedDamageSystem: the status effects of an enemy drawn from several sprite pieces (every
// enemy of the game). It shows the strongest status by putting one shared material (see
// EnemyLooks) on every sprite piece of both views, as listed by the
// CharacterAnimationController beside it on the enemy's body (its first child). The
// statuses and timers are those of EnemyStatusEffects.
#include <memory>

#include "game/enemies/EnemyStatusEffects.h"

namespace vex {
struct SpriteMaterial;
}

namespace vexgame {

class CharacterAnimationController;

class PiecedDamageSystem : public EnemyStatusEffects {
public:
    using Material = std::shared_ptr<const vex::SpriteMaterial>;

    // Lists the sprite pieces the looks are put on; found on this object by Activation.
    vex::Ref<CharacterAnimationController> characterAnimationController;

    // The looks of the four EnemyDamageState values (scene data; EnemyBody wires EnemyLooks').
    Material defaultMaterial;
    Material frozenMaterial;
    Material poisonMaterial;
    Material lightningMaterial;
    // The material now on the pieces (none before the first look).
    Material cachedMaterial;

    // Binds to the owner and finds the animation controller on this object.
    void Activation(Enemy* thisEnemy) override;
    // Puts the state's material on every sprite piece, unless it is already the one on
    // (then it logs "Cached material is active..." and changes nothing).
    void SetSpriteColors(EnemyDamageState enemyDamageState);

protected:
    void ShowState(EnemyDamageState state) override { SetSpriteColors(state); }
};

}  // namespace vexgame
