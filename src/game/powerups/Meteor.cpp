/*
 * Plays a strike as a set of tweens that Activate starts together and that run side by side on
 * delays counted from that moment. The explosion's fade is the one that matters for play: when it
 * begins, after kFallTime, it hides the ball and calls PunchCamera, which deals the blow through
 * Attack and schedules RefreshMeteor. The blow therefore needs a SpriteRenderer on meteorExp,
 * while the crack and the shadow can be absent. Attack reads the meteor's position, so nothing may
 * move the meteor between the landing and the blow.
 */
#include "game/powerups/Meteor.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/achievements/AchivementController.h"
#include "game/analytics/EventManager.h"
#include "game/audio/SoundAndMusic.h"
#include "game/core/DamageType.h"
#include "game/enemies/Enemy.h"
#include "game/powerups/MeteorPowerUp.h"

namespace vexgame {

namespace {

// The enemies' physics layer as a mask.
constexpr int kEnemyMask = 1 << Enemy::kLayer;
// Where the meteor waits between strikes, and the camera's resting place.
constexpr vex::Vector3 kMeteorRest{0, 10, 0};
constexpr vex::Vector3 kCameraRest{0, 0, -10};
// The power-up sound of the meteor's impact.
constexpr int kImpactSound = 5;

vex::SpriteRenderer* SpriteOf(vex::GameObject* go) { return go ? go->GetComponent<vex::SpriteRenderer>() : nullptr; }

void SetAlpha(vex::SpriteRenderer* r, float alpha) {
    if (!r) return;
    vex::Color c = r->color();
    c.a = alpha;
    r->SetColor(c);
}

// Text of a number the way the console lines show figures ("1.5", "60").
std::string Figure(float value) {
    std::string s = std::to_string(value);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void Meteor::Start() {
    meteorPowerUp = GetComponent<MeteorPowerUp>();
    alphaColor = vex::Color{0, 0, 0, 0};
    // Taken before any strike, because Activate shrinks the shadow to half of this and
    // RefreshMeteor restores it.
    if (vex::GameObject* shadow = meteorShadow.Get()) meteorShadowScale = shadow->transform()->localScale();
    const MeteorPowerUp* panel = meteorPowerUp.Get();
    // The fall time doubles as the effect's duration, so cooling starts at about the moment of
    // impact.
    Init("Fire Ball", kFallTime, panel ? static_cast<float>(panel->cooldown) : cooldown, kBaseRange);
}

void Meteor::UseMeteorPowerUp() {
    const MeteorPowerUp* panel = meteorPowerUp.Get();
    const float bonus = panel ? panel->damageBonus : 1.0f;
    const float scaler = panel ? panel->range : 1.0f;
    ToggleArmed("Damage: " + std::to_string(static_cast<int>(std::lround(bonus * 100.0f))) + " Range Scaler: " +
                Figure(scaler) + " Cooldown: " + Figure(cooldown));
}

int Meteor::StrikeDamage() const {
    const MeteorPowerUp* panel = meteorPowerUp.Get();
    // As a float, 1.15 is about 1.14999998; with baseDamage 100 that makes 114.999998, which the
    // tolerance lifts past 115 before the cast.
    const double bonus = panel ? panel->damageBonus : 1.0;
    // A hair of tolerance so that a bonus read as 1.15 is not cut to 114.
    return static_cast<int>(baseDamage * bonus + 1e-4);
}

float Meteor::StrikeRadius() const {
    const MeteorPowerUp* panel = meteorPowerUp.Get();
    return range * (panel ? panel->range : 1.0f);
}

vex::Transform* Meteor::Camera() {
    if (!_mainCamera) _mainCamera = vex::GameObject::FindWithTag("MainCamera");
    vex::GameObject* camera = _mainCamera.Get();
    return camera ? camera->transform() : nullptr;
}

void Meteor::Activate(vex::Vector3 targetPos) {
    if (EventManager* events = EventManager::instance) events->SendPowerUpUsageLog("Meteor");
    // A strike that follows the last one within two seconds (cooldowns reset at game over)
    // first puts the meteor's parts back.
    if (IsInvoking()) {
        // The pending call is the RefreshMeteor that PunchCamera scheduled; left alone, it would
        // fire during the new strike and pull the meteor back to rest.
        CancelInvoke();
        RefreshMeteor();
    }

    vex::GameObject* meteor = meteorObject.Get();
    const MeteorPowerUp* panel = meteorPowerUp.Get();
    const float scale = panel ? panel->range : 1.0f;
    if (meteor) meteor->transform()->SetLocalScale(vex::Vector3{scale, scale, scale});

    // FixedUpdate drains the effect timer only while this is set, and Update ignores touches for
    // as long as it is.
    isActive = true;
    DurationActivation();
    SetReadyToUseState(false);
    LockButtonForEffect();

    if (meteor) {
        vex::Transform* t = meteor->transform();
        vex::Tweens::KillAll(t);
        t->SetPosition(targetPos + vex::Vector3{0, kFallHeight, 0});
        // The callbacks hold a Ref instead of a bare pointer, because they run in later frames and
        // must check that the component still exists.
        vex::Ref<Meteor> self(this);
        vex::TransformTweens::Move(t, targetPos, kFallTime)
            .SetEase(vex::Ease::Linear)
            .OnUpdate([self] {
                if (Meteor* m = self.Get()) m->ShakeCamera();
            })
            .OnComplete([self] {
                Meteor* m = self.Get();
                vex::GameObject* exp = m ? m->meteorExp.Get() : nullptr;
                if (!exp) return;
                exp->SetActive(true);
                if (auto* animator = exp->GetComponent<vex::Animator>()) animator->SetTrigger("Bomb");
            });
    }

    // The explosion fades from the impact on; the impact itself comes with that fade.
    if (vex::SpriteRenderer* exp = SpriteOf(meteorExp.Get())) {
        vex::Tweens::KillAll(exp);
        vex::Ref<Meteor> self(this);
        vex::RenderTweens::Fade(exp, 0.0f, 1.0f).SetDelay(kFallTime).OnStart([self] {
            Meteor* m = self.Get();
            if (!m) return;
            if (vex::GameObject* ball = m->meteorBall.Get()) ball->SetActive(false);
            m->PunchCamera();
        });
    }

    // The crack shows a little after the impact and fades slowly.
    if (vex::SpriteRenderer* crack = SpriteOf(meteorCrack.Get())) {
        vex::Tweens::KillAll(crack);
        // Unlike the explosion's delay, these are plain numbers fitted to a two-second fall and
        // must be changed along with kFallTime: the crack fades in from 2.2 to 2.7 s and starts to
        // fade out at 3 s.
        vex::RenderTweens::Fade(crack, 0.6f, 0.5f).SetDelay(2.2f);
        vex::RenderTweens::Fade(crack, 0.0f, 1.5f).SetDelay(3.0f);
    }

    // The shadow stays on the ground at the target, darkening and tightening as the meteor nears.
    if (vex::GameObject* shadow = meteorShadow.Get()) {
        vex::Transform* st = shadow->transform();
        vex::Tweens::KillAll(st);
        // Moved out from under the meteor, whose fall it would otherwise follow; RefreshMeteor
        // puts it back.
        st->SetParent(meteor ? meteor->transform()->parent() : nullptr, true);
        st->SetPosition(targetPos + vex::Vector3{0, -0.2f, 0});
        if (vex::SpriteRenderer* sr = SpriteOf(shadow)) {
            vex::Tweens::KillAll(sr);
            sr->SetColor(alphaColor);
            vex::RenderTweens::Fade(sr, 0.05f, 0.5f).SetDelay(0.5f);
            vex::RenderTweens::Fade(sr, 0.35f, 1.0f).SetDelay(0.8f);
        }
        // Computed from the stored scale, not the current one, so repeated strikes do not shrink
        // the shadow further. The sound hangs on this tween and starts with it, one second into
        // the fall.
        vex::TransformTweens::Scale(st, meteorShadowScale * 0.5f, 1.5f)
            .SetEase(vex::Ease::Linear)
            .SetDelay(1.0f)
            .OnStart([] {
                if (SoundAndMusic* audio = SoundAndMusic::instance) audio->PlayPowerUpSoundOneShot(kImpactSound, 1.0f);
            });
    }

    if (AchivementController* achievements = AchivementController::instance) achievements->UseMeteorPowerUp(1);
}

void Meteor::ShakeCamera() {
    vex::Transform* camera = Camera();
    // Runs on each update of the fall; the check lets one 0.05 s shake finish before the next
    // starts, so shakes follow one another without piling up.
    if (!camera || vex::Tweens::IsTweening(camera)) return;
    vex::TransformTweens::ShakePosition(camera, 0.05f, vex::Vector3{0.05f, 0.05f, 0.0f}, 10.0f, 90.0f, false, true);
}

void Meteor::PunchCamera() {
    if (vex::Transform* camera = Camera()) {
        // A shake may still be running and have the camera off its place; it is stopped and the
        // camera reset so that the punch starts from rest and leaves no drift.
        vex::Tweens::KillAll(camera);
        camera->SetPosition(kCameraRest);
        vex::TransformTweens::PunchPosition(camera, vex::Vector3{0.1f, 0.1f, 0.0f}, 0.3f, 10.0f, 1.0f, false);
    }
    if (vex::SpriteRenderer* shadow = SpriteOf(meteorShadow.Get())) {
        vex::Tweens::KillAll(shadow);
        shadow->SetColor(alphaColor);
    }
    Attack();
    // RefreshMeteor has to wait because it hides the explosion and moves the meteor; Activate
    // detects this pending call with IsInvoking.
    Invoke([this] { RefreshMeteor(); }, 2.0f);
}

void Meteor::Attack() {
    vex::GameObject* meteor = meteorObject.Get();
    if (!meteor) return;
    const vex::Vector3 at = meteor->transform()->position();
    const int damage = StrikeDamage();
    vex::Physics2D::SyncTransforms();
    vex::Physics2D::OverlapCircleAll(vex::Vector2{at.x, at.y}, StrikeRadius(), hits_, kEnemyMask);
    // Each collider is hit once; the enemies are listed before any blow can take one out.
    targets_.clear();
    for (vex::Collider2D* hit : hits_)
        if (Enemy* enemy = hit->gameObject()->GetComponent<Enemy>()) targets_.emplace_back(enemy);
    for (const vex::Ref<Enemy>& enemy : targets_)
        if (Enemy* e = enemy.Get()) e->TakeDamage(damage, DamageType::Normal);
}

void Meteor::RefreshMeteor() {
    vex::GameObject* meteor = meteorObject.Get();
    if (meteor) meteor->transform()->SetPosition(kMeteorRest);
    if (vex::GameObject* shadow = meteorShadow.Get()) {
        if (vex::SpriteRenderer* sr = SpriteOf(shadow)) sr->SetColor(alphaColor);
        vex::Transform* st = shadow->transform();
        // Reparented after the meteor has moved, then zeroed locally, so the shadow ends up at the
        // meteor's resting place.
        if (meteor) st->SetParent(meteor->transform(), false);
        st->SetLocalPosition(vex::Vector3{0, 0, 0});
        st->SetLocalScale(meteorShadowScale);
    }
    if (vex::GameObject* ball = meteorBall.Get()) ball->SetActive(true);
    if (vex::GameObject* exp = meteorExp.Get()) {
        // The fade left the explosion at alpha 0; without this the next strike's explosion would
        // be invisible.
        SetAlpha(SpriteOf(exp), 1.0f);
        exp->SetActive(false);
    }
    SetAlpha(SpriteOf(meteorCrack.Get()), 0.0f);
}

}  // namespace vexgame
