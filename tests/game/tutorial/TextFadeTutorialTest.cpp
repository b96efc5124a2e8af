// The tutorial's typewriter: two characters per wait on game time, the ten extra fade steps,
// the transparent rest of the line that keeps the layout still, no waits above normal speed,
// a paused game stopping the line, and a new line cancelling the old one's callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TextFadeTutorial.h"
#include "support/EngineFixture.h"

namespace vexgame::test {
namespace {

using vex::Time;

// Frames short enough that a wait ends within 2 ms of its due time (a wait starts on the
// frame the last one ended, so the lateness of a line's waits adds up).
constexpr float kDt = 0.002f;

class TextFadeTutorialTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        vex::GameObject* go = vex::GameObject::Create("Message");
        field = go->AddComponent<vex::Text>();
        field->SetColor({0.3f, 0.14f, 0.05f, 1.0f});
        writer = go->AddComponent<TextFadeTutorial>();
        writer->messageTextField = field;
        writer->charSpeed = 0.1f;
        Step(1, kDt);  // the writer starts and takes the field's colour
    }

    void Write(std::string line, bool fade) {
        writer->withFade = fade;
        writer->message = std::move(line);
        writer->Write([this] { ++finished; });
    }
    // Runs until `seconds` after the moment `mark` was taken.
    void RunTo(float seconds) {
        while (Time::unscaledTime() - mark < seconds - kDt / 2) Step(1, kDt);
    }
    void Mark() { mark = Time::unscaledTime(); }

    // Every run of the shown text: the characters and their alpha.
    std::vector<vex::RichRun> Runs() const {
        std::vector<vex::RichRun> runs;
        vex::RichText::Parse(field->text(), 36, false, true, runs);
        return runs;
    }
    // The shown text with its markup taken away (visible and hidden characters alike).
    std::string LaidOut() const {
        std::string s;
        for (const vex::RichRun& run : Runs()) s += run.text;
        return s;
    }

    vex::Text* field = nullptr;
    TextFadeTutorial* writer = nullptr;
    int finished = 0;
    float mark = 0;
};

TEST_F(TextFadeTutorialTest, WithoutFadingTwoCharactersAppearPerWait) {
    Mark();
    Write("abcde", false);
    struct Moment {
        float at;
        int written;
        std::string text;
        int finished;
    };
    const Moment moments[] = {
        {0.29f, 0, "", 0},
        {0.32f, 2, "ab<color=#FFFFFF00>cde</color>", 0},
        {0.39f, 2, "ab<color=#FFFFFF00>cde</color>", 0},
        {0.42f, 4, "abcd<color=#FFFFFF00>e</color>", 0},
        {0.49f, 4, "abcd<color=#FFFFFF00>e</color>", 0},
        {0.52f, 5, "abcde<color=#FFFFFF00></color>", 1},
        {2.0f, 5, "abcde<color=#FFFFFF00></color>", 1},
    };
    for (const Moment& m : moments) {
        RunTo(m.at);
        EXPECT_EQ(writer->activeCharIndex, m.written) << "at " << m.at << " s";
        EXPECT_EQ(field->text(), m.text) << "at " << m.at << " s";
        EXPECT_EQ(finished, m.finished) << "at " << m.at << " s";
    }
}

