// The saved JSON records as a hostile file would reach them: the input is written as each of
// TowerLevelDatas.json, BarrierDatas.json, PowerUpDatas.json and AchivementDatas.json in the
// data folder, and the owners read them back the way the game does at the start of a level
// (the tower, barrier and power-up controllers' own readers, through Storage and the JSON
// parser; the achievement record through Storage into its struct, as its controller does).
#include <fstream>

#include "FuzzTarget.h"
#include "engine/core/GameObject.h"
#include "engine/io/DataDir.h"
#include "game/achievements/AchivementDatas.h"
#include "game/defences/BarrierController.h"
#include "game/powerups/PowerUpController.h"
#include "game/run/Storage.h"
#include "game/towers/TowerController.h"

namespace {

struct Owners {
    vexgame::TowerController* towers = nullptr;
    vexgame::BarrierController* barriers = nullptr;
    vexgame::PowerUpController* powerUps = nullptr;
};

// The three owners, made once while their records are still absent (as on a first run).
Owners& TheOwners() {
    static Owners owners = [] {
        Owners o;
        vex::ConstructionScope scope;
        o.towers = vex::GameObject::Create("TowerController")->AddComponent<vexgame::TowerController>();
        o.barriers = vex::GameObject::Create("BarrierController")->AddComponent<vexgame::BarrierController>();
        o.powerUps = vex::GameObject::Create("PowerUpController")->AddComponent<vexgame::PowerUpController>();
        return o;
    }();
    return owners;
}

void WriteFile(const std::string& name, std::string_view text) {
    std::ofstream out(vex::DataDir::PathOf(name), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) vexfuzz::Violated("could not write a record into the scratch folder");
}

}  // namespace

VEXFUZZ_TARGET(Records) {
    vexfuzz::UseScratchDataDir();
    Owners& owners = TheOwners();
    const std::string_view text = vexfuzz::Text(data, size);
    for (const char* record : {"TowerLevelDatas", "BarrierDatas", "PowerUpDatas", "AchivementDatas"})
        WriteFile(vexgame::Storage::FileNameOf(record), text);

    owners.towers->GetTowerLevelDatas();
    owners.barriers->GetBarrierDatas();
    owners.powerUps->GetPowerUpDatas();
    (void)vexgame::Storage::GetData<vexgame::AchivementDatas>("AchivementDatas");
    return 0;
}
