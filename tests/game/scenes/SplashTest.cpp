// The splash scene: the logo's fade, the frame rate and the awake screen, the loading scene
// two seconds later, and the run-long objects it places.
#include "game/run/Splash.h"

#include <gtest/gtest.h>

#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/analytics/EventManager.h"
#include "game/audio/SoundAndMusic.h"
#include "game/run/Constants.h"
#include "game/run/GameDataController.h"
#include "game/scenes/GameScene.h"
#include "game/store/AdManager.h"
#include "StartupSceneFixture.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

// Starts from the splash scene at build index 0 and follows it by the clock into the scenes after
// it.
class SplashTest : public StartupSceneTest {
protected:
    // Registers the scenes itself, so a test calls it once and first. The splash it returns
    // belongs to its scene and must not be used after the scene change.
    static Splash* LoadSplash() {
        Register();
        vex::SceneManager::LoadSceneNow(0);
        return vex::FindObjectOfType<Splash>();
    }
};

TEST_F(SplashTest, TheLogoFadesInOverASecondAndTheLoadingSceneFollowsAfterTwo) {
    Splash* splash = LoadSplash();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(splash->logo);
    EXPECT_EQ(splash->logo->sprite(), vex::Sprites::Get("ui_logo"));
    EXPECT_FLOAT_EQ(splash->logo->color().a, 0.0f);
    vex::GameObject* title = vex::GameObject::Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<vex::Text>()->text(), "VEXMOOR");

    StepSeconds(0.5f);
    EXPECT_GT(splash->logo->color().a, 0.2f);
    EXPECT_LT(splash->logo->color().a, 1.0f);
    // This makes 1.05 s in all, just past the one-second fade, so the alpha must have reached its
    // full value.
    StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(splash->logo->color().a, 1.0f);
    EXPECT_EQ(vex::Time::targetFrameRate(), 30);
    EXPECT_EQ(vex::Time::sleepTimeout(), vex::Time::kSleepNever);

    // The result is a time on the test's clock, not the wait from here: about 1.05 s have passed,
    // so the change comes some 0.95 s into this call and is still compared with 2.0. The splash
    // pointer is dead from here on.
    const float changed = StepUntilSceneChanges(2.0f);
    EXPECT_EQ(ActiveScene(), kLoadingSceneName);
    EXPECT_NEAR(changed, 2.0f, 0.05f);
    EXPECT_EQ(vex::SceneManager::GetActiveScene()->buildIndex(), 1);
}

TEST_F(SplashTest, ThePersistentObjectsAreInPlaceAndTheFirstRunKeysWritten) {
    LoadSplash();
    Step();
    // These are assertions because the loop below dereferences all four instances.
    ASSERT_NE(SoundAndMusic::instance, nullptr);
    ASSERT_NE(AdManager::instance, nullptr);
    ASSERT_NE(GameDataController::instance, nullptr);
    ASSERT_NE(EventManager::instance, nullptr);
    EXPECT_EQ(Prefs::GetInt(SoundAndMusic::kFirstKey), 1);
    EXPECT_EQ(Prefs::GetInt(Constants::coinCount), 100);
    // The list names the base type because the four pointers have different types. Belonging to
    // the persistent scene is what lets the objects outlive the splash.
    for (vex::Component* c : std::initializer_list<vex::Component*>{SoundAndMusic::instance, AdManager::instance,
                                                                     GameDataController::instance, EventManager::instance})
        EXPECT_EQ(c->gameObject()->scene(), &vex::SceneManager::Persistent()) << c->gameObject()->name();
}

// Splash, loading, then the real game scene, as `vexmoor run --headless` starts.
TEST_F(SplashTest, AFreshStartPassesThroughLoadingIntoTheGameScene) {
    RegisterStartupScenes();
    // The splash and loading scenes hold indexes 0 and 1, so the real game scene has to be
    // registered after them to become 2.
    ASSERT_EQ(RegisterGameScene(), 2);
    vex::SceneManager::LoadSceneNow(0);
    const float loading = StepUntilSceneChanges(3.0f);
    ASSERT_EQ(ActiveScene(), kLoadingSceneName);
    const float game = StepUntilSceneChanges(8.0f);
    ASSERT_EQ(ActiveScene(), kGameSceneName);
    // Both values are clock times, so their difference is the stay in the loading scene alone,
    // without the two seconds of the splash.
    EXPECT_GE(game - loading, 5.3f) << "the loading scene lasts at least 5.3 s";
    EXPECT_LT(game - loading, 5.5f);
    // Another second inside the game scene shows that the objects placed by the splash survived
    // both scene changes and were not dropped shortly after.
    StepSeconds(1.0f);
    EXPECT_NE(SoundAndMusic::instance, nullptr) << "the facade came along";
    EXPECT_NE(AdManager::instance, nullptr);
    EXPECT_EQ(Prefs::GetInt(SoundAndMusic::kFirstKey), 1);
}

}  // namespace
}  // namespace vexgame::test
