/*
 * Flattens the scene hierarchy into one ordered list of renderers. Build visits the root objects
 * to fill per-group lists of nodes, then Emit sorts each list and expands group nodes in place.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/WorldRenderer.h"

namespace vex {

int DrawList::NewList() {
    if (listCount_ == static_cast<int>(lists_.size())) lists_.emplace_back();
    // Clearing a reused list keeps its capacity. Growing lists_ may move the inner vectors, so
    // Visit indexes lists_ afresh instead of holding a reference across this call.
    lists_[listCount_].clear();
    return listCount_++;
}

void DrawList::Build() {
    out_.clear();
    listCount_ = 0;
    sequence_ = 0;
    const int top = NewList();
    roots_.clear();
    SceneManager::GetRootObjects(roots_);
    for (GameObject* go : roots_) Visit(go, top);
    Emit(top);
}

void DrawList::Visit(GameObject* go, int list) {
    if (!go || !go->activeInHierarchy()) return;
    if (auto* g = go->GetComponent<SortingGroup>(); g && g->isActiveAndEnabled()) {
        const int inner = NewList();
        Node n;
        n.layer = g->sortingLayerIndex();
        n.order = g->sortingOrder();
        n.sequence = sequence_++;
        n.group = inner;
        lists_[list].push_back(n);
        // From here the object's own renderers and its children go into the group's list, while
        // the parent list holds just the one node.
        list = inner;
    }
    // found_ is shared by all levels of the recursion, so its loop must finish before the children
    // are visited.
    found_.clear();
    go->GetComponents<WorldRenderer>(found_);
    for (WorldRenderer* r : found_) {
        if (!r->isActiveAndEnabled()) continue;
        Node n;
        n.renderer = r;
        n.layer = r->sortingLayerIndex();
        n.order = r->sortingOrder();
        n.sequence = sequence_++;
        lists_[list].push_back(n);
    }
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) Visit(t->GetChild(i)->gameObject(), list);
}

void DrawList::Emit(int list) {
    auto& nodes = lists_[list];
    std::sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // std::sort is not stable, so the sequence number is what keeps equal layer and order in
        // hierarchy order.
        return a.sequence < b.sequence;
    });
    for (size_t i = 0; i < lists_[list].size(); ++i) {
        const Node n = lists_[list][i];
        if (n.renderer) out_.push_back(n.renderer);
        else Emit(n.group);
    }
}

}  // namespace vex
