/*
 * Sends borrowed sprites along a bent path at a steady rhythm. FixedUpdate counts the time and
 * passes the two ends to ParticleAnimation, which takes a sprite out of the pool, starts a path
 * tween and a fade on it, and gives it back when the path completes. The pool's child list is the
 * record of which sprites are free, so taking and returning is done by changing the parent.
 */
#include "game/towers/ParticleAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace vexgame {

namespace {
constexpr const char* kPoolName = "ParticlePool";
constexpr float kWobble = 0.5f;
constexpr float kFadeSpeedFactor = 2.2f;
}  // namespace

void ParticleAnimator::Awake() {
    isActive = true;
    // A pool wired beforehand is kept; the search by name is just the fallback.
    if (!particlePool)
        if (vex::GameObject* pool = vex::GameObject::Find(kPoolName)) particlePool = pool->transform();
    path_.reserve(3);
}

void ParticleAnimator::FixedUpdate() {
    if (!isActive) return;
    timer += vex::Time::deltaTime();
    if (timer < rate) return;
    timer = 0;
    vex::Transform* second = nearObjectList.empty() ? nullptr : nearObjectList[0].Get();
    ParticleAnimation(firsObj.Get(), second);
}

void ParticleAnimator::ParticleAnimation(vex::Transform* first, vex::Transform* second) {
    firstPos = first;
    lastPos = second;
    vex::Transform* pool = particlePool.Get();
    if (!first || !second || !pool || pool->childCount() == 0) return;

    vex::Transform* sprite = pool->GetChild(0);
    sprite->gameObject()->SetActive(true);
    // Leaving the pool marks the sprite as taken, so the next emission finds a different child 0.
    sprite->SetParent(nullptr, true);
    sprite->SetPosition(first->position());
    sprite->SetEulerAngles({0, 0, static_cast<float>(vex::Random::Range(20, 100))});

    const vex::Vector3 from = sprite->position();
    const vex::Vector3 to = second->position();
    // The bend lies up to 0.5 off the midpoint on both axes: from (0, 0) to (0, 2) it falls
    // between (-0.5, 0.5) and (0.5, 1.5).
    vex::Vector3 middle = (first->position() + to) * 0.5f;
    middle.x -= vex::Random::Range(-kWobble, kWobble);
    middle.y -= vex::Random::Range(-kWobble, kWobble);
    path_.clear();
    path_.push_back(from);
    path_.push_back(middle);
    path_.push_back(to);

    vex::PathOptions options;
    options.type = vex::PathType::CatmullRom;
    options.mode = vex::PathMode::Full3D;
    options.resolution = 10;
    vex::TransformTweens::Path(sprite, path_, tweenTimer, options)
        .SetEase(vex::Ease::Linear)
        .SetSpeedBased()
        .OnComplete([sprite, pool] {
            // Back under the pool the sprite counts as free again, at the pool's origin and hidden
            // until its next use.
            sprite->SetParent(pool, false);
            sprite->SetLocalPosition({0, 0, 0});
            sprite->gameObject()->SetActive(false);
        });

    if (auto* renderer = sprite->gameObject()->GetComponent<vex::SpriteRenderer>()) {
        // A fade left from the sprite's previous trip would fight the new one over the colour.
        vex::Tweens::KillAll(renderer);
        renderer->SetColor(alphaColor);
        // Speed-based, so the third argument is alpha per second: at the defaults 4.4, which takes
        // 0.5 to 1.0 in about 0.11 s and back in the same time.
        vex::RenderTweens::Fade(renderer, 1.0f, tweenTimer * kFadeSpeedFactor)
            .SetLoops(2, vex::LoopType::Yoyo)
            .SetEase(vex::Ease::Linear)
            .SetSpeedBased();
    }
}

}  // namespace vexgame
