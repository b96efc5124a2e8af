/*
 * Runs a storm that strikes without aiming. Activate shows the mask and flash objects, resets the
 * timers and shuffles the positions; FixedUpdate then starts one bolt per period.
 * StartLightningAnimation plays the next bolt object at the next position through overlapping
 * tweens, and the completion of the bolt's fade-in calls Attack, so damage depends on that tween.
 * CooldownActivation takes the sky effects down. The bolt and position indices carry on from one
 * storm to the next.
 */
#include "game/powerups/Lightning.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Haptics.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/achievements/AchivementController.h"
#include "game/analytics/EventManager.h"
#include "game/audio/SoundAndMusic.h"
#include "game/core/DamageType.h"
#include "game/enemies/Enemy.h"
#include "game/powerups/LightningPowerUp.h"
#include "game/run/Constants.h"

namespace vexgame {

namespace {

constexpr int kEnemyMask = 1 << Enemy::kLayer;
// The power-up sound of the long thunder.
constexpr int kThunderSound = 4;
// A timer counts as run out this close to zero (fixed steps do not sum exactly).
constexpr float kTimerTolerance = 1e-4f;
// The alpha of the dark mask while the storm lasts.
constexpr float kMaskAlpha = 0.25f;

// Bolt objects are read by child order: 0 is the bolt, 1 the sparkle, 2 the glow. A missing child
// or renderer gives null, which the callers check.
vex::SpriteRenderer* ChildSprite(vex::GameObject* bolt, int index) {
    if (!bolt || bolt->transform()->childCount() <= index) return nullptr;
    return bolt->transform()->GetChild(index)->gameObject()->GetComponent<vex::SpriteRenderer>();
}

void Show(vex::SpriteRenderer* r, bool shown) {
    if (r && r->gameObject()->activeSelf() != shown) r->gameObject()->SetActive(shown);
}

}  // namespace

void Lightning::Start() {
    alphaColor = vex::Color{1, 1, 1, 0};
    lightningPowerUp = GetComponent<LightningPowerUp>();
    const LightningPowerUp* panel = lightningPowerUp.Get();
    Init("Lightning", panel ? panel->duration : duration, panel ? static_cast<float>(panel->cooldown) : cooldown, 1.0f);
}

int Lightning::BoltDamage() const {
    const LightningPowerUp* panel = lightningPowerUp.Get();
    const double bonus = panel ? panel->damageBonus : 1.0;
    // The fraction is cut off; the addend saves products that float puts just below a whole
    // number: 20 times 1.15f is about 22.9999995 and gives 23.
    return static_cast<int>(baseDamage * bonus + 1e-4);
}

void Lightning::UseLightningPowerUp() {
    vex::Haptics::Get().LightImpact();
    Activate();
}

void Lightning::Activate() {
    Show(lightningFlashSprite.Get(), true);
    Show(lightningMask.Get(), true);
    if (EventManager* events = EventManager::instance) events->SendPowerUpUsageLog("Lightning");

    durationTimer = duration;
    // The first bolt comes one full period in, the same delay that the thunder call below uses.
    period = periodMax;
    DurationActivation();
    isActive = true;
    LockButtonForEffect();

    if (vex::SpriteRenderer* mask = lightningMask.Get()) {
        // Stops the previous storm's fade-out, whose completion would switch the mask off during
        // this one.
        vex::Tweens::KillAll(mask);
        vex::Ref<Lightning> self(this);
        vex::RenderTweens::Fade(mask, kMaskAlpha, 1.0f).OnComplete([self] {
            // Still the storm (an effect shorter than the fade must not come back to life).
            if (Lightning* l = self.Get(); l && !l->cooldownFlag) l->isActive = true;
        });
    }
    vex::Tweens::DelayedCall(
        periodMax,
        [] {
            if (SoundAndMusic* audio = SoundAndMusic::instance) audio->PlayPowerUpSoundEffect(kThunderSound);
        },
        true)
        .SetLink(this);
    Constants::Shuffle(lightningPositions, 0);
    if (AchivementController* achievements = AchivementController::instance) achievements->UseLightningPowerUp(1);
}

void Lightning::FixedUpdate() {
    PowerUp::FixedUpdate();
    if (!isActive || period <= 0) return;
    period -= vex::Time::fixedDeltaTime();
    if (period <= kTimerTolerance) {
        StartLightningAnimation();
        period = periodMax;
    }
}

void Lightning::StartLightningAnimation() {
    if (lightningObjects.empty() || lightningPositions.empty()) return;
    lightIndex %= static_cast<int>(lightningObjects.size());
    lightPositionIndex %= static_cast<int>(lightningPositions.size());
    vex::GameObject* bolt = lightningObjects[static_cast<size_t>(lightIndex)].Get();
    if (!bolt) return;
    ++boltCount;
    vex::Transform* t = bolt->transform();
    vex::SpriteRenderer* boltSprite = ChildSprite(bolt, 0);
    vex::SpriteRenderer* sparkle = ChildSprite(bolt, 1);
    vex::SpriteRenderer* glow = ChildSprite(bolt, 2);

    // A reused bolt may still have its drift running, and that completion would move the new bolt
    // to its parent's origin; old fades would fight the new ones.
    vex::Tweens::KillAll(t);
    for (vex::SpriteRenderer* r : {boltSprite, sparkle, glow}) {
        if (!r) continue;
        vex::Tweens::KillAll(r);
        r->SetColor(alphaColor);
    }
    t->SetPosition(lightningPositions[static_cast<size_t>(lightPositionIndex)]);

    // Timeline from the start: bolt in until 0.2 s, then damage, and out from 0.5 to 1.0; sparkle
    // in from 0.2 to 0.4, out from 1.0 to 1.2; glow in from 0.3 to 0.6, out from 1.0 to 1.3. A
    // bolt without a renderer on its first child deals no damage.
    if (boltSprite) {
        vex::Ref<Lightning> self(this);
        vex::Ref<vex::GameObject> boltRef(bolt);
        vex::RenderTweens::Fade(boltSprite, 1.0f, 0.2f).OnComplete([self, boltRef] {
            Lightning* l = self.Get();
            vex::GameObject* b = boltRef.Get();
            if (!l || !b) return;
            if (vex::SpriteRenderer* s = ChildSprite(b, 0))
                if (auto* animator = s->gameObject()->GetComponent<vex::Animator>()) animator->SetTrigger("Anim");
            if (vex::SpriteRenderer* s = ChildSprite(b, 1)) {
                vex::Ref<vex::SpriteRenderer> spark(s);
                vex::RenderTweens::Fade(s, 1.0f, 0.2f).OnComplete([spark] {
                    if (vex::SpriteRenderer* sp = spark.Get())
                        if (auto* animator = sp->gameObject()->GetComponent<vex::Animator>()) animator->SetTrigger("Anim");
                });
            }
            vex::GameObject* cameraObject = l->cameraTransform.Get();
            vex::Transform* camera = cameraObject ? cameraObject->transform() : nullptr;
            // A camera already in a tween is left alone, so nudges don't add up.
            if (camera && !vex::Tweens::IsTweening(camera)) {
                const float x = vex::Random::Range(-0.05f, 0.05f);
                const float y = vex::Random::Range(-0.05f, 0.05f);
                vex::TransformTweens::PunchPosition(camera, vex::Vector3{x, y, 0}, vex::Random::Range(0.1f, 0.15f), 10.0f,
                                                    1.0f, false);
            }
            l->Attack(b->transform()->position());
        });
        vex::RenderTweens::Fade(boltSprite, 0.0f, 0.5f).SetDelay(0.5f);
    }
    if (sparkle) vex::RenderTweens::Fade(sparkle, 0.0f, 0.2f).SetDelay(1.0f);
    if (glow) {
        vex::RenderTweens::Fade(glow, 1.0f, 0.3f).SetDelay(0.3f);
        vex::RenderTweens::Fade(glow, 0.0f, 0.3f).SetDelay(1.0f);
    }

    // Bolts 0, 3, 6 and so on in the list flash each time; the others have a one-in-four chance.
    if (lightIndex % 3 == 0 || vex::Random::value() < 0.25f) {
        if (vex::SpriteRenderer* flash = lightningFlashSprite.Get()) {
            vex::Tweens::KillAll(flash);
            flash->SetColor(flashColor);
            vex::RenderTweens::Fade(flash, 0.0f, 0.35f);
        }
    }

    vex::Ref<vex::Transform> moved(t);
    // The rise of 0.01 is barely a movement; the tween acts as a 1.5 s timer that ends after the
    // last fade at 1.3 s and then returns the bolt to its parent's origin.
    vex::TransformTweens::LocalMoveY(t, 0.01f, 1.5f).SetRelative().OnComplete([moved] {
        if (vex::Transform* m = moved.Get()) m->SetLocalPosition(vex::Vector3{0, 0, 0});
    });

    // The two indices wrap separately: starting from 0 with 5 bolts and 7 positions, the sixth
    // strike uses bolt 0 and position 5. The positions are reshuffled when the bolts wrap,
    // wherever the position index stands.
    lightIndex = (lightIndex + 1) % static_cast<int>(lightningObjects.size());
    lightPositionIndex = (lightPositionIndex + 1) % static_cast<int>(lightningPositions.size());
    if (lightIndex == 0) Constants::Shuffle(lightningPositions, 0);
}

void Lightning::Attack(vex::Vector3 targetPos) {
    const int damage = BoltDamage();
    vex::Physics2D::SyncTransforms();
    vex::Physics2D::OverlapCircleAll(vex::Vector2{targetPos.x, targetPos.y}, kStrikeRadius, hits_, kEnemyMask);
    targets_.clear();
    for (vex::Collider2D* hit : hits_)
        if (Enemy* enemy = hit->gameObject()->GetComponent<Enemy>()) targets_.emplace_back(enemy);
    // The list is complete before any damage is dealt; a Ref whose enemy is gone by its turn gives
    // null and is passed over.
    for (const vex::Ref<Enemy>& enemy : targets_)
        if (Enemy* e = enemy.Get()) e->TakeDamage(damage, DamageType::Normal);
}

// Ends the sound and the flash at once, while the mask waits 0.5 s, fades for 1 s and is then
// switched off. Bolts already begun are not cancelled here, so one may still strike after this
// call.
void Lightning::CooldownActivation() {
    if (SoundAndMusic* audio = SoundAndMusic::instance) audio->StopPowerUpSound();
    Show(lightningFlashSprite.Get(), false);
    if (vex::SpriteRenderer* mask = lightningMask.Get()) {
        vex::Tweens::KillAll(mask);
        vex::Ref<vex::SpriteRenderer> maskRef(mask);
        vex::RenderTweens::Fade(mask, 0.0f, 1.0f).SetDelay(0.5f).OnComplete([maskRef] {
            if (vex::SpriteRenderer* m = maskRef.Get()) m->gameObject()->SetActive(false);
        });
    }
    PowerUp::CooldownActivation();
}

}  // namespace vexgame
