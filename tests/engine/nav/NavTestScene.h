#pragma once
// Builds a navigation scene from a test map: one object with the NavMap, one object per
// obstacle (a polygon NavObstacle), and helpers for agents that count their events.
#include <string>
#include <vector>

#include "NavTestMaps.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMap.h"
#include "engine/nav/NavObstacle.h"

namespace navtest {

struct NavScene {
    vex::NavMap* map = nullptr;
    std::vector<vex::GameObject*> obstacles;
};

inline NavScene BuildScene(const Map& m, float radius) {
    NavScene s;
    auto* go = vex::GameObject::Create("Map");
    s.map = go->AddComponent<vex::NavMap>();
    s.map->outline = m.outline;
    s.map->agentRadius = radius;
    for (size_t i = 0; i < m.obstacles.size(); ++i) {
        auto* o = vex::GameObject::Create("Obstacle" + std::to_string(i));
        auto* ob = o->AddComponent<vex::NavObstacle>();
        ob->shape = vex::NavObstacleShape::Polygon;
        ob->points = m.obstacles[i];
        s.obstacles.push_back(o);
    }
    s.map->Rebuild();
    return s;
}

// An agent with counters on its two events.
struct CountedAgent {
    vex::NavAgent* agent = nullptr;
    int started = 0;
    int reached = 0;
    vex::Connection startedConnection, reachedConnection;

    CountedAgent(Vector2 at, float speed, float radius) {
        auto* go = vex::GameObject::Create("Walker");
        go->transform()->SetPosition({at.x, at.y, 0});
        agent = go->AddComponent<vex::NavAgent>();
        agent->maxSpeed = speed;
        agent->radius = radius;
        startedConnection = agent->OnNavigationStarted.Connect([this] { ++started; });
        reachedConnection = agent->OnDestinationReached.Connect([this] { ++reached; });
    }
    CountedAgent(const CountedAgent&) = delete;
    CountedAgent& operator=(const CountedAgent&) = delete;
    Vector2 position() const { return Vector2(agent->transform()->position()); }
};

}  // namespace navtest
