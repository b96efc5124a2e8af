#pragma once
// BarrierController: owns the current level's row of barriers and their saved record
// "BarrierDatas". The level template hands it the row and the sprite sheet at set-up; at its
// start it makes every barrier whole at the remotely tuned health and then applies the
// saved healths (a same-wave retry finds its barriers as they were). Every barrier that
// falls rebuilds the navigation map. The enemy spawner asks it for a random standing
// barrier; the game controller refreshes and saves the record at every restart, and the
// record is also saved when the application is paused or quits.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/defences/BarrierDatas.h"

namespace vex {
class NavMap;
class Sprite;
class Transform;
}  // namespace vex

namespace vexgame {

class Barrier;

class BarrierController : public vex::Component {
public:
    // The record's file name in the data folder (without ".json").
    static constexpr const char* kFileName = "BarrierDatas";
    // Raised by any barrier when it is destroyed (after its own event).
    static inline vex::Event<> BarrierDestroyed;

    // The navigation map rebuilt when a barrier falls (the current map when unset).
    vex::Ref<vex::NavMap> nav2D;
    // The level's barriers, in child order of the template's barrier row.
    std::vector<vex::Ref<Barrier>> allBarriers;
    // Scratch list of the standing ones for the random pick.
    std::vector<Barrier*> activeBarrierList;
    // The persisted record.
    BarrierDatas barrierDatas;

    // allBarriers = the Barrier of each child of `barriers`, in child order.
    void SetBarriers(vex::Transform* barriers);
    // Gives every barrier the level's sprite sheet (damage stages, then the destroyed look).
    void SetBarrierSprites(const std::vector<vex::Sprite*>& barrierSprites);
    // Every barrier standing and whole at the remote barrier health (50 by default).
    void InitAllBarriers();
    // Reads "BarrierDatas" and applies each stored health to the barrier at its place.
    void GetBarrierDatas();
    // A standing barrier chosen uniformly at random (the engine's generator), or none.
    Barrier* GetRandomActiveBarrier();
    // Every barrier's health back to whole (the scene reloads right after).
    void RefreshAllBarriers();
    // With resetAllBarriers: deletes the record. Otherwise writes every barrier's health,
    // but only when some barrier is damaged (all whole leaves any file as it is).
    void SaveBarrierDatas(bool resetAllBarriers);
    // A barrier fell: the map is built again so paths may cross the gap.
    void OnBarrierDestroyed();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    vex::Connection destroyed_;
};

}  // namespace vexgame
