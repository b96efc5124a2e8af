#pragma once
// NavMap: the ground navigation agents walk on (the battlefield between the enemies' entry
// and the castle). It holds the walkable outline and, after each Rebuild, the obstacles of
// the scene grown by the agents' radius, and answers path queries. The map agents use is
// NavMap::Current(): the most recently enabled map, until it is disabled or destroyed.
// Game code calls Rebuild() when obstacles change (a barrier broke open); every rebuild
// gets a new version number, which tells agents to plan their paths again.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavGraph.h"

namespace vex {

class NavMap : public Component {
public:
    // The walkable area in this object's local space; fewer than three points: unbounded.
    std::vector<Vector2> outline;
    // How far agents keep from obstacles and from the edge of the walkable area.
    float agentRadius = 0.25f;
    // Grown corners are rounded with one vertex per this many degrees of turn.
    float arcStepDegrees = 45.0f;

    // The map agents use, or nullptr.
    static NavMap* Current();

    // Builds the map anew from the outline and the obstacles enabled right now.
    void Rebuild();
    // Builds the map if it was never built.
    void EnsureBuilt();
    bool built() const { return version_ != 0; }
    // 0 before the first build; unique across maps and rebuilds afterwards.
    uint32_t version() const { return version_; }

    // Shortest walkable path (see NavGraph::FindPath); builds the map first if needed.
    NavPathStatus FindPath(Vector2 from, Vector2 to, std::vector<Vector2>& out);
    bool IsWalkable(Vector2 p);
    const NavGraph& graph() const { return graph_; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    NavGraph graph_;
    uint32_t version_ = 0;
    std::vector<Vector2> scratch_;
};

}  // namespace vex
