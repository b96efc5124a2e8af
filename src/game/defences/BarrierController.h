#pragma once
// BarrierController (first shape): owns the row of barriers and their saved record
// "BarrierDatas". Used by the game controller when the run restarts and after a boss kill.
//
// This is a first shape: with reset, SaveBarrierDatas deletes the record as the real one
// does (so every barrier starts whole after the reload); saving the barriers' health and
// refreshing them are only logged. It lists the level's barriers and picks a random
// standing one for the enemy spawner. The barrier issue completes this class.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace vexgame {

class Barrier;

class BarrierController : public vex::Component {
public:
    // The record's file name in the data folder (without ".json").
    static constexpr const char* kFileName = "BarrierDatas";
    // Raised by any barrier when it is destroyed (after its own event).
    static inline vex::Event<> BarrierDestroyed;

    // The level's barriers.
    std::vector<vex::Ref<Barrier>> allBarriers;
    // Scratch list of the standing ones for the random pick.
    std::vector<Barrier*> activeBarrierList;

    // A standing barrier chosen uniformly at random (the engine's generator), or none.
    Barrier* GetRandomActiveBarrier();

    // Saves every barrier's health; with resetBarriers the record is deleted instead.
    void SaveBarrierDatas(bool resetBarriers);
    // Makes every barrier whole again.
    void RefreshAllBarriers();
};

}  // namespace vexgame
