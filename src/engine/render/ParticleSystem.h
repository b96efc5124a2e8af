#pragma once
// ParticleSystem: a small emitter for the game's effects (tower boost sparkles, the frost
// and poison projectiles' wakes, the tutorial character's sparkle). Particles start at
// the object (within shapeRadius), fly off within an arc at a start speed, fall under
// gravity, and change colour and size over their life; they are simulated every frame on
// game time in a fixed-capacity pool (no allocation while running) and drawn as sprites
// (or plain squares) in the system's own sorting layer and order.
//
// Playing: Play() starts emission; Stop() ends it and lets living particles finish
// (Stop(true) also clears them); isPlaying() stays true until emission stopped and the last
// particle died. Emit(n) spawns a burst at once, playing or not. A non-looping system stops
// emitting after `duration` seconds.
#include <vector>

#include "engine/render/WorldRenderer.h"

namespace vex {

class Sprite;

// A value drawn uniformly between min and max for each particle.
struct MinMaxFloat {
    float min = 0, max = 0;
    MinMaxFloat() = default;
    MinMaxFloat(float v) : min(v), max(v) {}
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
};

// A colour drawn between two colours for each particle (one random blend factor).
struct MinMaxColor {
    Color min = Color::White(), max = Color::White();
    MinMaxColor() = default;
    MinMaxColor(Color c) : min(c), max(c) {}
    MinMaxColor(Color lo, Color hi) : min(lo), max(hi) {}
};

class ParticleSystem : public WorldRenderer {
public:
    struct Particle {
        Vector3 position;   // world space, or the object's local space when !worldSpace
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
        float rotation = 0;  // degrees
        Color color;
    };

    // Settings, read as the system runs.
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    MinMaxFloat startLifetime{1};
    MinMaxFloat startSpeed{1};
    MinMaxFloat startSize{0.2f};
    MinMaxFloat startRotation{0};
    MinMaxColor startColor{};
    // World units per second squared (e.g. (0, -9.81)).
    Vector2 gravity{};
    bool emissionEnabled = true;
    float rateOverTime = 10;
    // Spawn area: a disc of this radius around the object.
    float shapeRadius = 0;
    // Direction of flight (degrees, 90 = up, turned with the object) and the arc around it.
    float shapeDirection = 90;
    float shapeArc = 360;
    // Multipliers at birth and at death, blended over each particle's life.
    Color colorOverLifetimeStart = Color::White();
    Color colorOverLifetimeEnd = Color::White();
    float sizeOverLifetimeStart = 1;
    float sizeOverLifetimeEnd = 1;
    bool worldSpace = true;
    Sprite* sprite = nullptr;

    void Play();
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return alive_; }
    const Particle& GetParticle(int i) const { return particles_[static_cast<size_t>(i)]; }
    int maxParticles() const { return capacity_; }
    // Changes the pool's capacity (drops particles beyond it); not for every frame.
    void SetMaxParticles(int capacity);
    // Seconds since Play.
    float systemTime() const { return time_; }
    // Advances the simulation by dt seconds (Update does this with the frame's game time).
    void Simulate(float dt);

    void Draw(const RenderView& view) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Spawn();
    int capacity_ = 200;
    std::vector<Particle> particles_;
    int alive_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
};

}  // namespace vex
