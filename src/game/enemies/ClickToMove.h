#pragma once
// ClickToMove: keeps an enemy's draw order in step with its height on screen, so lower
// enemies are drawn in front of higher ones: on fixed steps of every 30th frame the order
// becomes 100 - trunc(10 x world y), set on the body's (first child's) and the "HealthBar"
// child's sorting groups. It sits on the enemy object; the enemy calls ResetSortingOrder at
// every spawn.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace vex {
class NavAgent;
class SortingGroup;
}  // namespace vex

namespace vexgame {

class ClickToMove : public vex::Component {
public:
    // Found on first use: the body's and the health bar's sorting groups, the agent.
    vex::Ref<vex::SortingGroup> bodySortingGroup;
    vex::Ref<vex::SortingGroup> healthBarSortingGroup;
    vex::Ref<vex::NavAgent> agent;

    // Both sorting orders back to 0.
    void ResetSortingOrder();
    // The draw order for a world height.
    static int SortingOrderFor(float worldY);
    // Hooked to the agent's navigation-started and destination-reached events; they do nothing.
    void NavigationStarted() {}
    void DestinationReached() {}

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Find();
    bool found_ = false;
    vex::Connection started_, reached_;
};

}  // namespace vexgame
