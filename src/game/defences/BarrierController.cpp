#include "game/defences/BarrierController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/defences/Barrier.h"
#include "game/run/Storage.h"

namespace vexgame {

void BarrierController::SaveBarrierDatas(bool resetBarriers) {
    if (resetBarriers) {
        Storage::RemoveData(kFileName);
        vex::Log::Info("first shape: BarrierController.SaveBarrierDatas(true)");
    } else {
        vex::Log::Info("first shape: BarrierController.SaveBarrierDatas(false)");
    }
}

void BarrierController::RefreshAllBarriers() { vex::Log::Info("first shape: BarrierController.RefreshAllBarriers()"); }

Barrier* BarrierController::GetRandomActiveBarrier() {
    activeBarrierList.clear();
    for (const vex::Ref<Barrier>& barrier : allBarriers)
        if (Barrier* b = barrier.Get(); b && b->isActive) activeBarrierList.push_back(b);
    if (activeBarrierList.empty()) return nullptr;
    return activeBarrierList[static_cast<size_t>(vex::Random::Range(0, static_cast<int>(activeBarrierList.size())))];
}

}  // namespace vexgame
