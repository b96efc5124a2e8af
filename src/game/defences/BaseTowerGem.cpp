/*
 * Flies a gem round the path it is given and switches its draw order as it goes. SetParticleTween
 * spawns the gem and starts the endless path, whose waypoint callback compares heights with the
 * parent. It does not stop an earlier flight itself, so callers run StopTweens first.
 */
#include "game/defences/BaseTowerGem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace vexgame {

void BaseTowerGem::Awake() { sortingGroup_ = GetComponent<vex::SortingGroup>(); }

vex::SortingGroup* BaseTowerGem::Group() {
    // Looks again while the cached reference is empty, so the order can be set even if Awake found
    // no group.
    if (!sortingGroup_) sortingGroup_ = GetComponent<vex::SortingGroup>();
    return sortingGroup_.Get();
}

int BaseTowerGem::sortingOrder() const {
    const vex::SortingGroup* group = sortingGroup_.Get();
    return group ? group->sortingOrder() : 0;
}

void BaseTowerGem::Spawn() {
    gameObject()->SetActive(true);
    vex::Transform* t = transform();
    t->SetLocalScale({0, 0, 0});
    vex::TransformTweens::Scale(t, 1.0f, 1.0f);
}

void BaseTowerGem::StopTweens() {
    // The pop and the flight both run on the transform, so this one call ends both.
    vex::Tweens::KillAll(transform());
    pathTween_ = {};
}

void BaseTowerGem::SetParticleTween(const std::vector<vex::Vector3>& posList, float tweenDuration) {
    if (posList.empty()) return;
    Spawn();
    // Starting on the last point lets the path end where it began, so the restart does not jump.
    transform()->SetPosition(posList.back());
    // Sets the order at once instead of waiting for the first waypoint.
    WayPointChanged(0);
    vex::PathOptions options;
    options.type = vex::PathType::CatmullRom;
    options.mode = vex::PathMode::TopDown2D;
    options.resolution = 10;
    pathTween_ = vex::TransformTweens::Path(transform(), posList, tweenDuration, options)
                     .SetEase(vex::Ease::Linear)
                     .SetLoops(-1, vex::LoopType::Restart)
                     .OnWaypoint([this](int index) { WayPointChanged(index); });
}

void BaseTowerGem::WayPointChanged(int /*pointIndex*/) {
    vex::SortingGroup* group = Group();
    if (!group) return;
    const vex::Transform* castle = transform()->parent();
    const float castleY = castle ? castle->position().y : 0.0f;
    // At equal height the gem goes in front.
    group->SetSortingOrder(transform()->position().y > castleY ? kBehindOrder : kFrontOrder);
}

}  // namespace vexgame
