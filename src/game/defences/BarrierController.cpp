/*
 * Keeps a row of barriers matched by position with a stored list of healths. Start first gives the
 * barriers full health and then lays the stored values over it; the reverse order would wipe them.
 * Saving walks the row in the same order, so the index is the link between a barrier and its
 * health. The row must be set before Start, or neither step has a barrier to act on.
 */
#include "game/defences/BarrierController.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMap.h"
#include "game/defences/Barrier.h"
#include "game/run/GameDataController.h"
#include "game/run/Storage.h"

namespace vexgame {
namespace {

constexpr float kDefaultBarrierHealth = 50.0f;

}  // namespace

void BarrierController::OnEnable() {
    // The event is static and the handler captures this, so OnDisable has to disconnect it.
    destroyed_ = BarrierDestroyed.Connect([this] { OnBarrierDestroyed(); });
}

void BarrierController::OnDisable() { destroyed_.Disconnect(); }

void BarrierController::Start() {
    InitAllBarriers();
    GetBarrierDatas();
}

void BarrierController::OnApplicationPause(bool paused) {
    if (paused) SaveBarrierDatas(false);
}

void BarrierController::OnApplicationQuit() { SaveBarrierDatas(false); }

void BarrierController::SetBarriers(vex::Transform* barriers) {
    allBarriers.clear();
    // A null parent leaves the row empty, so the random pick returns null and an ordinary save
    // writes nothing.
    if (!barriers) return;
    for (int i = 0; i < barriers->childCount(); ++i)
        if (Barrier* barrier = barriers->GetChild(i)->gameObject()->GetComponent<Barrier>())
            allBarriers.emplace_back(barrier);
    activeBarrierList.reserve(allBarriers.size());
}

void BarrierController::SetBarrierSprites(const std::vector<vex::Sprite*>& barrierSprites) {
    for (const vex::Ref<Barrier>& ref : allBarriers)
        if (Barrier* barrier = ref.Get()) barrier->SetBarrierSprites(barrierSprites);
}

void BarrierController::InitAllBarriers() {
    const float tuned = GameDataController::instance ? GameDataController::instance->gameData.barrierMaxHealth
                                                     : kDefaultBarrierHealth;
    // The cast drops the fraction: a tuned 62.9 gives 62.
    const int health = static_cast<int>(tuned);
    for (const vex::Ref<Barrier>& ref : allBarriers)
        if (Barrier* barrier = ref.Get()) barrier->Init(health);
}

void BarrierController::GetBarrierDatas() {
    std::optional<BarrierDatas> stored = Storage::GetData(barrierDatas, kFileName);
    if (!stored) {
        // With no record the barriers keep the full health from InitAllBarriers.
        barrierDatas = BarrierDatas{};
        return;
    }
    barrierDatas = std::move(*stored);
    vex::Log::Info("Read Barrier datas from Local");
    // A record longer than this level's row only reaches the barriers that exist.
    const size_t count = std::min(barrierDatas.barrierHealths.size(), allBarriers.size());
    for (size_t i = 0; i < count; ++i)
        if (Barrier* barrier = allBarriers[i].Get()) barrier->SetHealth(barrierDatas.barrierHealths[i]);
}

Barrier* BarrierController::GetRandomActiveBarrier() {
    activeBarrierList.clear();
    for (const vex::Ref<Barrier>& barrier : allBarriers)
        if (Barrier* b = barrier.Get(); b && b->isActive) activeBarrierList.push_back(b);
    if (activeBarrierList.empty()) return nullptr;
    // The pick relies on Range leaving out its upper bound: with 3 standing barriers the index
    // must be 0, 1 or 2.
    return activeBarrierList[static_cast<size_t>(vex::Random::Range(0, static_cast<int>(activeBarrierList.size())))];
}

void BarrierController::RefreshAllBarriers() {
    for (const vex::Ref<Barrier>& ref : allBarriers)
        if (Barrier* barrier = ref.Get()) barrier->RestoreHealth();
}

void BarrierController::SaveBarrierDatas(bool resetAllBarriers) {
    if (resetAllBarriers) {
        Storage::RemoveData(kFileName);
        vex::Log::Info("Barrier datas removed from Local");
        return;
    }
    bool anyDamaged = false;
    for (const vex::Ref<Barrier>& ref : allBarriers)
        if (const Barrier* barrier = ref.Get(); barrier && barrier->health() < barrier->maxHealth) anyDamaged = true;
    if (!anyDamaged) return;
    vex::Log::Info("Save Barrier Datas to Local");
    // AddBarrierHealth appends, so without a fresh record a second save of 3 barriers would hold 6
    // entries.
    barrierDatas = BarrierDatas{};
    for (const vex::Ref<Barrier>& ref : allBarriers) {
        const Barrier* barrier = ref.Get();
        // A barrier that is gone is written as 0 rather than skipped, so later healths keep their
        // index: 50, gone, 40 is stored as 50, 0, 40.
        barrierDatas.AddBarrierHealth(barrier ? barrier->health() : 0);
    }
    Storage::SaveData(barrierDatas, kFileName);
}

void BarrierController::OnBarrierDestroyed() {
    vex::Log::Info("Barrier has been destroyed...");
    vex::NavMap* map = nav2D.Get();
    if (!map) map = vex::NavMap::Current();
    if (map) map->Rebuild();
}

}  // namespace vexgame
