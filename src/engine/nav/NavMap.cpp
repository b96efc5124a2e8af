#include "engine/nav/NavMap.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/nav/NavObstacle.h"

namespace vex {

namespace {
// Enabled maps, oldest first; the last one is current.
std::vector<NavMap*>& Enabled() {
    // Kept for the whole program (never destroyed), so objects torn down at exit can still
    // unregister themselves.
    static auto* maps = new std::vector<NavMap*>();
    return *maps;
}
// Source of map versions, shared so that a new map never repeats an old map's number.
uint32_t g_lastVersion = 0;
}  // namespace

NavMap* NavMap::Current() { return Enabled().empty() ? nullptr : Enabled().back(); }

void NavMap::OnEnable() {
    std::erase(Enabled(), this);
    Enabled().push_back(this);
}

void NavMap::OnDisable() { std::erase(Enabled(), this); }

void NavMap::Start() { EnsureBuilt(); }

void NavMap::EnsureBuilt() {
    if (!built()) Rebuild();
}

void NavMap::Rebuild() {
    graph_.Clear();
    if (outline.size() >= 3) {
        scratch_.clear();
        for (Vector2 p : outline) scratch_.push_back(transform()->TransformPoint(Vector3(p)));
        graph_.SetOutline(scratch_.data(), static_cast<int>(scratch_.size()));
    }
    for (NavObstacle* o : NavObstacle::All()) {
        if (!o->isActiveAndEnabled()) continue;
        o->GetWorldPolygon(scratch_);
        graph_.AddObstacle(scratch_.data(), static_cast<int>(scratch_.size()));
    }
    graph_.Build(agentRadius, arcStepDegrees);
    if (++g_lastVersion == 0) ++g_lastVersion;
    version_ = g_lastVersion;
}

NavPathStatus NavMap::FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& out) {
    EnsureBuilt();
    return graph_.FindPath(from, to, out);
}

bool NavMap::IsWalkable(Vector2 p) {
    EnsureBuilt();
    return graph_.IsWalkable(p);
}

}  // namespace vex
