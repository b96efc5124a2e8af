#pragma once
// Barrier: one destructible rock wall of the row between the enemies' entry and the castle.
// Its child "RockCollider" carries the NavObstacle that makes ordinary enemies walk around
// it; aggressive minions walk up to it and hit it until it breaks. As it loses health it
// shows the next damage sprite and flashes red; broken, it lies flat on the "Background"
// layer, stops being an obstacle and tells its minions and the barrier controller, which
// rebuilds the navigation map so enemies may walk through the gap. The barrier controller
// lists the row, hands out the level's sprite set and saves the healths.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/IDamagable.h"

namespace vex {
class GameObject;
class Sprite;
class SpriteRenderer;
}  // namespace vex

namespace vexgame {

class Barrier : public vex::Component, public IDamagable {
public:
    // The name of the child that blocks the navigation map while the barrier stands.
    static constexpr const char* kColliderName = "RockCollider";
    // The damage stages a barrier shows unless its builder sizes barrierSprites otherwise.
    static constexpr int kDefaultStageCount = 4;

    // Standing; false once destroyed.
    bool isActive = true;
    // Health when whole.
    int maxHealth = 50;
    // Damage stages, 0 = whole; the length is fixed when the barrier is built.
    std::vector<vex::Sprite*> barrierSprites = std::vector<vex::Sprite*>(kDefaultStageCount, nullptr);
    // The destroyed look.
    vex::Sprite* barrierDeathSprite = nullptr;
    // The damage stage now shown (-1 before the first).
    int activeBarrierIndex = -1;
    // Raised once, when this barrier is destroyed (before the controller's static event).
    vex::Event<> BarrierDestroyed;

    int health() const override { return health_; }
    // Above zero: that health (at most maxHealth) and its damage stage; otherwise destroyed.
    void SetHealth(int _health) override;
    // Takes the amount off a standing barrier, shows its stage, flashes red and raises the
    // red floating number; at zero or below it is destroyed instead. The type is not used.
    void TakeDamage(int amount, DamageType damageType) override;
    // Lies flat: not standing, no obstacle, the destroyed look on "Background"; raises its
    // own BarrierDestroyed, then the controller's. Nothing happens to a fallen barrier.
    void Die() override;
    // Health back to maxHealth, leaving its look and standing as they are (the scene is
    // about to reload).
    void RestoreHealth() { health_ = maxHealth; }
    // Makes it whole and standing again at `_maxHealth` (the start of every scene).
    void Init(int _maxHealth);
    // Takes the level's sheet: its first entries as damage stages, its last as the
    // destroyed look; shows stage 0.
    void SetBarrierSprites(const std::vector<vex::Sprite*>& newBarrierSprites);
    // Shows the damage stage of the remaining fraction `ratio` (1 = whole); with `forceRefresh`
    // even when it is the stage already shown.
    void RefreshBarrierSprite(float ratio, bool forceRefresh);

    vex::SpriteRenderer* spriteRenderer() const;

protected:
    void Awake() override;

private:
    // Finds the renderer and the collider child (once, or again if they went away).
    void Cache() const;
    void ShowStage(int index);

    int health_ = 50;
    mutable vex::Ref<vex::SpriteRenderer> renderer_;
    mutable vex::Ref<vex::GameObject> collider_;
    mutable bool cached_ = false;
};

}  // namespace vexgame
