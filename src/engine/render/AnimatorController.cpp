/*
 * Fills an animation description through calls that append to its vectors. Track calls return the
 * state, condition calls return the transition and parameter calls return the controller, so they
 * can be chained. Names are stored without checking that they exist, so a transition may be added
 * before the states it joins. StateIndex and ParameterIndex later turn a name into its position in
 * authored order.
 */
#include "engine/render/AnimatorController.h"

namespace vex {

AnimatorState& AnimatorState::AddFrames(std::string spriteSet, float frameRate, std::string target) {
    AnimationTrack t;
    t.target = std::move(target);
    t.spriteSet = std::move(spriteSet);
    t.frameRate = frameRate;
    tracks.push_back(std::move(t));
    return *this;
}

AnimatorState& AnimatorState::AddFrames(std::vector<Sprite*> frames, float frameRate, std::string target) {
    AnimationTrack t;
    t.target = std::move(target);
    t.frames = std::move(frames);
    t.frameRate = frameRate;
    tracks.push_back(std::move(t));
    return *this;
}

AnimatorState& AnimatorState::AddMotion(std::vector<MotionKey> keys, int channels, std::string target) {
    AnimationTrack t;
    t.target = std::move(target);
    // The keys keep the order given; nothing here sorts them by time.
    t.keys = std::move(keys);
    t.channels = channels;
    tracks.push_back(std::move(t));
    return *this;
}

AnimatorState& AnimatorState::Hide(std::string target) {
    AnimationTrack t;
    t.target = std::move(target);
    t.hideSprite = true;
    tracks.push_back(std::move(t));
    return *this;
}

AnimatorTransition& AnimatorTransition::If(std::string parameter) {
    conditions.push_back({std::move(parameter), AnimatorConditionMode::If, 0});
    return *this;
}

AnimatorTransition& AnimatorTransition::IfNot(std::string parameter) {
    conditions.push_back({std::move(parameter), AnimatorConditionMode::IfNot, 0});
    return *this;
}

AnimatorTransition& AnimatorTransition::When(std::string parameter, AnimatorConditionMode mode, float threshold) {
    conditions.push_back({std::move(parameter), mode, threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
    // The flag has to be set along with the time: a transition starts with exitTime 1 but
    // hasExitTime false.
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string n) {
    parameters.push_back({std::move(n), AnimatorParameterType::Trigger, 0});
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string n, bool value) {
    parameters.push_back({std::move(n), AnimatorParameterType::Bool, value ? 1.0f : 0.0f});
    return *this;
}

AnimatorController& AnimatorController::AddInt(std::string n, int value) {
    // Every default is held as a float, so an int is exact only up to 2^24: 16777217 would be
    // stored as 16777216.
    parameters.push_back({std::move(n), AnimatorParameterType::Int, static_cast<float>(value)});
    return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string n, float value) {
    parameters.push_back({std::move(n), AnimatorParameterType::Float, value});
    return *this;
}

AnimatorState& AnimatorController::AddState(std::string n) {
    AnimatorState s;
    s.name = std::move(n);
    states.push_back(std::move(s));
    return states.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions.push_back(std::move(t));
    // The reference points into the vector, so adding another transition may move the element and
    // leave it dangling; finish one transition's conditions before adding the next.
    return transitions.back();
}

// With duplicate names the first one added wins; an unknown name gives -1, which callers must test
// before indexing.
int AnimatorController::StateIndex(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

}  // namespace vex
