/*
 * Runs a pool of particles in which the first alive_ entries of particles_ are the living ones.
 * Update calls Simulate, which ages and moves them, then emits new ones through Emit and Spawn;
 * Draw only reads the pool. Particle order is not kept, because a dead entry is overwritten by the
 * last living one. playing_ outlasts emitting_ so that living particles can finish.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/time/Time.h"

namespace vex {
namespace {
float Pick(const MinMaxFloat& v) { return v.min == v.max ? v.min : Random::Range(v.min, v.max); }
Color Pick(const MinMaxColor& c) { return c.min == c.max ? c.min : Color::Lerp(c.min, c.max, Random::value()); }
}  // namespace

void ParticleSystem::Awake() {
    if (particles_.empty()) particles_.resize(static_cast<size_t>(capacity_));
}

void ParticleSystem::OnEnable() {
    if (playOnAwake && !playing_) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::SetMaxParticles(int capacity) {
    capacity_ = std::max(capacity, 0);
    particles_.resize(static_cast<size_t>(capacity_));
    // The living count must shrink with the pool, or later loops would index past its end.
    alive_ = std::min(alive_, capacity_);
}

void ParticleSystem::Play() {
    // Calling Play while already emitting keeps the clock and the emission remainder; after a Stop
    // both restart, even if old particles still live.
    if (!playing_ || !emitting_) {
        time_ = 0;
        emitDebt_ = 0;
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
    // With particles still alive, playing_ stays true and Simulate clears it once the last one
    // dies.
    if (alive_ == 0) playing_ = false;
}

void ParticleSystem::Clear() { alive_ = 0; }

void ParticleSystem::Emit(int count) {
    // Sizes the pool when a burst comes before Awake. A burst beyond the free room is cut: with
    // 190 of 200 alive, Emit(20) spawns 10.
    if (particles_.size() != static_cast<size_t>(capacity_)) particles_.resize(static_cast<size_t>(capacity_));
    for (int i = 0; i < count && alive_ < capacity_; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    Particle& p = particles_[static_cast<size_t>(alive_++)];
    float turn = 0;
    Vector3 origin{};
    // World-space particles take the object's position and turn once, at birth. Local ones start
    // from zero, because Draw applies the object's transform to them.
    if (worldSpace) {
        origin = transform()->position();
        turn = transform()->eulerAngles().z;
    }
    Vector3 offset{};
    if (shapeRadius > 0) {
        const float a = Random::Range(0.0f, 2 * kPi);
        // The square root spreads particles evenly over the disc: a quarter of them fall within
        // half the radius, which holds a quarter of the area.
        const float r = shapeRadius * std::sqrt(Random::value());
        offset = {std::cos(a) * r, std::sin(a) * r, 0};
    }
    const float angle = (shapeDirection + turn + Random::Range(-shapeArc * 0.5f, shapeArc * 0.5f)) * kDeg2Rad;
    const float speed = Pick(startSpeed);
    p.position = origin + offset;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
    p.age = 0;
    // The lower limit keeps the age / lifetime division in Draw away from zero.
    p.lifetime = std::max(Pick(startLifetime), 1e-4f);
    p.size = Pick(startSize);
    p.rotation = Pick(startRotation);
    p.color = Pick(startColor);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vector3 g{gravity.x, gravity.y, 0};
    for (int i = 0; i < alive_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last living particle fills the gap and i stays put, so the moved one is still
            // aged in this step.
            p = particles_[static_cast<size_t>(--alive_)];
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // Emission follows the ageing loop, so new particles are first aged and moved in the next
    // step.
    if (playing_ && emitting_) {
        time_ += dt;
        float emitTime = dt;
        if (!looping && time_ >= duration) {
            // Only the part of the step before the end counts: with duration 5 and time_ reaching
            // 5.02 in a 0.05 step, 0.03 seconds emit.
            emitTime -= time_ - duration;
            emitting_ = false;
        }
        if (emissionEnabled && rateOverTime > 0 && emitTime > 0) {
            // Fractions carry over between steps: at rate 10 and 0.016 s each step adds 0.16, so
            // the seventh reaches 1.12, spawns one and keeps 0.12.
            emitDebt_ += rateOverTime * emitTime;
            const int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            Emit(n);
        }
    }
    if (playing_ && !emitting_ && alive_ == 0) playing_ = false;
}

void ParticleSystem::Draw(const RenderView& view) {
    if (!view.backend || alive_ == 0) return;
    const Affine3* m = worldSpace ? nullptr : &transform()->localToWorld();
    const float scale = worldSpace ? 1.0f : std::fabs(transform()->lossyScale().x);
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        const float t = p.age / p.lifetime;
        const Color c = p.color * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
        if (c.a <= 0) continue;
        const float size = p.size * Mathf::LerpUnclamped(sizeOverLifetimeStart, sizeOverLifetimeEnd, t) * scale;
        const Vector2 centre = view.ToScreen(m ? m->MultiplyPoint(p.position) : p.position);
        float hw = size * 0.5f * view.pixelsPerUnit, hh = hw;
        if (sprite && sprite->size().x > 0 && sprite->size().y > 0) hw *= sprite->size().x / sprite->size().y;
        // hw + hh is at least the distance from centre to corner, so the test holds for any
        // rotation.
        if (view.Outside(centre.x - hw - hh, centre.y - hw - hh, centre.x + hw + hh, centre.y + hw + hh)) continue;
        // Screen y grows downward, so a counter-clockwise world turn is clockwise on screen.
        const float a = -p.rotation * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
        auto corner = [&](float x, float y) { return Vector2{centre.x + x * cs - y * sn, centre.y + x * sn + y * cs}; };
        const Vector2 q[4] = {corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh)};
        if (sprite) sprite->DrawQuad(*view.backend, q, c);
        else view.backend->DrawQuad(0, q, Rect{0, 0, 1, 1}, c);
    }
}

}  // namespace vex
