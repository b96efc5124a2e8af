/*
 * Draws a flickering bolt toward the pointer for as long as the button is held, without touching
 * enemies. Update turns the pointer into a world position and hands it to DrawToward, which
 * starts, advances and redraws the bolt in a single call; Release hides it. The attackTimer and
 * isAttacking fields decide whether a call continues the current bolt or begins a new one.
 */
#include "game/towers/LightningBoltAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/time/Time.h"

namespace vexgame {

void LightningBoltAnimator::Awake() {
    positions.assign(static_cast<size_t>(std::max(0, dotCount) + 2), vex::Vector3{});
    if (vex::LineRenderer* line = lineRenderer.Get()) {
        line->SetPositionCount(static_cast<int>(positions.size()));
        line->SetEnabled(false);
    }
}

void LightningBoltAnimator::Update() {
    if (!vex::Input::GetMouseButton(0)) {
        if (isAttacking) Release();
        return;
    }
    vex::Camera* camera = vex::Camera::main();
    if (!camera) return;
    vex::Vector3 target = camera->ScreenToWorldPoint(vex::Input::mousePosition());
    // The target is put on the bolt's own depth, so the camera's distance does not count in its
    // length and jitter.
    target.z = transform()->position().z;
    DrawToward(target, vex::Time::deltaTime());
}

void LightningBoltAnimator::DrawToward(vex::Vector3 target, float dt) {
    targetPosition = target;
    // A fresh bolt begins on the first call after a release and whenever the last one has used up
    // its time. The origin is read again here, so a moved object shows from the next bolt on.
    if (!isAttacking || attackTimer <= 0) {
        startPos = transform()->position();
        endPos = startPos;
        attackTimer = attackTimerMax;
        isAttacking = true;
        if (vex::LineRenderer* line = lineRenderer.Get()) line->SetEnabled(true);
    }
    // Measured before the tip moves: the first step of a bolt has length 0, hence no jitter and a
    // straight line. The zero test also avoids a division by 0.
    const vex::Vector3 d = endPos - startPos;
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    ratioX = m > 0 ? std::fabs(d.y) / m : 0.0f;
    ratioY = m > 0 ? std::fabs(d.x) / m : 0.0f;
    margin = d.Magnitude() * 0.125f;
    endPos = vex::Vector3::Lerp(endPos, target, dt * lerpSpeed);
    attackTimer -= dt;

    // A negative dotCount counts as 0, which still leaves the two end points that the writes below
    // need.
    const int count = std::max(0, dotCount) + 2;
    if (static_cast<int>(positions.size()) != count) positions.assign(static_cast<size_t>(count), vex::Vector3{});
    positions[0] = startPos;
    for (int j = 1; j < count - 1; ++j) {
        vex::Vector3 p = vex::Vector3::Lerp(startPos, endPos, static_cast<float>(j) / static_cast<float>(count - 1));
        p.x += vex::Random::Range(-margin, margin) * ratioX;
        p.y += vex::Random::Range(-margin, margin) * ratioY;
        positions[static_cast<size_t>(j)] = p;
    }
    positions[static_cast<size_t>(count - 1)] = endPos;
    if (vex::LineRenderer* line = lineRenderer.Get()) {
        if (line->positionCount() != count) line->SetPositionCount(count);
        for (int i = 0; i < count; ++i) line->SetPosition(i, positions[static_cast<size_t>(i)]);
    }
}

void LightningBoltAnimator::Release() {
    isAttacking = false;
    attackTimer = 0;
    if (vex::LineRenderer* line = lineRenderer.Get()) line->SetEnabled(false);
}

}  // namespace vexgame
