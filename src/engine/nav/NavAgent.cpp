/*
 * Moves an object along a path that the current NavMap supplies. SetDestination plans at once and
 * leaves the agent Walking or Waiting; Update then feeds game time to Step, which plans again when
 * the map's version has changed, raises the events and moves the transform. The walk rests on
 * path_, tail_ and corner_, which Plan sets together and which must stay in step.
 */
#include "engine/nav/NavAgent.h"

#include <cstdio>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMap.h"
#include "engine/time/Time.h"

namespace vex {

Vector2 NavAgent::Position2D() const { return Vector2(transform()->position()); }

void NavAgent::SetDestination(Vector2 destination) {
    destination_ = destination;
    // An event handler may call this from inside Step; the changed serial tells Step to drop the
    // walk it was about to continue.
    ++serial_;
    stopped_ = false;
    startedRaised_ = false;
    unreachableLogged_ = false;
    Plan();
}

void NavAgent::Plan() {
    NavMap* map = NavMap::Current();
    Vector2 pos = Position2D();
    NavPathStatus status = NavPathStatus::Unreachable;
    path_.clear();
    // Without a map this stays false, so Step plans as soon as one exists, whatever its version.
    planned_ = map != nullptr;
    if (map) {
        status = map->FindPath(pos, destination_, path_);
        pathVersion_ = map->version();
    }
    status_ = status;
    if (status == NavPathStatus::Unreachable) {
        path_.clear();
        state_ = State::Waiting;
        if (!unreachableLogged_) {
            unreachableLogged_ = true;
            char text[192];
            std::snprintf(text, sizeof text, "NavAgent '%s': destination (%.2f, %.2f) cannot be reached%s; standing still.",
                          gameObject()->name().c_str(), destination_.x, destination_.y,
                          map ? "" : " (no navigation map)");
            Log::Warning(text);
        }
        return;
    }
    // Filled from the end backwards: for corners (0,0), (3,0), (3,4) the tails are 7, 4 and 0.
    tail_.resize(path_.size());
    float sum = 0;
    for (size_t i = path_.size(); i-- > 0;) {
        tail_[i] = sum;
        if (i > 0) sum += Vector2::Distance(path_[i - 1], path_[i]);
    }
    // Skip corners the agent already stands on (the start itself, mostly).
    corner_ = 0;
    while (corner_ + 1 < path_.size() && Vector2::Distance(path_[corner_], pos) < 1e-4f) ++corner_;
    state_ = State::Walking;
}

Vector2 NavAgent::NextPathPoint() const {
    if (state_ != State::Walking) return Position2D();
    return path_[corner_];
}

float NavAgent::remainingDistance() const {
    if (state_ == State::Waiting) return std::numeric_limits<float>::infinity();
    if (path_.empty()) return 0.0f;
    return Vector2::Distance(Position2D(), path_[corner_]) + tail_[corner_];
}

void NavAgent::Update() { Step(Time::deltaTime()); }

void NavAgent::Step(float dt) {
    if (state_ == State::Idle || state_ == State::Arrived || stopped_) return;
    NavMap* map = NavMap::Current();
    if (map && (!planned_ || map->version() != pathVersion_)) Plan();
    if (state_ != State::Walking) return;

    if (!startedRaised_) {
        startedRaised_ = true;
        uint32_t serial = serial_;
        OnNavigationStarted.Invoke();
        if (serial != serial_ || stopped_ || state_ != State::Walking) return;
    }

    Vector3 pos3 = transform()->position();
    Vector2 pos(pos3.x, pos3.y);
    float left = Vector2::Distance(pos, path_[corner_]) + tail_[corner_];
    float travel = std::max(dt, 0.0f) * maxSpeed;
    bool arrive = left - travel <= stoppingDistance;
    // The last step is cut short: with 5 left, a travel of 1 and a stoppingDistance of 4.5, the
    // agent moves 0.5.
    if (arrive) travel = std::max(left - stoppingDistance, 0.0f);
    while (travel > 0 && corner_ < path_.size()) {
        Vector2 to = path_[corner_];
        float d = Vector2::Distance(pos, to);
        // Travel left over carries on toward the next corner. A corner at distance 0 also lands
        // here, which keeps the division below from dividing by zero.
        if (travel >= d) {
            pos = to;
            travel -= d;
            if (corner_ + 1 < path_.size()) ++corner_;
            else break;
        } else {
            pos += (to - pos) * (travel / d);
            travel = 0;
        }
    }
    // Step past a corner reached exactly, so NextPathPoint points ahead.
    while (corner_ + 1 < path_.size() && Vector2::Distance(pos, path_[corner_]) < 1e-5f) ++corner_;
    transform()->SetPosition({pos.x, pos.y, pos3.z});

    if (arrive) {
        // Set before the event, so a handler that calls SetDestination keeps the state its new
        // plan gave.
        state_ = State::Arrived;
        OnDestinationReached.Invoke();
    }
}

}  // namespace vex
