#pragma once
// The start-up scenes on a fresh data folder, with the silent sound backend and the test
// doubles of the remote tuning and the ad network, so nothing leaves the machine. Register
// adds the two start-up scenes and a stand-in game scene ("GameScene" with one object);
// Elapsed is the virtual time since the program started.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataDir.h"
#include "engine/io/Prefs.h"
#include "engine/io/TempDir.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/RewardedAds.h"
#include "engine/time/Time.h"
#include "game/scenes/StartupScenes.h"
#include "support/EngineFixture.h"

namespace vexgame::test {

class StartupSceneTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedDir_ = vex::DataDir::Get();
        vex::DataDir::Set(dir.path());
        ASSERT_TRUE(vex::Prefs::Open(dir.path()));
        vex::Audio::Init(true);
        vex::RemoteConfig::Set(std::make_unique<vex::ManualRemoteConfig>());
        vex::RewardedAds::Set(std::make_unique<vex::ManualRewardedAds>());
    }
    void TearDown() override {
        EngineTest::TearDown();
        vex::RewardedAds::Set(nullptr);
        vex::RemoteConfig::Set(nullptr);
        vex::Audio::Shutdown();
        vex::Prefs::Close();
        vex::DataDir::Set(savedDir_);
    }

    static void Register() {
        RegisterStartupScenes();
        vex::SceneManager::RegisterScene("GameScene", [] { vex::GameObject::Create("GameRoot"); });
    }
    static std::string ActiveScene() { return vex::SceneManager::GetActiveScene()->name(); }
    static float Elapsed() { return vex::Time::unscaledTime(); }
    // Steps frames until the active scene changes or `limit` seconds have passed; returns
    // the time of the change (or -1).
    static float StepUntilSceneChanges(float limit) {
        const std::string start = ActiveScene();
        const float until = Elapsed() + limit;
        while (Elapsed() < until) {
            Step();
            if (ActiveScene() != start) return Elapsed();
        }
        return -1;
    }

    vex::test::TempDir dir;

private:
    std::string savedDir_;
};

}  // namespace vexgame::test
