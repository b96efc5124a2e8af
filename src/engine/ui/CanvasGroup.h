#pragma once
// CanvasGroup: settings shared by an interface subtree. Its alpha multiplies the alpha of
// every graphic below it; when not interactable, no button below it can be pressed (and
// they show their disabled look); when it does not block raycasts, touches pass through
// every graphic below it to whatever lies underneath. Nested groups combine (alphas
// multiply, the flags must all allow), unless a group ignores its parents. A disabled
// group component has no effect. The game fades its panels and popups with it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vex {

// The combined effect of the groups above (and on) an object.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // Folds this group into the state inherited from above.
    GroupState Apply(const GroupState& inherited) const;
    // The state at an object: every enabled group on it and above it, up to a group that
    // ignores its parents.
    static GroupState Evaluate(const Transform* at);
    // The groups on one object folded into `state` (used by top-down walks).
    static GroupState ApplyObject(const GameObject* go, const GroupState& inherited);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace vex
