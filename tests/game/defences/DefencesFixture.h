#pragma once
// The defences' tests: the enemies' small battlefield (map, "FinishPos", spawner, barrier
// controller) dressed with the game's real level templates from
// assets/content/LevelTemplates.json, with records in a temporary data folder. Load()
// builds a fresh scene for a boss level the way the game scene does (templates dressed at
// set-up, the barrier controller's start on the first frame), so a second Load() is the
// reload that follows a restart.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/TempDir.h"
#include "engine/nav/NavMap.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "game/defences/Barrier.h"
#include "game/defences/BarrierController.h"
#include "game/defences/TemplateSystem.h"
#include "game/enemies/EnemyFieldFixture.h"
#include "game/scenes/DefencesBuilder.h"

namespace vextest {

class DefencesTest : public EnemyFieldTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedDir_ = vex::DataDir::Get();
        vex::DataDir::Set(dir_.path());
        Connect();
        Load(0);
    }
    void TearDown() override {
        EnemyFieldTest::TearDown();
        vex::DataDir::Set(savedDir_);
    }

    // A fresh scene at boss level `bossIndex`; runs its first frame.
    void Load(int bossIndex) {
        ResetEngine();
        Build();
        nav = vex::NavMap::Current();
        {
            vex::ConstructionScope scope;
            templates = vexgame::BuildDefences(nullptr, nav, barriers);
        }
        templates->SetBossParameters(bossIndex, 5);
        templates->SetLevelTiles();
        templates->SetBarriers();
        templates->SetLevelImages();
        StepFixed();  // the barrier controller's start: whole barriers, then the record
    }

    vexgame::Barrier* Row(size_t i) const { return barriers->allBarriers.at(i).Get(); }
    std::vector<int> Healths() const {
        std::vector<int> out;
        for (const auto& b : barriers->allBarriers) out.push_back(b->health());
        return out;
    }
    static vex::Sprite* Shown(const vexgame::Barrier* b) { return b->spriteRenderer()->sprite(); }
    static const std::vector<vex::Sprite*>& Sheet(int n) {
        return vex::Sprites::GetSet("Barriers/" + std::to_string(n));
    }
    static bool ObstacleOn(const vexgame::Barrier* b) {
        return b->transform()->Find(vexgame::Barrier::kColliderName)->gameObject()->activeInHierarchy();
    }
    static int LogCount(const std::string& text) {
        int n = 0;
        for (const vex::LogLine& line : vex::Log::Recent()) n += line.text == text;
        return n;
    }

    std::filesystem::path RecordPath() const { return std::filesystem::path(dir_.path()) / "BarrierDatas.json"; }
    bool RecordExists() const { return std::filesystem::exists(RecordPath()); }
    std::string RecordText() const {
        std::ifstream in(RecordPath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteRecord(const std::string& text) const { std::ofstream(RecordPath()) << text; }

    vex::test::TempDir dir_;
    std::string savedDir_;
    vex::NavMap* nav = nullptr;
    vexgame::TemplateSystem* templates = nullptr;
};

}  // namespace vextest
