#pragma once
// Animator: plays an AnimatorController on its object. Game code drives it through
// parameters (SetTrigger, SetBool, SetInteger, SetFloat); every frame (after Update, on
// game time times `speed`) it takes at most one transition whose conditions hold (the
// any-state ones first, then those of the current state, in authored order; the triggers
// a transition tests are used up when it fires), then moves the state's clock and shows
// the state's look: sprite frames on the target SpriteRenderers, poses on the target
// transforms. A state entered by a transition shows its first frame in that same step.
// A disabled animator keeps its parameters but does not advance.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimatorController.h"

namespace vex {

class SpriteRenderer;
class Transform;

class Animator : public Component {
public:
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // True while a trigger is set and not yet used up.
    bool GetTrigger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }

    // Jumps to a state (logged when unknown) at a normalised time and shows it.
    void Play(std::string_view state, float normalizedTime = 0);
    // Name of the current state (empty before the first step).
    std::string_view currentStateName() const;
    bool IsInState(std::string_view state) const { return currentStateName() == state; }
    // Seconds in the current state over its length (not wrapped for looping states).
    float normalizedTime() const;
    // Advances by dt seconds of its own (Update calls it with the frame's game time).
    void Step(float dt);
    // Looks up the target renderers and transforms again (after the hierarchy changed).
    void Rebind();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Binding {
        Ref<SpriteRenderer> renderer;
        Ref<Transform> target;
        const std::vector<Sprite*>* frames = nullptr;
    };
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from, to;
        int firstCondition, conditionCount;
        bool hasExitTime, canTransitionToSelf;
        float exitTime;
    };
    void Prepare();
    void Enter(int state, float time);
    // Sets a parameter's value (which may let a transition hold).
    void Write(int parameter, float value);
    void Apply();
    bool Holds(const Transition& t) const;
    int Param(std::string_view name, AnimatorParameterType type, const char* action) const;
    float StateLength(int state) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;
    std::vector<Transition> transitions_;
    std::vector<Condition> conditions_;
    // The transitions a step may take, in authored order: the any-state ones, then each
    // state's own (a state's run starts at ownFirst_[state]), so a step only looks at those
    // that can leave the current state.
    std::vector<int> anyTransitions_;
    std::vector<int> ownTransitions_;
    std::vector<int> ownFirst_;  // one more entry than there are states
    // Every state's tracks' targets in one list (a state's run starts at bindingFirst_[state]).
    std::vector<Binding> bindings_;
    std::vector<int> bindingFirst_;
    std::vector<float> lengths_;
    bool prepared_ = false;
    bool bound_ = false;
    int state_ = -1;
    // No transition held at the last step, and neither the state nor a parameter changed since.
    bool settled_ = false;
    float time_ = 0;
    float speed_ = 1;
    mutable std::vector<std::string> warned_;
};

}  // namespace vex
