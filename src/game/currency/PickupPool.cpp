/*
 * Keeps idle pickups as children of the pool, so parenthood alone tells idle from in use. While
 * the pool is enabled, a drop request reaches OnDropped, which takes pickups one by one, detaches
 * them, gives each its share and starts its fall. A pickup comes back by being parented to the
 * pool again, which makes TakeFromPool find it for a later drop.
 */
#include "game/currency/PickupPool.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/currency/Coin.h"
#include "game/currency/Gem.h"

namespace vexgame {
namespace {

// Where a counter stands in the world: an interface counter is seen through the main
// camera at its pivot's point on the screen; a world object by its position.
vex::Vector3 CounterWorldPosition(vex::GameObject* counter) {
    if (!counter) return {};
    vex::RectTransform* rect = counter->GetComponent<vex::RectTransform>();
    vex::Camera* camera = vex::Camera::main();
    // Without a canvas or a main camera there is no screen point to convert, so the counter's own
    // position is used.
    if (rect && rect->canvas() && camera) {
        const vex::Vector2 screen = rect->ScreenPosition();
        vex::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        // The converted point takes its depth from the camera, so it is put back on the z = 0
        // plane.
        world.z = 0;
        return world;
    }
    return counter->transform()->position();
}

}  // namespace

template <class T>
void PickupPool<T>::Awake() {
    std::vector<vex::Ref<T>>& all = AllPickups();
    vex::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        T* pickup = t->GetChild(i)->gameObject()->template GetComponent<T>();
        // Pickups already in the list are skipped, so none is listed twice.
        if (pickup && std::find(all.begin(), all.end(), pickup) == all.end()) all.push_back(pickup);
    }
}

template <class T>
void PickupPool<T>::OnEnable() {
    dropConnection_ = DropRequest().Connect(
        [this](int value, vex::Vector3 position, bool staticPosition) { OnDropped(value, position, staticPosition); });
}

template <class T>
void PickupPool<T>::OnDisable() {
    dropConnection_.Disconnect();
}

template <class T>
void PickupPool<T>::OnDropped(int value, vex::Vector3 position, bool staticPosition) {
    BeforeDrop(value, position);
    std::vector<vex::Ref<T>>& list = LastDrop();
    list.clear();
    const int n = std::min(kMaxPickupsPerDrop, value);
    // This also guards the divisions below: an amount of 0 would make n zero. The list of the last
    // drop has been emptied by then.
    if (n <= 0) return;
    const int share = value / n;
    const int rest = value % n;
    const vex::Vector3 target = CounterWorldPosition(Counter());
    for (int i = 0; i < n; ++i) {
        T* pickup = TakeFromPool();
        if (!pickup) return;
        // TakeFromPool leaves the pickup a child of the pool. It must be detached before the next
        // round, or the same pickup would be found again as idle.
        pickup->transform()->SetParent(nullptr);
        // The shares add up to the full amount: 13 gives n = 5, share 2 and rest 3, so the prizes
        // are 5, 2, 2, 2, 2; an amount of 3 gives three pickups of 1.
        pickup->prize = i == 0 ? share + rest : share;
        pickup->DropEvent(position, target, staticPosition);
        pickup->SetState(true, gameObject());
        // A draw from 0 to 30 less 15 gives a lean between -15 and 15 degrees.
        randomAngle = {0, 0, vex::Random::Range(0.0f, 2 * kMaxLean) - kMaxLean};
        pickup->transform()->SetEulerAngles(randomAngle);
        list.push_back(pickup);
    }
}

template <class T>
T* PickupPool<T>::TakeFromPool() {
    vex::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (T* idle = t->GetChild(i)->gameObject()->template GetComponent<T>()) return idle;
    const vex::Prefab& backup = Backup();
    if (!backup) return nullptr;
    vex::GameObject* clone = vex::Instantiate(backup, t);
    if (!clone) return nullptr;
    clone->transform()->SetLocalPosition({0, 0, 0});
    T* pickup = clone->template GetComponent<T>();
    // Only clones are added here; the children present at start-up were listed by Awake.
    if (pickup) AllPickups().push_back(pickup);
    return pickup;
}

template <class T>
void PickupPool<T>::ReturnToPool(T* pickup) {
    if (!pickup) return;
    vex::Transform* p = pickup->transform();
    p->SetParent(transform());
    p->SetLocalPosition({0, 0, 0});
    p->SetLocalEulerAngles({0, 0, 0});
}

// The member templates are defined in this file, so a further pickup type needs its own
// instantiation line here.
template class PickupPool<Coin>;
template class PickupPool<Gem>;

}  // namespace vexgame
