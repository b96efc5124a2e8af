#pragma once
// The power-up base, controller, tower boost and menu entries under test: a fresh engine with
// the null renderer at the phone's size and the interface's touch routing, preference keys
// and records in a temporary data folder, a recording haptics double, and a main camera that
// shows the battlefield as the game does. BuildBoosts builds a power-up controller with menu
// entries that carry tower boosts (the simplest power-up) with their battle buttons, wired
// the way the game scene wires them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/io/DataDir.h"
#include "engine/io/Prefs.h"
#include "engine/io/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/services/Haptics.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/powerups/PowerUpController.h"
#include "game/powerups/TowerBoost.h"
#include "game/powerups/TowerBoostPowerUp.h"
#include "support/EngineFixture.h"

namespace vexgame::test {

class PowerUpTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedDir_ = vex::DataDir::Get();
        vex::DataDir::Set(dir_.path());
        ASSERT_TRUE(vex::Prefs::Open(dir_.path()));
        vex::Sprites::Reset();
        vex::Renderer::InitNull(1080, 1920);
        vex::UiSystem::Reset();
        vex::UiSystem::Install();
        auto haptics = std::make_unique<vex::RecordingHaptics>();
        haptics_ = haptics.get();
        vex::Haptics::Set(std::move(haptics));
        vex::ConstructionScope scope;
        vex::GameObject* camera = vex::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<vex::Camera>()->SetOrthographicSize(6.0f);
        canvas_ = vex::Canvas::Create("UICanvas", 0);
        canvas_->SetReferenceResolution({1080, 1920});
    }
    void TearDown() override {
        EngineTest::TearDown();
        vex::Haptics::Set(std::make_unique<vex::DesktopHaptics>());
        vex::UiSystem::Reset();
        vex::UiRenderer::Uninstall();
        vex::Renderer::Shutdown();
        vex::Fonts::Reset();
        vex::Sprites::Reset();
        vex::Prefs::Close();
        vex::DataDir::Set(savedDir_);
    }

    static void StepFixed(int steps = 1) { Step(steps, vex::Time::fixedDeltaTime()); }
    static void StepGameSeconds(float seconds) {
        StepFixed(static_cast<int>(seconds / vex::Time::fixedDeltaTime() + 0.5f));
    }

    // A battle button (with its fill, dark cover and timer) under the canvas at a canvas point.
    struct Battle {
        vex::Button* button = nullptr;
        vex::Image* mask = nullptr;
        vex::Image* fill = nullptr;
        vex::Text* timer = nullptr;
    };
    Battle MakeBattleButton(const std::string& name, vex::Vector2 at, vex::Transform* parent = nullptr) {
        Battle b;
        vex::RectTransform* rt = vex::RectTransform::Create(name, parent ? parent : canvas_->transform());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({160, 160});
        rt->SetAnchoredPosition(at);
        rt->gameObject()->AddComponent<vex::Image>();
        b.button = rt->gameObject()->AddComponent<vex::Button>();
        auto child = [&](const char* n) {
            vex::RectTransform* c = vex::RectTransform::Create(n, rt->transform());
            c->SetSizeDelta({140, 140});
            return c->gameObject();
        };
        b.fill = child("FillBar")->AddComponent<vex::Image>();
        b.fill->SetRaycastTarget(false);
        b.fill->SetType(vex::Image::Type::Filled);
        b.mask = child("BlackMask")->AddComponent<vex::Image>();
        b.mask->SetRaycastTarget(false);
        b.mask->gameObject()->SetActive(false);
        b.timer = child("Timer")->AddComponent<vex::Text>();
        b.timer->SetRaycastTarget(false);
        b.timer->gameObject()->SetActive(false);
        return b;
    }
    static void Wire(PowerUp* p, const Battle& b) {
        p->powerUpButton = b.button;
        p->powerUpBlackMask = b.mask;
        p->powerUpCooldownFilledImage = b.fill;
        p->powerUpTimer = b.timer;
    }

    // One menu entry with its tower boost on the battle button's object.
    struct Entry {
        TowerBoost* boost = nullptr;
        TowerBoostPowerUp* panel = nullptr;
        Battle battle;
    };
    // A controller whose entries have these IDs, in this order; each a tower boost with the
    // given level-1 duration and cooldown. The set-ups run when the scope ends (the
    // controller restores the record then); call Step() for the starts.
    std::vector<Entry> BuildBoosts(const std::vector<std::string>& ids, float duration = 8.0f, int cooldown = 45) {
        vex::ConstructionScope scope;
        vex::RectTransform* root = vex::RectTransform::Create("PowerUpController", canvas_->transform());
        root->SetAnchors({0, 0}, {1, 1});
        root->SetSizeDelta({0, 0});
        controller = root->gameObject()->AddComponent<PowerUpController>();
        std::vector<Entry> entries;
        for (size_t i = 0; i < ids.size(); ++i) {
            Entry e;
            e.battle = MakeBattleButton(ids[i] + "Button", {100.0f + 200.0f * static_cast<float>(i), 330}, root->transform());
            vex::GameObject* host = e.battle.button->gameObject();
            e.boost = host->AddComponent<TowerBoost>();
            Wire(e.boost, e.battle);
            e.panel = host->AddComponent<TowerBoostPowerUp>();
            e.panel->ID = ids[i];
            e.panel->powerUp = e.boost;
            e.panel->duration = duration;
            e.panel->cooldown = cooldown;
            e.boost->towerBoostPowerUp = e.panel;
            vex::Ref<TowerBoost> boost = e.boost;
            e.battle.button->onClick.Connect([boost] {
                if (TowerBoost* t = boost.Get()) t->UseTowerBoostPowerUp();
            });
            controller->powerUps.push_back(e.panel);
            entries.push_back(e);
        }
        return entries;
    }

    std::string RecordPath() const { return dir_ / "PowerUpDatas.json"; }
    void WriteRecord(const std::string& text) const { std::ofstream(RecordPath()) << text; }
    std::string ReadRecordText() const {
        std::ifstream in(RecordPath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    nlohmann::json ReadRecord() const { return nlohmann::json::parse(ReadRecordText()); }
    bool RecordExists() const { return std::filesystem::exists(RecordPath()); }

    vex::test::TempDir dir_;
    std::string savedDir_;
    vex::RecordingHaptics* haptics_ = nullptr;
    vex::Canvas* canvas_ = nullptr;
    PowerUpController* controller = nullptr;
};

}  // namespace vexgame::test
