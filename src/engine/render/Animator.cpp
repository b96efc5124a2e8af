/*
 * Plays sprite and motion animations by running a state machine over a shared controller asset.
 * Prepare turns the controller's names into indices and flat arrays once, and Rebind ties each
 * track to the transform and renderer it drives. Parameter setters store a value through Write.
 * Step then takes at most one transition whose conditions hold, or else advances the clock, and
 * Apply writes the current state's frame and pose to the bound objects. Transitions without an
 * exit time are skipped while nothing has changed since a step that found none, so a change of
 * parameter or state must go through Write or Enter, which clear that mark.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/time/Time.h"

namespace vex {

// Everything derived from the old controller is dropped, and a state of -1 makes the next Step
// enter the new default state. Parameters go back to their defaults at once, so setters may follow
// directly.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    prepared_ = false;
    bound_ = false;
    state_ = -1;
    time_ = 0;
    Prepare();
}

// Does its work once per controller; the setters, Play and Step call it first because they index
// the arrays it fills.
void Animator::Prepare() {
    if (prepared_ || !controller_) return;
    prepared_ = true;
    settled_ = false;
    const AnimatorController& c = *controller_;
    values_.clear();
    // Triggers start unset, whatever default the controller gives them.
    for (auto& p : c.parameters) values_.push_back(p.type == AnimatorParameterType::Trigger ? 0.0f : p.defaultValue);
    transitions_.clear();
    conditions_.clear();
    for (auto& t : c.transitions) {
        // An empty source name means "from any state" and is stored as -1. StateIndex gives a
        // negative index for an unknown name too, so the check below must drop those, or a
        // misspelt source would fire from every state.
        Transition r{};
        r.from = t.from.empty() ? -1 : c.StateIndex(t.from);
        r.to = c.StateIndex(t.to);
        if (r.to < 0 || (!t.from.empty() && r.from < 0)) {
            Log::Warning("Animator \"" + c.name + "\": transition " + t.from + " -> " + t.to + " names an unknown state");
            continue;
        }
        r.firstCondition = static_cast<int>(conditions_.size());
        bool valid = true;
        for (auto& cond : t.conditions) {
            const int p = c.ParameterIndex(cond.parameter);
            if (p < 0) {
                Log::Warning("Animator \"" + c.name + "\": condition on unknown parameter " + cond.parameter);
                valid = false;
                break;
            }
            conditions_.push_back({p, cond.mode, cond.threshold});
        }
        if (!valid) {
            // Takes back the conditions already added for this transition, so the shared list
            // holds only those of kept transitions.
            conditions_.resize(static_cast<size_t>(r.firstCondition));
            continue;
        }
        r.conditionCount = static_cast<int>(conditions_.size()) - r.firstCondition;
        r.hasExitTime = t.hasExitTime;
        r.exitTime = t.exitTime;
        r.canTransitionToSelf = t.canTransitionToSelf;
        transitions_.push_back(r);
    }
    anyTransitions_.clear();
    ownTransitions_.clear();
    // Own transitions are grouped by state in one list: those of state s run from ownFirst_[s] up
    // to ownFirst_[s + 1]. The extra last entry closes the last state's range. Three states with
    // 2, 0 and 1 transitions give 0, 2, 2, 3. Controller order is kept within each group, and the
    // first that holds wins.
    ownFirst_.assign(c.states.size() + 1, 0);
    for (size_t i = 0; i < transitions_.size(); ++i)
        if (transitions_[i].from < 0) anyTransitions_.push_back(static_cast<int>(i));
    for (size_t state = 0; state < c.states.size(); ++state) {
        ownFirst_[state] = static_cast<int>(ownTransitions_.size());
        for (size_t i = 0; i < transitions_.size(); ++i)
            if (transitions_[i].from == static_cast<int>(state)) ownTransitions_.push_back(static_cast<int>(i));
    }
    ownFirst_[c.states.size()] = static_cast<int>(ownTransitions_.size());
    lengths_.clear();
    for (auto& s : c.states) {
        float len = s.length;
        // Without a set length, a state lasts as long as its longest track: 8 frames at 16 a
        // second give 0.5, and keys ending at 0.75 raise that to 0.75.
        if (len <= 0) {
            for (auto& tr : s.tracks) {
                size_t frames = tr.frames.size();
                if (frames == 0 && !tr.spriteSet.empty()) frames = Sprites::GetSet(tr.spriteSet).size();
                if (frames > 0 && tr.frameRate > 0) len = std::max(len, static_cast<float>(frames) / tr.frameRate);
                if (!tr.keys.empty()) len = std::max(len, tr.keys.back().time);
            }
        }
        // The floor keeps the division in normalizedTime away from zero for a state with no timed
        // tracks.
        lengths_.push_back(std::max(len, 1e-3f));
    }
}

// Looks up children by path, so it has to run again if the hierarchy below this object changes.
// Frame lists are kept by address, not copied.
void Animator::Rebind() {
    bound_ = true;
    bindings_.clear();
    bindingFirst_.clear();
    if (!controller_) return;
    size_t tracks = 0;
    for (auto& s : controller_->states) tracks += s.tracks.size();
    bindings_.reserve(tracks);
    bindingFirst_.reserve(controller_->states.size());
    for (auto& s : controller_->states) {
        bindingFirst_.push_back(static_cast<int>(bindings_.size()));
        for (auto& tr : s.tracks) {
            Binding b;
            Transform* t = tr.target.empty() ? transform() : transform()->Find(tr.target);
            if (!t) {
                Log::Warning("Animator \"" + controller_->name + "\": no child " + tr.target + " under " +
                             gameObject()->name());
            } else {
                b.target = t;
                b.renderer = t->gameObject()->GetComponent<SpriteRenderer>();
            }
            if (!tr.frames.empty()) b.frames = &tr.frames;
            else if (!tr.spriteSet.empty()) b.frames = &Sprites::GetSet(tr.spriteSet);
            // Added even when the child was not found, because Apply pairs track k with the k-th
            // binding of its state; a gap would shift all later tracks.
            bindings_.push_back(b);
        }
    }
}

float Animator::StateLength(int state) const {
    return state >= 0 && state < static_cast<int>(lengths_.size()) ? lengths_[static_cast<size_t>(state)] : 1.0f;
}

// Finds a parameter's index, or -1 if the name is unknown or of another type. A trigger also
// passes where a bool is asked for, but not the reverse. Each name is warned about once, whichever
// call asked first, so a call made every frame does not flood the log.
int Animator::Param(std::string_view name, AnimatorParameterType type, const char* action) const {
    const int i = controller_ ? controller_->ParameterIndex(name) : -1;
    const bool typeOk = i >= 0 && (controller_->parameters[static_cast<size_t>(i)].type == type ||
                                   (type == AnimatorParameterType::Bool &&
                                    controller_->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger));
    if (typeOk) return i;
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        Log::Warning(std::string("Animator ") + action + ": parameter \"" + std::string(name) + "\" does not exist on " +
                     (gameObject() ? gameObject()->name() : std::string("?")));
    }
    return -1;
}

void Animator::SetTrigger(std::string_view name) {
    Prepare();
    if (int i = Param(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) Write(i, 1);
}

void Animator::ResetTrigger(std::string_view name) {
    Prepare();
    if (int i = Param(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) Write(i, 0);
}

// Asks ParameterIndex directly, so an unknown name gives false without a warning, and a parameter
// of another type reads as true when it is not zero.
bool Animator::GetTrigger(std::string_view name) const {
    const int i = controller_ ? controller_->ParameterIndex(name) : -1;
    return i >= 0 && static_cast<size_t>(i) < values_.size() && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    Prepare();
    if (int i = Param(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        Write(i, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Bool, "GetBool");
    // Getters are const and cannot call Prepare, so the size check covers a read before the values
    // exist.
    return i >= 0 && static_cast<size_t>(i) < values_.size() && values_[static_cast<size_t>(i)] != 0;
}

// All parameters share one float array, so integers are exact only up to 16777216 in size.
void Animator::SetInteger(std::string_view name, int value) {
    Prepare();
    if (int i = Param(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        Write(i, static_cast<float>(value));
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 && static_cast<size_t>(i) < values_.size() ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    Prepare();
    if (int i = Param(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) Write(i, value);
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 && static_cast<size_t>(i) < values_.size() ? values_[static_cast<size_t>(i)] : 0.0f;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->ParameterIndex(name) >= 0;
}

std::string_view Animator::currentStateName() const {
    if (!controller_ || state_ < 0) return {};
    return controller_->states[static_cast<size_t>(state_)].name;
}

// Not wrapped for looping states: two and a half loops give 2.5. An exit time of 1 therefore holds
// from the end of the first loop onwards.
float Animator::normalizedTime() const { return state_ < 0 ? 0.0f : time_ / StateLength(state_); }

// Jumps without looking at transitions, and restarts the state if it is already current. The pose
// is applied at once rather than at the next step, even while the component is disabled.
void Animator::Play(std::string_view name, float normalizedTime) {
    Prepare();
    const int s = controller_ ? controller_->StateIndex(name) : -1;
    if (s < 0) {
        Log::Warning("Animator: no state \"" + std::string(name) + "\"");
        return;
    }
    Enter(s, normalizedTime * StateLength(s));
    Apply();
}

void Animator::Write(int parameter, float value) {
    float& slot = values_[static_cast<size_t>(parameter)];
    if (slot == value) return;  // the same value lets nothing new hold
    slot = value;
    settled_ = false;
}

void Animator::Enter(int state, float time) {
    state_ = state;
    time_ = time;
    settled_ = false;
}

bool Animator::Holds(const Transition& t) const {
    if (t.from >= 0 && t.from != state_) return false;
    // Without this, an any-state transition whose bool stays true would re-enter its target on
    // each step and hold it at time 0.
    if (t.from < 0 && t.to == state_ && !t.canTransitionToSelf) return false;
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    // All conditions must hold; a transition with none passes here straight away.
    for (int i = 0; i < t.conditionCount; ++i) {
        const Condition& c = conditions_[static_cast<size_t>(t.firstCondition + i)];
        const float v = values_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0; break;
            case AnimatorConditionMode::IfNot: ok = v == 0; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Step(float dt) {
    if (!controller_ || !enabled()) return;
    Prepare();
    if (!bound_) Rebind();
    if (state_ < 0) {
        const int entry = controller_->defaultState.empty() ? 0 : controller_->StateIndex(controller_->defaultState);
        if (entry < 0 || controller_->states.empty()) return;
        // Transitions are checked in this same step, so a trigger set beforehand can leave the
        // entry state before it is ever shown.
        Enter(entry, 0);
    }
    bool moved = false;
    // Settled: the last step found no transition holding in this state with these parameters,
    // so only those that wait for an exit time can have come to hold since.
    const bool settled = settled_;
    auto take = [this, &moved, settled](const int* first, const int* last) {
        for (const int* i = first; i != last; ++i) {
            const Transition& t = transitions_[static_cast<size_t>(*i)];
            if ((settled && !t.hasExitTime) || !Holds(t)) continue;
            // Only triggers named by the taken transition are used up; others stay set until a
            // later transition takes them or ResetTrigger clears them.
            for (int k = 0; k < t.conditionCount; ++k) {
                const Condition& c = conditions_[static_cast<size_t>(t.firstCondition + k)];
                if (controller_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
                    Write(c.parameter, 0);
            }
            Enter(t.to, 0);
            moved = true;
            return;
        }
    };
    // Any-state transitions take precedence over the current state's own.
    take(anyTransitions_.data(), anyTransitions_.data() + anyTransitions_.size());
    // The ranges are read with state_, so this must not run after an any-state transition has
    // changed it; that would chain two transitions in one step.
    if (!moved) {
        const int* own = ownTransitions_.data();
        take(own + ownFirst_[static_cast<size_t>(state_)], own + ownFirst_[static_cast<size_t>(state_) + 1]);
    }
    if (!moved) settled_ = true;
    // A step that changes state leaves the new one at time 0, so its first frame is shown whatever
    // dt is.
    if (!moved) time_ += dt * speed_ * controller_->states[static_cast<size_t>(state_)].speed;
    Apply();
}

void Animator::Apply() {
    if (!controller_ || state_ < 0) return;
    if (!bound_) Rebind();
    const AnimatorState& s = controller_->states[static_cast<size_t>(state_)];
    // Bindings lie state by state: with 2 tracks in state 0, track k of state 1 is bindings_[2 +
    // k].
    const Binding* row = bindings_.data() + bindingFirst_[static_cast<size_t>(state_)];
    for (size_t k = 0; k < s.tracks.size(); ++k) {
        const AnimationTrack& tr = s.tracks[k];
        const Binding& b = row[k];
        SpriteRenderer* sr = b.renderer.Get();
        if (tr.hideSprite) {
            if (sr) sr->SetSprite(static_cast<Sprite*>(nullptr));
            // A hiding track does nothing else, so any keys it has are ignored.
            continue;
        }
        if (b.frames && !b.frames->empty() && sr && tr.frameRate > 0) {
            const int n = static_cast<int>(b.frames->size());
            // The small addition keeps rounding from showing a frame late: 2.99995 counts as frame
            // 3, not 2.
            int frame = static_cast<int>(std::floor(time_ * tr.frameRate + 1e-4f));
            // The remainder of a negative number is negative in C++, hence the second one: with 4
            // frames, -1 becomes 3 and 9 becomes 1. A state that does not loop stays on its last
            // frame.
            frame = s.loop ? ((frame % n) + n) % n : std::clamp(frame, 0, n - 1);
            Sprite* want = (*b.frames)[static_cast<size_t>(frame)];
            if (sr->sprite() != want) sr->SetSprite(want);
        }
        Transform* t = b.target.Get();
        if (!tr.keys.empty() && tr.channels != 0 && t) {
            const float end = tr.keys.back().time;
            float at = time_;
            // Wraps at this track's own last key, not the state's length, so a short track repeats
            // within a longer state: with an end of 0.5, time 1.2 reads the keys at 0.2.
            if (s.loop && end > 0) at = std::fmod(at, end);
            MotionKey pose = tr.keys.front();
            if (at >= end) {
                pose = tr.keys.back();
            } else {
                for (size_t i = 1; i < tr.keys.size(); ++i) {
                    const MotionKey& a = tr.keys[i - 1];
                    const MotionKey& z = tr.keys[i];
                    if (at > z.time) continue;
                    // Keys at 0.2 and 0.6 read at 0.3 give 0.25. Times before the first key clamp
                    // to 0 and hold its pose; two keys at the same time would divide by zero, so
                    // the later one is taken.
                    const float f = z.time > a.time ? Mathf::Clamp01((at - a.time) / (z.time - a.time)) : 1.0f;
                    pose.position = Vector3::Lerp(a.position, z.position, f);
                    // Angles blend as plain numbers, not the short way round: halfway from 350 to
                    // 10 is 180.
                    pose.rotation = Mathf::LerpUnclamped(a.rotation, z.rotation, f);
                    pose.scale = Vector3::Lerp(a.scale, z.scale, f);
                    pose.alpha = Mathf::LerpUnclamped(a.alpha, z.alpha, f);
                    break;
                }
            }
            // Only the channels the track names are written, so other code may drive the rest;
            // rotation likewise keeps x and y, and alpha keeps the colour.
            if (tr.channels & kMotionPosition) t->SetLocalPosition(pose.position);
            if (tr.channels & kMotionRotation) {
                Vector3 e = t->localEulerAngles();
                t->SetLocalEulerAngles({e.x, e.y, pose.rotation});
            }
            if (tr.channels & kMotionScale) t->SetLocalScale(pose.scale);
            if ((tr.channels & kMotionAlpha) && sr) {
                Color c = sr->color();
                c.a = pose.alpha;
                sr->SetColor(c);
            }
        }
    }
}

// A step of no time enters the default state and shows its pose without moving the clock.
void Animator::Start() { Step(0); }

void Animator::LateUpdate() { Step(Time::deltaTime()); }

}  // namespace vex
