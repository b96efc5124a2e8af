/*
 * Derives a draw order from the enemy's world height and writes it to the sorting groups only when
 * it has changed. The lookups in Find happen once, on whichever of Start, ResetSortingOrder or
 * FixedUpdate comes first.
 */
#include "game/enemies/ClickToMove.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/SortingGroup.h"
#include "engine/time/Time.h"

namespace vexgame {

namespace {
constexpr int kFramePeriod = 30;
}

// A height of 2.57 gives 100 - 25 = 75, and -1.25 gives 100 + 12 = 112, since truncation goes
// towards zero.
int ClickToMove::SortingOrderFor(float worldY) { return 100 - static_cast<int>(std::trunc(10.0f * worldY)); }

void ClickToMove::Find() {
    if (found_) return;
    // Set before the lookups, so a child missing now is not searched for again.
    found_ = true;
    vex::Transform* self = transform();
    if (self->childCount() > 0) bodySortingGroup = self->GetChild(0)->gameObject()->GetComponent<vex::SortingGroup>();
    if (vex::Transform* bar = self->Find("HealthBar")) healthBarSortingGroup = bar->gameObject()->GetComponent<vex::SortingGroup>();
    agent = GetComponent<vex::NavAgent>();
}

void ClickToMove::Start() {
    Find();
    if (vex::NavAgent* a = agent.Get()) {
        if (!started_.connected()) started_ = a->OnNavigationStarted.Connect([this] { NavigationStarted(); });
        if (!reached_.connected()) reached_ = a->OnDestinationReached.Connect([this] { DestinationReached(); });
    }
}

void ClickToMove::OnDestroy() {
    // The handlers capture this component, so they must be disconnected before it goes away.
    started_.Disconnect();
    reached_.Disconnect();
}

void ClickToMove::ResetSortingOrder() {
    Find();
    if (vex::SortingGroup* body = bodySortingGroup.Get()) body->SetSortingOrder(0);
    if (vex::SortingGroup* bar = healthBarSortingGroup.Get()) bar->SetSortingOrder(0);
}

void ClickToMove::FixedUpdate() {
    if (vex::Time::frameCount() % kFramePeriod != 0) return;
    Find();
    vex::SortingGroup* body = bodySortingGroup.Get();
    if (!body) return;
    const int order = SortingOrderFor(transform()->position().y);
    // The body's order stands for both groups, which works because they are always written
    // together here.
    if (order == body->sortingOrder()) return;
    body->SetSortingOrder(order);
    if (vex::SortingGroup* bar = healthBarSortingGroup.Get()) bar->SetSortingOrder(order);
}

}  // namespace vexgame
