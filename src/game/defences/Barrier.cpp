/*
 * Turns a barrier's health into its look and its standing. Init makes it whole; after that
 * SetHealth and TakeDamage change the health and either pick a damage stage through
 * RefreshBarrierSprite or end in Die. Die clears isActive before it raises the events, and both
 * Die and TakeDamage do nothing on a fallen barrier, so one fall is announced once until Init
 * raises it again.
 */
#include "game/defences/Barrier.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "game/defences/BarrierController.h"
#include "game/ui/TextIndicator.h"

namespace vexgame {
namespace {

// The red a hit barrier flashes to and back from, twice in a second.
constexpr vex::Color kFlashColor{1.0f, 0.25f, 0.22f, 1.0f};
constexpr float kFlashHalf = 0.5f;

}  // namespace

void Barrier::Awake() { Cache(); }

// The lookup runs on demand, so methods called before Awake still find their parts. It repeats
// whenever either reference is empty.
void Barrier::Cache() const {
    if (cached_ && renderer_ && collider_) return;
    cached_ = true;
    renderer_ = GetComponent<vex::SpriteRenderer>();
    vex::Transform* child = transform()->Find(kColliderName);
    collider_ = child ? child->gameObject() : nullptr;
}

vex::SpriteRenderer* Barrier::spriteRenderer() const {
    Cache();
    return renderer_.Get();
}

void Barrier::Init(int _maxHealth) {
    // At least 1, because the health ratio is divided by this value.
    maxHealth = std::max(1, _maxHealth);
    health_ = maxHealth;
    Cache();
    // Only a fallen barrier was moved to "Background", so only that one needs its layer put back.
    if (!isActive)
        if (vex::SpriteRenderer* r = spriteRenderer()) r->SetSortingLayerName("Default");
    isActive = true;
    if (vex::GameObject* collider = collider_.Get()) collider->SetActive(true);
    // The refresh is forced because Die swaps the sprite without changing activeBarrierIndex; a
    // barrier that fell while at stage 0 would otherwise keep its destroyed look.
    RefreshBarrierSprite(1.0f, true);
}

// A positive health does not raise a fallen barrier; only Init does that.
void Barrier::SetHealth(int _health) {
    if (_health > 0) {
        // A record written under a larger barrier health never makes a barrier stronger
        // than whole.
        health_ = std::min(_health, maxHealth);
        RefreshBarrierSprite(static_cast<float>(health_) / static_cast<float>(maxHealth), true);
    } else {
        Die();
        health_ = 0;
    }
}

void Barrier::TakeDamage(int amount, DamageType /*damageType*/) {
    if (!isActive) return;
    health_ -= amount;
    if (health_ <= 0) {
        health_ = 0;
        Die();
        return;
    }
    RefreshBarrierSprite(static_cast<float>(health_) / static_cast<float>(maxHealth), false);
    if (vex::SpriteRenderer* r = spriteRenderer()) {
        // A hit during a flash starts again from white. Otherwise the new tween would begin at a
        // half-red colour and, going there and back, leave the barrier tinted.
        vex::Tweens::KillAll(r);
        r->SetColor(vex::Color::White());
        vex::RenderTweens::Color(r, kFlashColor, kFlashHalf).SetLoops(2, vex::LoopType::Yoyo);
    }
    TextIndicator::Damage.Invoke(amount, transform()->position(), false);
}

void Barrier::RefreshBarrierSprite(float ratio, bool forceRefresh) {
    const int n = static_cast<int>(barrierSprites.size());
    // With 4 stages and a maximum of 50, health 50 gives 4 - 1 - 4 = -1, raised to 0; health 30
    // gives floor(2.4) = 2 and so stage 1; health 12 gives floor(0.96) = 0 and so stage 3. An
    // empty sprite list gives 0, which ShowStage checks against the size.
    const int index = std::max(0, n - 1 - static_cast<int>(std::floor(static_cast<float>(n) * ratio)));
    if (index == activeBarrierIndex && !forceRefresh) return;
    ShowStage(index);
}

void Barrier::ShowStage(int index) {
    activeBarrierIndex = index;
    vex::SpriteRenderer* r = spriteRenderer();
    if (r && index < static_cast<int>(barrierSprites.size()) && barrierSprites[static_cast<size_t>(index)])
        r->SetSprite(barrierSprites[static_cast<size_t>(index)]);
}

void Barrier::Die() {
    if (!isActive) return;
    // Cleared before the events below, so a listener that damages this barrier again cannot set
    // off a second fall.
    isActive = false;
    Cache();
    if (vex::GameObject* collider = collider_.Get()) collider->SetActive(false);
    if (vex::SpriteRenderer* r = spriteRenderer()) {
        vex::Tweens::KillAll(r);  // no red flash on the rubble
        r->SetColor(vex::Color::White());
        if (barrierDeathSprite) r->SetSprite(barrierDeathSprite);
        r->SetSortingLayerName("Background");
    }
    BarrierDestroyed.Invoke();
    BarrierController::BarrierDestroyed.Invoke();
}

void Barrier::SetBarrierSprites(const std::vector<vex::Sprite*>& newBarrierSprites) {
    if (newBarrierSprites.empty()) return;
    // A sheet with fewer stages than this barrier shows repeats its last damage stage.
    const size_t lastStage = newBarrierSprites.size() > 1 ? newBarrierSprites.size() - 2 : 0;
    // A sheet of 5 fills stages 0 to 3 and leaves its last entry for the destroyed look. A sheet
    // of 3 gives the four stages entries 0, 1, 1, 1; a single sprite serves for everything.
    for (size_t i = 0; i < barrierSprites.size(); ++i) barrierSprites[i] = newBarrierSprites[std::min(i, lastStage)];
    barrierDeathSprite = newBarrierSprites.back();
    // Stage 0 is shown whatever the health is, so a saved health has to be applied after the sheet
    // for its damage to show.
    ShowStage(0);
}

}  // namespace vexgame
