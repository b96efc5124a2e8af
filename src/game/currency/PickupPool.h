#pragma once
// PickupPool<T>: what CoinPool and GemPool share (the Object Pool pattern). Its children
// are the idle pickups; a drop request splits its amount into at most five pickups, takes
// idle children before it clones the template, sends each one falling from the drop point
// with its share, and the pickups come back as hidden children once collected. Nothing is
// ever destroyed, so the pool grows to the largest number of pickups on the field at once.
//
// Listens to its drop request while enabled. T is the pickup type (Coin or Gem); the
// member definitions live in PickupPool.cpp, instantiated there for both.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vexgame {

template <class T>
class PickupPool : public vex::Component {
public:
    // The rotation given to the latest dropped pickup (only z is drawn, within ±15°).
    vex::Vector3 randomAngle{};

    // One drop can never make more pickups than this.
    static constexpr int kMaxPickupsPerDrop = 5;
    // A dropped pickup leans by up to this many degrees either way.
    static constexpr float kMaxLean = 15.0f;

protected:
    // The drop: `value` split into min(5, value) pickups, the first taking the remainder,
    // each falling from `position` (from the sky when staticPosition). Nothing for a value
    // of 0 or less.
    void OnDropped(int value, vex::Vector3 position, bool staticPosition);
    // The first idle child, or a clone of the template made a child of the pool at its
    // origin and added to every pickup the pool owns (nullptr without a template).
    T* TakeFromPool();
    // The pickup becomes a child of the pool at its origin, unrotated.
    void ReturnToPool(T* pickup);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The subclass's named fields and request.
    virtual vex::Event<int, vex::Vector3, bool>& DropRequest() = 0;
    virtual vex::GameObject* Counter() const = 0;
    virtual const vex::Prefab& Backup() const = 0;
    virtual std::vector<vex::Ref<T>>& AllPickups() = 0;
    virtual std::vector<vex::Ref<T>>& LastDrop() = 0;
    // Called first on every drop request (the gem pool logs it).
    virtual void BeforeDrop(int /*value*/, vex::Vector3 /*position*/) {}

private:
    vex::Connection dropConnection_;
};

}  // namespace vexgame
