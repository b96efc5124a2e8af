#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace vex {

GroupState CanvasGroup::Apply(const GroupState& inherited) const {
    if (ignoreParentGroups_) return {alpha_, interactable_, blocksRaycasts_};
    return {inherited.alpha * alpha_, inherited.interactable && interactable_,
            inherited.blocksRaycasts && blocksRaycasts_};
}

GroupState CanvasGroup::ApplyObject(const GameObject* go, const GroupState& inherited) {
    GroupState s = inherited;
    for (const auto& c : go->components())
        if (auto* g = ComponentCast<const CanvasGroup>(c.get()); g && g->enabled()) s = g->Apply(s);
    return s;
}

GroupState CanvasGroup::Evaluate(const Transform* at) {
    // Walk up to the first group that ignores its parents (or the root), then fold downward.
    const Transform* top = nullptr;
    for (const Transform* t = at; t; t = t->parent()) {
        top = t;
        bool stop = false;
        for (const auto& c : t->gameObject()->components())
            if (auto* g = ComponentCast<const CanvasGroup>(c.get()); g && g->enabled() && g->ignoreParentGroups_)
                stop = true;
        if (stop) break;
    }
    // Fold from `top` down to `at` by recursion on the parent chain (depth is small).
    struct Fold {
        static GroupState Run(const Transform* t, const Transform* top) {
            GroupState above = (t == top || !t->parent()) ? GroupState{} : Run(t->parent(), top);
            return ApplyObject(t->gameObject(), above);
        }
    };
    return at ? Fold::Run(at, top) : GroupState{};
}

}  // namespace vex
