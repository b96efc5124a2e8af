#pragma once
// NavAgent: walks its object over the current NavMap toward a destination (an enemy heading
// for a barrier or the castle). It plans a shortest path when given a destination, walks it
// at maxSpeed on game time, plans again whenever the map is rebuilt, and announces the start
// and the end of each walk. Agents do not avoid each other.
//
// Each destination raises OnNavigationStarted once, on the first update that walks toward it,
// and OnDestinationReached once, when the agent is within stoppingDistance of the path's end.
// A destination inside an obstacle or outside the walkable area is replaced by its nearest
// reachable point; a destination that cannot be reached at all leaves the agent standing
// where it is (logged once) until a rebuilt map opens a way.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/nav/NavGraph.h"

namespace vex {

class NavAgent : public Component {
public:
    float maxSpeed = 3.5f;
    // The agent's size; the map keeps NavMap::agentRadius away from obstacles, which is meant
    // to match it.
    float radius = 0.25f;
    float stoppingDistance = 0.0f;

    Event<> OnNavigationStarted;
    Event<> OnDestinationReached;

    // Plans a path from where the agent stands; also clears a Stop().
    void SetDestination(Vector2 destination);
    // Halts where it is; the destination and path are kept for Resume().
    void Stop() { stopped_ = true; }
    void Resume() { stopped_ = false; }
    bool isStopped() const { return stopped_; }
    // True while a path is being followed (also while stopped on it).
    bool hasPath() const { return state_ == State::Walking; }
    bool hasArrived() const { return state_ == State::Arrived; }
    // The destination as asked; the path may end elsewhere (see pathStatus).
    Vector2 destination() const { return destination_; }
    NavPathStatus pathStatus() const { return status_; }
    // The corner the agent walks toward; its own position when it has no path.
    Vector2 NextPathPoint() const;
    // Distance left along the path; 0 without a destination, infinity while unreachable.
    float remainingDistance() const;
    // The planned path, from where the agent stood to the path's end.
    const std::vector<Vector2>& path() const { return path_; }

    // Walks dt seconds of game time; Update calls it with Time::deltaTime().
    void Step(float dt);

protected:
    void Update() override;

private:
    enum class State { Idle, Walking, Arrived, Waiting };
    void Plan();
    Vector2 Position2D() const;

    State state_ = State::Idle;
    NavPathStatus status_ = NavPathStatus::Complete;
    Vector2 destination_{};
    bool stopped_ = false;
    bool startedRaised_ = false;
    bool unreachableLogged_ = false;
    uint32_t serial_ = 0;        // bumped by every SetDestination
    uint32_t pathVersion_ = 0;   // map version the path was planned on
    bool planned_ = false;       // a map answered the last plan
    std::vector<Vector2> path_;
    std::vector<float> tail_;    // path length from each corner to the end
    size_t corner_ = 0;
};

}  // namespace vex