TEST_F(TextFadeTutorialTest, AnEmptyLineRunsTheTenFadeStepsThenCallsBack) {
    Mark();
    Write("", true);
    RunTo(1.18f);  // 0.2 s, then ten steps of 0.1 s
    EXPECT_EQ(finished, 0);
    RunTo(1.23f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(field->text(), "<color=#FFFFFF00></color>");
}

TEST_F(TextFadeTutorialTest, FadingCharactersGainATenthEachStepAndTheLayoutNeverChanges) {
    const std::string line = "Tap the spot";
    Mark();
    Write(line, true);
    std::vector<int> firstAlphas;  // the first character's alpha, step by step
    while (finished == 0 && Time::unscaledTime() - mark < 5.0f) {
        Step(1, kDt);
        if (field->text().empty()) continue;
        ASSERT_EQ(LaidOut(), line) << "the whole line is laid out at every moment";
        const std::vector<vex::RichRun> runs = Runs();
        const vex::RichRun& first = runs.front();
        const int alpha = static_cast<int>(first.ColorOr(field->color()).a * 255.0f + 0.5f);
        if (firstAlphas.empty() || firstAlphas.back() != alpha) firstAlphas.push_back(alpha);
    }
    ASSERT_EQ(finished, 1);
    // Every written character raises the fading ones by a tenth (two hexadecimal digits), so a
    // wait that brings two characters shows two tenths more; once opaque it stands bare.
    const std::vector<int> expected = {52, 104, 156, 208, 255};
    EXPECT_EQ(firstAlphas, expected);
    EXPECT_EQ(field->text().find("<color=#4D240D"), std::string::npos) << "no character is left fading";
    EXPECT_EQ(field->text(), line + "<color=#FFFFFF00></color>");
}

TEST_F(TextFadeTutorialTest, TaggedCharactersCarryTheFieldsColourWithTheirAlpha) {
    Mark();
    Write("ab", true);
    RunTo(0.32f);
    // Both characters come in the same wait; the first has been raised twice, the second once,
    // both in the field's ink.
    EXPECT_EQ(field->text(), "<color=#4D240D34>a</color><color=#4D240D1A>b</color><color=#FFFFFF00></color>");
    const std::vector<vex::RichRun> runs = Runs();
    ASSERT_FALSE(runs.empty());
    EXPECT_NEAR(runs.front().color.a, 52.0f / 255.0f, 1e-4f);
    EXPECT_NEAR(runs.front().color.r, 0.3f, 0.003f);
}

TEST_F(TextFadeTutorialTest, MarkupLikeAndAccentedCharactersSurviveTheirTags) {
    const std::string line = "a>b<c é!";
    Write(line, true);
    RunTo(4.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(writer->activeCharIndex, 8) << "characters, not bytes";
    EXPECT_EQ(field->text(), line + "<color=#FFFFFF00></color>");
}

TEST_F(TextFadeTutorialTest, AboveNormalSpeedTheWholeLineComesInOneFrame) {
    Time::SetTimeScale(2.0f);
    Mark();
    Write("Well done, defender!", true);
    RunTo(0.098f);  // 0.196 s of game time
    EXPECT_TRUE(field->text().empty());
    EXPECT_EQ(finished, 0);
    // The frame that ends the 0.2 s of game time writes everything and calls back.
    while (field->text().empty() && Time::unscaledTime() - mark < 0.2f) Step(1, kDt);
    EXPECT_LE(Time::unscaledTime() - mark, 0.104f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(writer->activeCharIndex, 20);
    EXPECT_EQ(LaidOut(), "Well done, defender!");
}

TEST_F(TextFadeTutorialTest, APausedGameStopsTheLineUntilItResumes) {
    Mark();
    Write("abcdefgh", false);
    RunTo(0.42f);
    ASSERT_EQ(writer->activeCharIndex, 4);
    Time::SetTimeScale(0.0f);
    RunTo(3.0f);
    EXPECT_EQ(writer->activeCharIndex, 4);
    EXPECT_EQ(finished, 0);
    Time::SetTimeScale(1.0f);
    Mark();
    RunTo(0.25f);
    EXPECT_EQ(writer->activeCharIndex, 8);
    EXPECT_EQ(finished, 1);
}

TEST_F(TextFadeTutorialTest, ANewLineStopsTheOldOneAndItsCallbackNeverComes) {
    int oldCallbacks = 0;
    writer->withFade = false;
    writer->message = "first line";
    writer->Write([&oldCallbacks] { ++oldCallbacks; });
    Mark();
    RunTo(0.45f);
    ASSERT_GT(writer->activeCharIndex, 0);
    Write("second", false);
    EXPECT_TRUE(field->text().empty()) << "the field is emptied at once";
    RunTo(3.0f);
    EXPECT_EQ(oldCallbacks, 0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(field->text(), "second<color=#FFFFFF00></color>");
}

TEST(TextFadeTutorialCodes, ColourCodesAreEightUpperCaseDigits) {
    struct Case {
        vex::Color color;
        std::string code;
    };
    const Case cases[] = {
        {{1, 1, 1, 0}, "FFFFFF00"},
        {{0, 0, 0, 0}, "00000000"},
        {{0.3f, 0.14f, 0.05f, 0.1f}, "4D240D1A"},
        {{1, 0.5f, 0, 1}, "FF8000FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextFadeTutorial::ColorCode(c.color), c.code);
        vex::Color back{};
        ASSERT_TRUE(TextFadeTutorial::ReadColorCode(c.code, back));
        EXPECT_EQ(TextFadeTutorial::ColorCode(back), c.code);
    }
    vex::Color unused{};
    EXPECT_FALSE(TextFadeTutorial::ReadColorCode("FFFFFF", unused));
    EXPECT_FALSE(TextFadeTutorial::ReadColorCode("FFFFFFZZ", unused));
}

}  // namespace
}  // namespace vexgame::test
