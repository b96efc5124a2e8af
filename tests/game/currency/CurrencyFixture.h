#pragma once
// The wallet's tests: a fresh engine with the null renderer at the phone's size, the
// interface and touch routing installed, preference keys in a temporary folder, the audio
// facade on the recording backend (sound on) and a recording haptics double. BuildScene
// builds what the game scene builds for the wallet (the HUD counters, the double-speed
// button, both pickup pools) under a main camera that shows the battlefield as the game
// does: 160 pixels per world unit, the world origin at the screen's centre.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/io/DataDir.h"
#include "engine/io/Prefs.h"
#include "engine/io/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/services/Haptics.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/SoundAndMusic.h"
#include "game/audio/SoundAndMusicPrefab.h"
#include "game/currency/CoinPool.h"
#include "game/currency/CurrencyController.h"
#include "game/currency/GemPool.h"
#include "game/run/Constants.h"
#include "game/scenes/WalletBuilder.h"
#include "support/EngineFixture.h"

namespace vexgame::test {

class CurrencyTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedDir_ = vex::DataDir::Get();
        vex::DataDir::Set(dir_.path());
        ASSERT_TRUE(vex::Prefs::Open(dir_.path()));
        // A player who has launched before: the audio facade writes no first-run coins.
        vex::Prefs::SetInt(SoundAndMusic::kFirstKey, 1);
        vex::Prefs::SetInt(Constants::music, 1);
        vex::Prefs::SetInt(Constants::sound, 1);
        vex::Audio::Init(true);
        recorder_ = vex::Audio::recorder();
        ASSERT_NE(recorder_, nullptr);
        vex::Sprites::Reset();
        vex::Renderer::InitNull(1080, 1920);
        vex::UiSystem::Reset();
        vex::UiSystem::Install();
        auto haptics = std::make_unique<vex::RecordingHaptics>();
        haptics_ = haptics.get();
        vex::Haptics::Set(std::move(haptics));
    }
    void TearDown() override {
        EngineTest::TearDown();
        EXPECT_EQ(CurrencyController::instance, nullptr) << "unloading the scene clears the wallet";
        vex::Haptics::Set(std::make_unique<vex::DesktopHaptics>());
        vex::UiSystem::Reset();
        vex::UiRenderer::Uninstall();
        vex::Renderer::Shutdown();
        vex::Fonts::Reset();
        vex::Sprites::Reset();
        vex::Audio::Shutdown();
        vex::Prefs::Close();
        vex::DataDir::Set(savedDir_);
    }

    // The audio facade, the camera, the interface with the wallet's HUD, the pools and the
    // event system, then the first frame.
    void BuildScene() {
        SoundAndMusicPrefab();
        {
            vex::ConstructionScope scope;
            vex::GameObject* cameraObject = vex::GameObject::Create("Main Camera");
            cameraObject->SetTag("MainCamera");
            cameraObject->transform()->SetPosition({0, 0, -10});
            cameraObject->AddComponent<vex::Camera>()->SetOrthographicSize(6);
            vex::Canvas* canvas = vex::Canvas::Create("UICanvas");
            canvas->SetReferenceResolution({1080, 1920});
            vex::RectTransform* hud = vex::RectTransform::Create("HUD", canvas->transform());
            hud->SetAnchors({0, 0}, {1, 1});
            hud->SetSizeDelta({0, 0});
            wallet = BuildWallet(hud->transform(), nullptr);
            vex::GameObject::Create("EventSystem")->AddComponent<vex::EventSystem>();
        }
        Step();
        coinPool = vex::GameObject::Find("CoinPool")->GetComponent<CoinPool>();
        gemPool = vex::GameObject::Find("GemPool")->GetComponent<GemPool>();
    }

    static vex::Text* CounterText(const char* counter) {
        vex::GameObject* go = vex::GameObject::Find(counter);
        vex::Transform* count = go ? go->transform()->Find("Count") : nullptr;
        return count ? count->gameObject()->GetComponent<vex::Text>() : nullptr;
    }
    static std::string CoinText() { return CounterText("CoinCounter")->text(); }
    static std::string GemText() { return CounterText("GemCounter")->text(); }

    // Coin sounds started by the general sound player.
    int CoinSounds() const {
        int n = 0;
        for (const vex::AudioEvent& e : recorder_->events())
            if (e.kind == vex::AudioEventKind::PlayOneShot && e.sourceLabel == "OtherSounds" &&
                e.clip.rfind("coin_", 0) == 0)
                ++n;
        return n;
    }
    int LightImpacts() const {
        int n = 0;
        for (vex::Haptics::Kind k : haptics_->played) n += k == vex::Haptics::Kind::LightImpact;
        return n;
    }

    // Where a world point is on the screen, and a tap there delivered.
    static vex::Vector2 ScreenOf(vex::Vector3 world) {
        const vex::Vector3 s = vex::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static void TapWorld(vex::Vector3 world) {
        vex::Input::Tap(ScreenOf(world));
        Step(2);
    }

    CurrencyController* wallet = nullptr;
    CoinPool* coinPool = nullptr;
    GemPool* gemPool = nullptr;
    vex::RecordingHaptics* haptics_ = nullptr;
    vex::NullAudioBackend* recorder_ = nullptr;

private:
    vex::test::TempDir dir_;
    std::string savedDir_;
};

}  // namespace vexgame::test
