// The loading scene: the bar and percentage held at 90 % until more than five seconds have
// passed, then "100%" and the game scene 0.3 s later; the tips shuffled and changed every
// 2 to 4.5 seconds; a single tip shown once and left alone.
#include "game/run/LoadingScreenControll.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "StartupSceneFixture.h"

namespace vexgame::test {
namespace {

using vex::Ref;

// A bare loading scene with the given tips, registered after the others.
std::vector<std::string> g_tips;
// Takes no arguments because it is registered as a scene builder, so the tips reach it through
// g_tips. It reads them when the scene loads, not when it is registered, which lets one
// registration serve a different list for each load.
void BuildTipsScene() {
    vex::Canvas* canvas = vex::Canvas::Create("UICanvas");
    vex::RectTransform* tip = vex::RectTransform::Create("LoadingText", canvas->transform());
    vex::RectTransform* ratio = vex::RectTransform::Create("RatioText", canvas->transform());
    vex::RectTransform* bar = vex::RectTransform::Create("Fill", canvas->transform());
    auto* loading = vex::GameObject::Create("LoadingScreenControll")->AddComponent<LoadingScreenControll>();
    loading->loadingText = tip->gameObject()->AddComponent<vex::Text>();
    loading->ratioText = ratio->gameObject()->AddComponent<vex::Text>();
    loading->filledImage = bar->gameObject()->AddComponent<vex::Image>();
    loading->loadingMessages = g_tips;
}

// Runs the loading screen in two settings: the regular loading scene at build index 1, and a bare
// one whose tips the test picks. Tests watch the component frame by frame and hold it through a
// Ref wherever they step up to the scene change, because the component goes away with its scene.
class LoadingScreenControllTest : public StartupSceneTest {
protected:
    void SetUp() override {
        StartupSceneTest::SetUp();
        Register();
        // Registered after Register(), so that the regular scenes keep their build indexes; the
        // tests load the loading scene by the fixed number 1.
        tipsScene_ = vex::SceneManager::RegisterScene("TipsScene", BuildTipsScene);
    }
    // The plain pointer is good only while the loaded scene lasts. A test that steps past the
    // scene change has to put it in a Ref first.
    LoadingScreenControll* Load(int buildIndex) {
        vex::SceneManager::LoadSceneNow(buildIndex);
        return vex::FindObjectOfType<LoadingScreenControll>();
    }
    LoadingScreenControll* LoadWithTips(std::vector<std::string> tips) {
        // The list must be in place before Load, since the scene is built during that call.
        g_tips = std::move(tips);
        return Load(tipsScene_);
    }
    struct Change {
        float at;
        std::string text;
    };
    // Runs the loading scene to its end, noting each new tip and when it appeared.
    static std::vector<Change> TipChanges(LoadingScreenControll* loading) {
        Ref<LoadingScreenControll> ref = loading;
        std::vector<Change> changes;
        const float start = Elapsed();
        // Starting from an empty string keeps a still empty text from being noted as a tip, while
        // a tip already on screen is noted in the first frame.
        std::string last = "";
        // The limit of 600 frames ends the loop even if the scene never changes; callers check the
        // active scene to tell the two endings apart.
        for (int frame = 0; frame < 60 * 10 && ref; ++frame) {
            Step();
            // The step may have unloaded the scene, so the Ref is tested again before the text is
            // read.
            if (!ref) break;
            const std::string& now = ref->loadingText->text();
            if (now != last) changes.push_back({Elapsed() - start, now});
            last = now;
        }
        return changes;
    }

private:
    int tipsScene_ = -1;
};

TEST_F(LoadingScreenControllTest, TheBarHoldsAt90PercentUntilFiveSecondsThenShows100AndTheGameSceneFollows) {
    Ref<LoadingScreenControll> loading = Load(1);
    ASSERT_TRUE(loading);
    std::vector<std::string> percentages;
    float hundredAt = -1, changedAt = -1;
    // Compares with the bare clock, without a start time, so nothing may be stepped before the
    // load in this test.
    while (Elapsed() < 8.0f) {
        Step();
        if (!loading) {
            changedAt = Elapsed();
            break;
        }
        const std::string& text = loading->ratioText->text();
        // Only a text that differs from the last one is added, so the list holds the order of the
        // values. A fall back from 90% to 60% would appear as an extra entry and fail the
        // comparison below.
        if (percentages.empty() || percentages.back() != text) percentages.push_back(text);
        const float fill = loading->filledImage->fillAmount();
        if (text == "100%") {
            if (hundredAt < 0) hundredAt = Elapsed();
            EXPECT_FLOAT_EQ(fill, 1.0f);
        } else if (Elapsed() > 1.2f) {
            EXPECT_EQ(text, "90%") << "at " << Elapsed();
            EXPECT_FLOAT_EQ(fill, 0.9f);
        }
        // Checked in each frame: a load that exists may not be allowed to activate its scene
        // before the text reads 100%.
        EXPECT_TRUE(loading->asyncLoad == nullptr || !loading->asyncLoad->allowSceneActivation || text == "100%");
    }
    EXPECT_EQ(percentages, (std::vector<std::string>{"0%", "30%", "60%", "90%", "100%"}));
    EXPECT_GT(hundredAt, 5.0f);
    EXPECT_LT(hundredAt, 5.05f);
    EXPECT_EQ(ActiveScene(), "GameScene");
    // If 100% or the scene change never came, its time is still -1 and these bounds fail.
    EXPECT_GE(changedAt - hundredAt, 0.3f);
    EXPECT_GE(changedAt, 5.3f) << "the loading scene lasts at least 5.3 s";
}

TEST_F(LoadingScreenControllTest, TheHoldCountsGameTimeSinceTheSceneStarted) {
    // With three seconds gone first, a hold measured on the whole clock would end about 2.3 s
    // after the load and miss the 5.3 s bound.
    StepSeconds(3.0f);  // time spent before the loading scene does not count
    Ref<LoadingScreenControll> loading = Load(1);
    const float start = Elapsed();
    const float changed = StepUntilSceneChanges(8.0f);
    ASSERT_GT(changed, 0.0f);
    EXPECT_GE(changed - start, 5.3f);
    EXPECT_LT(changed - start, 5.45f);
}

TEST_F(LoadingScreenControllTest, TheSceneShowsTheTipsOfTheContentFolderTheFirstOneAtOnce) {
    LoadingScreenControll* loading = Load(1);
    ASSERT_NE(loading, nullptr);
    std::vector<std::string> authored = LoadLoadingTips();
    ASSERT_GE(authored.size(), 8u);
    ASSERT_LE(authored.size(), 12u);
    Step();
    // Sorted as a copy, because the check of the first tip below needs the component's own
    // shuffled order.
    std::vector<std::string> held = loading->loadingMessages;
    std::sort(held.begin(), held.end());
    std::sort(authored.begin(), authored.end());
    EXPECT_EQ(held, authored) << "every tip, each once";
    EXPECT_EQ(loading->loadingText->text(), loading->loadingMessages[0]);
    // The index already points at the next tip to show, while the timer holds the wait until then.
    EXPECT_EQ(loading->loadingMessageIndex, 1);
    EXPECT_GE(loading->textTimer, 2.0f);
    EXPECT_LE(loading->textTimer, 4.5f);
}

TEST_F(LoadingScreenControllTest, ASingleTipIsShownWhenTheRoutineBeginsAndNeverChanges) {
    LoadingScreenControll* loading = LoadWithTips({"Only tip"});
    const std::vector<Change> changes = TipChanges(loading);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].text, "Only tip");
    // A single tip comes up about a second in, unlike a longer list, whose first tip is there
    // after one step.
    EXPECT_NEAR(changes[0].at, 1.0f, 0.05f) << "the first frame of the loading routine";
    EXPECT_EQ(ActiveScene(), "GameScene") << "the run went to its end";
}

