/*
 * Runs the aimed volley as a chain of timed steps. Activate places the launch object and the
 * ground marker and starts the timers; FixedUpdate then calls ArrowAnimation once per interval,
 * which sends the first pooled arrow along a curved path. The rest happens when that tween
 * completes: ResetArrow handles the visuals, and ArrowCounter tallies the landing and triggers
 * Attack. Damage therefore follows landings, not launches, and is centred on the marker, not on
 * single arrows.
 */
#include "game/powerups/ArrowRain.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/achievements/AchivementController.h"
#include "game/analytics/EventManager.h"
#include "game/audio/SoundAndMusic.h"
#include "game/core/DamageType.h"
#include "game/enemies/Enemy.h"
#include "game/powerups/ArrowRainPowerUp.h"

namespace vexgame {

namespace {

constexpr int kEnemyMask = 1 << Enemy::kLayer;
// A timer counts as run out this close to zero, so that a 0.1 s interval of 0.02 s fixed
// steps fires on its fifth step and not, by rounding, on its sixth.
constexpr float kTimerTolerance = 1e-4f;

// std::to_string writes six decimals, so trailing zeros go first and then a bare point: 7.5 ends
// as "7.5", and 10 goes from "10.000000" through "10." to "10". The point protects the zeros
// before it.
std::string Figure(float value) {
    std::string s = std::to_string(value);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void ArrowRain::Start() {
    arrowRainPowerUp = GetComponent<ArrowRainPowerUp>();
    const ArrowRainPowerUp* panel = arrowRainPowerUp.Get();
    Init("Arrow Rain", panel ? panel->duration : duration, panel ? static_cast<float>(panel->cooldown) : cooldown,
         kRange);
}

int ArrowRain::BlowDamage() const {
    const ArrowRainPowerUp* panel = arrowRainPowerUp.Get();
    const double bonus = panel ? panel->damageBonus : 1.0;
    // The small addend helps a bonus that float stores just under its value: 10 times 1.3f is
    // about 12.9999995, which would be cut to 12 but comes out as 13.
    return static_cast<int>(baseDamage * bonus + 1e-4);
}

void ArrowRain::UseArrowRainPowerUp() {
    ToggleArmed("Damage: " + std::to_string(BlowDamage()) + " Duration: " + Figure(duration) +
                " Cooldown: " + Figure(cooldown));
}

void ArrowRain::Activate(vex::Vector3 pos) {
    if (EventManager* events = EventManager::instance) events->SendPowerUpUsageLog("ArrowRain");
    durationTimer = duration;
    targetPosition = pos;
    // The first arrow comes after a full interval. With a fireRateMax of zero or less, FixedUpdate
    // returns early and looses none.
    fireRate = fireRateMax;
    if (vex::GameObject* sky = arrowRainObject.Get()) sky->transform()->SetPosition(pos + vex::Vector3{0, kSkyHeight, 0});
    if (vex::SpriteRenderer* marker = arrowRainShadowSprite.Get()) {
        // A fade-out left from the previous rain may still be waiting on its delay; left alive, it
        // would hide the marker again.
        vex::Tweens::KillAll(marker);
        vex::Color c = marker->color();
        c.a = 0;
        marker->SetColor(c);
        vex::RenderTweens::Fade(marker, 0.2f, 0.5f);
    }
    if (vex::GameObject* shadow = arrowRainShadowObject.Get()) shadow->transform()->SetPosition(pos);
    DurationActivation();
    isActive = true;
    SetReadyToUseState(false);
    LockButtonForEffect();
    if (AchivementController* achievements = AchivementController::instance) achievements->UseArrowRainPowerUp(1);
}

void ArrowRain::FixedUpdate() {
    PowerUp::FixedUpdate();
    if (!isActive || fireRate <= 0) return;
    fireRate -= vex::Time::fixedDeltaTime();
    if (fireRate <= kTimerTolerance) {
        ArrowAnimation();
        fireRate = fireRateMax;
    }
}

// Takes a random angle and a random share of the range, then flattens y only. With range 1, u =
// 0.25 and v = 0.5 the offset is (0, 0.3).
vex::Vector3 ArrowRain::CalculatePoint() {
    const float u = static_cast<float>(random.NextDouble());
    const float v = static_cast<float>(random.NextDouble());
    const float angle = 2.0f * std::numbers::pi_v<float> * u;
    const float distance = v * range;
    randomSelectedPointInCircle = vex::Vector2{distance * std::cos(angle), distance * std::sin(angle) * kEllipseFlattening};
    return vex::Vector3{randomSelectedPointInCircle.x, randomSelectedPointInCircle.y, 0};
}

void ArrowRain::ArrowAnimation() {
    ++attemptCount;
    vex::GameObject* parent = arrowRainParentObject.Get();
    if (!parent || parent->transform()->childCount() == 0) return;
    vex::Transform* arrow = parent->transform()->GetChild(0);
    // Only tweens on the transform matter here, so a landed arrow that is still fading counts as
    // free. This return keeps the child order, and the same arrow is tried at the next interval.
    if (vex::Tweens::IsTweening(arrow)) return;  // every arrow is still in the air
    ++launchCount;

    auto* sprite = arrow->gameObject()->GetComponent<vex::SpriteRenderer>();
    if (sprite) {
        // Cancels the fade of a reused arrow; its completion would otherwise put the arrow back at
        // the launch point in mid-flight.
        vex::Tweens::KillAll(sprite);
        sprite->SetColor(vex::Color::White());
    }
    arrow->SetLocalPosition(vex::Vector3{0, 0, 0});
    if (auto* trail = arrow->gameObject()->GetComponent<vex::TrailRenderer>()) trail->Clear();

    const vex::Vector3 offset = CalculatePoint();
    const vex::Vector3 landing = targetPosition + offset;
    const vex::Vector3 start = arrow->position();
    const float side = 2.0f * static_cast<float>(random.NextDouble());
    arrowPath[0] = start;
    arrowPath[2] = landing;
    // The bend is the midpoint pushed up to 2 units toward the landing's side, or left when the
    // offset is 0. From (0, 15) to (0.5, 0) with side 1.2 it lies at (1.45, 7.5).
    arrowPath[1] = (start + landing) * 0.5f + vex::Vector3{offset.x > 0 ? side : -side, 0, 0};

    vex::PathOptions options;
    options.type = vex::PathType::CatmullRom;
    options.mode = vex::PathMode::Full3D;
    options.resolution = 10;
    vex::Ref<ArrowRain> self(this);
    vex::Ref<vex::Transform> flying(arrow);
    vex::TransformTweens::Path(arrow, arrowPath, kFlightTime, options)
        .SetEase(vex::Ease::InCubic)
        .OnStart([self, flying] {
            ArrowRain* rain = self.Get();
            vex::Transform* a = flying.Get();
            if (!rain || !a) return;
            if (auto* r = a->gameObject()->GetComponent<vex::SpriteRenderer>()) r->SetSprite(rain->arrowOriginalSprite);
        })
        .OnComplete([self, flying] {
            ArrowRain* rain = self.Get();
            vex::Transform* a = flying.Get();
            if (!rain || !a) return;
            rain->ResetArrow(a);
            rain->ArrowCounter();
        });
    arrow->SetAsLastSibling();
}

void ArrowRain::ResetArrow(vex::Transform* arrow) {
    if (auto* sprite = arrow->gameObject()->GetComponent<vex::SpriteRenderer>()) {
        if (!arrowSprites.empty())
            sprite->SetSprite(arrowSprites[static_cast<size_t>(vex::Random::Range(0, static_cast<int>(arrowSprites.size())))]);
        vex::Ref<vex::Transform> stuck(arrow);
        // The arrow lies for 0.1 s and fades for 0.5 s, then returns unseen to the launch point
        // with an empty trail.
        vex::RenderTweens::Fade(sprite, 0.0f, 0.5f).SetDelay(0.1f).OnComplete([stuck] {
            vex::Transform* a = stuck.Get();
            if (!a) return;
            a->SetLocalPosition(vex::Vector3{0, 0, 0});
            if (auto* trail = a->gameObject()->GetComponent<vex::TrailRenderer>()) trail->Clear();
        });
    }

    if (vex::GameObject* effects = explodeSprites.Get(); effects && effects->transform()->childCount() > 0) {
        vex::Transform* effect = effects->transform()->GetChild(0);
        auto* effectSprite = effect->gameObject()->GetComponent<vex::SpriteRenderer>();
        // A sprite here means the first effect is still playing; this landing then shows none, and
        // the pool order is kept.
        if (effectSprite && effectSprite->sprite() == nullptr) {
            if (auto* animator = effect->gameObject()->GetComponent<vex::Animator>()) animator->SetTrigger("Anim");
            effect->SetPosition(arrow->position());
            effect->SetAsLastSibling();
        }
    }

    vex::GameObject* cameraObject = cameraTransform.Get();
    vex::Transform* camera = cameraObject ? cameraObject->transform() : nullptr;
    // Landings during a running camera tween add no nudge, so nudges don't pile up. The y shift
    // lies between -0.07 and -0.03, which is always downward.
    if (camera && !vex::Tweens::IsTweening(camera)) {
        const float x = vex::Random::Range(-0.02f, 0.02f);
        const float y = vex::Random::Range(-0.02f, 0.02f);
        vex::TransformTweens::PunchPosition(camera, vex::Vector3{x, y - 0.05f, 0}, vex::Random::Range(0.05f, 0.1f), 10.0f,
                                            1.0f, false);
    }
}

void ArrowRain::ArrowCounter() {
    ++fireCounter;
    if (SoundAndMusic* audio = SoundAndMusic::instance) audio->PlayRandomArrowSound(1.0f);
    if (fireCounter % kArrowsPerBlow == 0) {
        Attack();
        fireCounter = 0;
    }
}

void ArrowRain::Attack() {
    vex::GameObject* centre = arrowRainShadowObject.Get();
    if (!centre) return;
    const vex::Vector3 at = centre->transform()->position();
    const int damage = BlowDamage();
    // Brings the physics world up to date with transforms moved since its last step, so the query
    // finds enemies where they stand now.
    vex::Physics2D::SyncTransforms();
    vex::Physics2D::OverlapCircleAll(vex::Vector2{at.x, at.y}, range, hits_, kEnemyMask);
    // Each collider is hit once; the enemies are listed before any blow can take one out.
    targets_.clear();
    for (vex::Collider2D* hit : hits_)
        if (Enemy* enemy = hit->gameObject()->GetComponent<Enemy>()) targets_.emplace_back(enemy);
    for (const vex::Ref<Enemy>& enemy : targets_)
        if (Enemy* e = enemy.Get()) e->TakeDamage(damage, DamageType::Normal);
}

// Landings short of a blow are dropped, and arrows still in the air count from zero. The marker
// waits 0.5 s and fades for 0.5 s, together the 1 s a last arrow flies. The base call doesn't wait
// for that fade.
void ArrowRain::CooldownActivation() {
    fireCounter = 0;
    if (vex::SpriteRenderer* marker = arrowRainShadowSprite.Get()) {
        vex::Tweens::KillAll(marker);
        vex::RenderTweens::Fade(marker, 0.0f, 0.5f).SetDelay(0.5f);
    }
    PowerUp::CooldownActivation();
}

}  // namespace vexgame
