#pragma once
// The towers' tests: preference keys and records in a temporary folder, a wallet, and the
// real tower pieces of the game scene (BuildTowers: the controller with the property rows
// of assets/content/Towers.json, the six type entries in an upgrade-panel body, the tower
// menu and its catcher) over a row of test placements. Rows can be retuned per test
// (Row(type)), as the scene data would author them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/io/DataDir.h"
#include "engine/io/Prefs.h"
#include "engine/io/TempDir.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/currency/CurrencyController.h"
#include "game/run/Constants.h"
#include "game/run/Storage.h"
#include "game/scenes/SceneKit.h"
#include "game/ui/SpriteMap.h"
#include "game/ui/TextIndicator.h"
#include "game/scenes/TowersBuilder.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerController.h"
#include "game/towers/TowerEditor.h"
#include "game/towers/TowerPropertyEditor.h"
#include "game/towers/TowerUpgrades.h"
#include "support/EngineFixture.h"

namespace vexgame::test {

class TowersTest : public vextest::EngineTest {
protected:
    static constexpr int kPlacements = 6;

    void SetUp() override {
        EngineTest::SetUp();
        savedDir_ = vex::DataDir::Get();
        vex::DataDir::Set(dir_.path());
        ASSERT_TRUE(vex::Prefs::Open(dir_.path()));
        vex::Haptics::Set(std::make_unique<vex::RecordingHaptics>());
    }
    void TearDown() override {
        EngineTest::TearDown();
        vex::Haptics::Set(std::make_unique<vex::DesktopHaptics>());
        vex::Prefs::Close();
        vex::DataDir::Set(savedDir_);
    }

    // A fresh scene (a second call is the reload after a restart); runs its first frame.
    void Load(int coins = 1000, int gems = 0) {
        vextest::ResetEngine();
        vex::Prefs::SetInt(Constants::coinCount, coins);
        vex::Prefs::SetInt(Constants::gemCount, gems);
        {
            vex::ConstructionScope scope;
            wallet = vex::GameObject::Create("Wallet")->AddComponent<CurrencyController>();
            SpriteMap::Create(nullptr);
            vex::GameObject::Create("Battlefield");
            // What the interface builders leave for the towers: panel 0's body and the towers tab.
            vex::Canvas* canvas = vex::Canvas::Create("UICanvas", 0);
            canvas->SetReferenceResolution({1080, 1920});
            vex::Transform* c = canvas->transform();
            vex::Transform* tabBar = scenekit::MakeStretched("TabBar", c)->transform();
            vex::Transform* panels = scenekit::MakeStretched("TabPanels", tabBar)->transform();
            vex::Transform* panel = scenekit::MakeStretched("TowerUpgradePanel", panels)->transform();
            scenekit::MakeStretched("Body", panel, {44, 250}, {-44, -172});
            vex::Transform* bar = scenekit::MakeStretched("Bar", tabBar)->transform();
            vex::Transform* tabs = scenekit::MakeStretched("TabButtons", bar)->transform();
            scenekit::MakeRect("TabButton0", tabs, {0.5f, 0}, {-400, 110}, {252, 184});
            // The placements: a button on a canvas and a marker in the world, side by side.
            vex::Canvas* buttons = vex::Canvas::Create("TowerButtonsCanvas", 0);
            vex::Transform* placements = vex::RectTransform::Create("TowerButtons", buttons->transform())->transform();
            std::vector<vex::SpriteRenderer*> markers;
            for (int i = 0; i < kPlacements; ++i) {
                vex::RectTransform* rt = scenekit::MakeRect("TowerPlacement" + std::to_string(i), placements,
                                                            {0.5f, 0.5f}, {0, 160.0f * i}, {150, 128});
                rt->gameObject()->AddComponent<vex::Image>();
                rt->gameObject()->AddComponent<vex::Button>();
                vex::GameObject* marker = vex::GameObject::Create("Placement_" + std::to_string(i));
                marker->transform()->SetPosition({-2.7f, -2.0f + i, 0});
                markers.push_back(marker->AddComponent<vex::SpriteRenderer>());
            }
            controller = BuildTowers(nullptr);
            editor = controller->towerEditor.Get();
            properties = controller->PropertyEditor();
            editor->SetActiveTowerButtonsAndSprites(placements, markers);
        }
        Step();
    }

    TowerProperties& Row(TowerType type) { return properties->allProperties.allTowerProperties.at(static_cast<size_t>(type)); }
    TowerUpgrades* Upgrades(TowerType type) { return controller->towerUpgrades.at(static_cast<size_t>(type)).Get(); }
    // Unlocks a type as a saved record would, at `level`.
    void Unlock(TowerType type, int level = 1) { Upgrades(type)->SetLevel(level); }
    // Places a tower as a purchase does (the placement marked taken).
    Tower* Place(TowerType type, int placement, int level = 1, int damage = -1) {
        editor->PlaceNewTowerWithProperties(static_cast<int>(type), level, placement, damage);
        return controller->GetTowerWithIndex(placement);
    }

    std::filesystem::path RecordPath() const { return std::filesystem::path(dir_.path()) / "TowerLevelDatas.json"; }
    bool RecordExists() const { return std::filesystem::exists(RecordPath()); }
    std::string RecordText() const {
        std::ifstream in(RecordPath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteRecord(const std::string& text) const { std::ofstream(RecordPath()) << text; }

    static vex::Text* TextAt(vex::Transform* root, const char* path) {
        vex::Transform* t = root ? root->Find(path) : nullptr;
        return t ? t->gameObject()->GetComponent<vex::Text>() : nullptr;
    }

    CurrencyController* wallet = nullptr;
    TowerController* controller = nullptr;
    TowerEditor* editor = nullptr;
    TowerPropertyEditor* properties = nullptr;
    vex::test::TempDir dir_;
    std::string savedDir_;
};

}  // namespace vexgame::test
