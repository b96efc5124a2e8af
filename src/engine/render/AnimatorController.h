#pragma once
// AnimatorController: the authored description of how an object animates, shared by every
// copy of a template (the enemies' two views, hit effects, the crossbow, the tutorial
// hand). It lists the parameters (triggers, booleans, integers, floats), the states (each
// a set of tracks: a sprite frame set played at a frame rate on a SpriteRenderer, and/or a
// transform motion through key poses, on the animator's object or a named child) and the
// transitions between states (from one state or from any state, on parameter conditions,
// optionally only after an exit time). The Animator component plays it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace vex {

class Sprite;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If/IfNot test a bool or trigger; the others compare an int or float with the threshold.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

// One pose of a transform motion: local position, z rotation (degrees), local scale and
// the sprite's alpha at a time (seconds from the state's start).
struct MotionKey {
    float time = 0;
    Vector3 position{};
    float rotation = 0;
    Vector3 scale{1, 1, 1};
    float alpha = 1;
};

// Which parts of a pose a motion writes.
enum MotionChannel : int { kMotionPosition = 1, kMotionRotation = 2, kMotionScale = 4, kMotionAlpha = 8 };

struct AnimationTrack {
    // Slash-separated path of a child ("Body/Head"); empty: the animator's own object.
    std::string target;
    // Frames: a set of the sprite library, or the explicit list when given.
    std::string spriteSet;
    std::vector<Sprite*> frames;
    float frameRate = 12;
    // Shows no sprite while the state plays (an idle effect that is invisible).
    bool hideSprite = false;
    // Transform motion, interpolated linearly between keys; `channels` says what it writes.
    std::vector<MotionKey> keys;
    int channels = 0;
};

struct AnimatorState {
    std::string name;
    std::vector<AnimationTrack> tracks;
    bool loop = true;
    float speed = 1;
    // Seconds of one pass; 0 takes the longest track.
    float length = 0;

    AnimatorState& AddFrames(std::string spriteSet, float frameRate, std::string target = {});
    AnimatorState& AddFrames(std::vector<Sprite*> frames, float frameRate, std::string target = {});
    AnimatorState& AddMotion(std::vector<MotionKey> keys, int channels, std::string target = {});
    AnimatorState& Hide(std::string target = {});
    AnimatorState& SetLoop(bool value) { loop = value; return *this; }
    AnimatorState& SetSpeed(float value) { speed = value; return *this; }
    AnimatorState& SetLength(float seconds) { length = seconds; return *this; }
};

struct AnimatorTransition {
    std::string from;  // empty: from any state (never into the state it is in, unless canTransitionToSelf)
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // Normalised time of the source state (1 = one full pass) after which it may fire.
    float exitTime = 1;
    bool canTransitionToSelf = false;

    AnimatorTransition& If(std::string parameter);
    AnimatorTransition& IfNot(std::string parameter);
    AnimatorTransition& When(std::string parameter, AnimatorConditionMode mode, float threshold);
    AnimatorTransition& ExitTime(float normalizedTime);
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = {}) : name(std::move(name)) {}

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    // The entry state; empty: the first state.
    std::string defaultState;

    AnimatorController& AddTrigger(std::string name);
    AnimatorController& AddBool(std::string name, bool value = false);
    AnimatorController& AddInt(std::string name, int value = 0);
    AnimatorController& AddFloat(std::string name, float value = 0);
    // References stay valid only until the next AddState.
    AnimatorState& AddState(std::string name);
    AnimatorTransition& AddTransition(std::string from, std::string to);

    int StateIndex(std::string_view name) const;
    int ParameterIndex(std::string_view name) const;
};

}  // namespace vex