TEST_F(LoadingScreenControllTest, SeveralTipsAreShuffledAndChangeEveryTwoToFourAndAHalfSeconds) {
    const std::vector<std::string> authored{"T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7"};
    bool reordered = false;
    for (int run = 0; run < 4; ++run) {
        LoadingScreenControll* loading = LoadWithTips(authored);
        Step();
        // Copied now because the component is gone once TipChanges returns, and the order is
        // needed afterwards.
        std::vector<std::string> order = loading->loadingMessages;
        reordered = reordered || order != authored;
        std::vector<std::string> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, authored);

        const std::vector<Change> changes = TipChanges(loading);
        // With the first tip at 0 s, the longest waits put the second at 4.5 s, which makes two.
        // The shortest put changes at 2 and 4 s, which makes three; a fourth at 6 s would come
        // after the scene has ended.
        ASSERT_GE(changes.size(), 2u) << "5.3 s hold at least two tips";
        ASSERT_LE(changes.size(), 3u);
        EXPECT_EQ(changes[0].text, order[0]);
        for (size_t i = 1; i < changes.size(); ++i) {
            EXPECT_EQ(changes[i].text, order[i]) << "in the shuffled order";
            const float gap = changes[i].at - changes[i - 1].at;
            // The first tip was already showing when TipChanges began, so its noted time is
            // slightly late and the first gap comes out a little short; the 0.05 s margin absorbs
            // that.
            EXPECT_GE(gap, 2.0f - 0.05f);
            EXPECT_LE(gap, 4.5f + 0.05f);
        }
    }
    // An even shuffle of eight tips keeps their order once in 40320 times, so four such runs in a
    // row mean that no shuffling happens.
    EXPECT_TRUE(reordered) << "four shuffles of eight tips all kept the authored order";
}

TEST_F(LoadingScreenControllTest, NoTipsLeaveTheTipTextAlone) {
    LoadingScreenControll* loading = LoadWithTips({});
    // An empty list of changes means the text was never set to anything visible, and the scene
    // check shows that the routine still ran through without tips.
    EXPECT_TRUE(TipChanges(loading).empty());
    EXPECT_EQ(ActiveScene(), "GameScene");
}

}  // namespace
}  // namespace vexgame::test
