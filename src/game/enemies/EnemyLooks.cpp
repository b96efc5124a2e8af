/*
 * Supplies the materials that show an enemy's status, each a name, a tint and a colour offset.
 * Every look is built on its first request and then returned by reference, so all enemies share
 * the same objects.
 */
#include "game/enemies/EnemyLooks.h"

#include "engine/render/SpriteRenderer.h"

namespace vexgame {

namespace {
EnemyLooks::Material Make(const char* name, vex::Color tint, vex::Color offset) {
    return std::make_shared<const vex::SpriteMaterial>(vex::SpriteMaterial{name, tint, offset});
}
}  // namespace

// Each look is made once and never changes; every enemy shares it.
const EnemyLooks::Material& EnemyLooks::Default() {
    // A function-local static is built once, even when threads race for the first call, and the
    // returned reference stays valid until the program ends.
    static const Material m = Make("EnemyDefault", vex::Color::White(), vex::Color::Clear());
    return m;
}

const EnemyLooks::Material& EnemyLooks::Frozen() {
    static const Material m = Make("EnemyFrozen", {0.72f, 0.9f, 1.0f, 1}, {0.0f, 0.12f, 0.28f, 0});
    return m;
}

const EnemyLooks::Material& EnemyLooks::Poison() {
    static const Material m = Make("EnemyPoison", {0.78f, 1.0f, 0.62f, 1}, {0.0f, 0.14f, 0.0f, 0});
    return m;
}

const EnemyLooks::Material& EnemyLooks::Lightning() {
    static const Material m = Make("EnemyLightning", vex::Color::White(), {0.55f, 0.55f, 0.45f, 0});
    return m;
}

const EnemyLooks::Material& EnemyLooks::For(EnemyDamageState state) {
    switch (state) {
        case EnemyDamageState::Slowed: return Frozen();
        case EnemyDamageState::Poisoned: return Poison();
        case EnemyDamageState::LightningHit: return Lightning();
        // Leaves the switch for the default look, which also serves any value outside the listed
        // states.
        case EnemyDamageState::Normal: break;
    }
    return Default();
}

}  // namespace vexgame
