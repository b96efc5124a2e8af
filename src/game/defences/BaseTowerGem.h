#pragma once
// BaseTowerGem: one heart gem circling the castle. The castle (BaseTower) lays each gem out on
// its slot of the orbit and hands it its own copy of the orbit starting there; the gem pops
// in, then flies round forever and, at every corner of its path, puts itself behind the
// castle (order 499) while it is higher on screen than the castle and in front (501) below it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace vex {
class SortingGroup;
}

namespace vexgame {

class BaseTowerGem : public vex::Component {
public:
    // Draw orders behind and in front of the castle (drawn at 500).
    static constexpr int kBehindOrder = 499;
    static constexpr int kFrontOrder = 501;

    // Activates the gem and grows it from nothing to full size over one second.
    void Spawn();
    // Spawns the gem on the last point of `posList` (just before its slot) and moves it along
    // the curve through the points over `tweenDuration`, linearly, round and round.
    void SetParticleTween(const std::vector<vex::Vector3>& posList, float tweenDuration);
    // A corner of the path was reached: behind the castle when higher than it, else in front.
    void WayPointChanged(int pointIndex);
    // Stops the gem's own movement and pop.
    void StopTweens();

    // The draw order the gem has now (the castle's gems are tested by it).
    int sortingOrder() const;

protected:
    void Awake() override;

private:
    vex::SortingGroup* Group();

    vex::Ref<vex::SortingGroup> sortingGroup_;
    vex::Tween pathTween_;
};

}  // namespace vexgame
