// Floating texts: pooled world-space numbers that rise and fade over a second.
#include "game/ui/TextIndicator.h"

#include <algorithm>
#include <set>

#include "engine/render/TextMesh.h"
#include "support/EngineFixture.h"

namespace {

using vexgame::TextIndicator;

// Fires damage numbers and level-up texts through the static calls and watches the text objects
// they show. Idle texts wait in allTexts, while damageTexts is the parent of idle and flying ones
// alike; a call takes the front entry, or makes a new text when none is idle, and the text returns
// to the front once it has faded. The tests tell the two states apart by alpha, since a finished
// text stays in the scene at alpha zero. Each text lives for one second, so waits a little longer
// than that empty the screen between steps.
class TextIndicatorTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        indicator = TextIndicator::Create(nullptr, 5);
        Step();
    }
    // Counts idle and flying texts together, so it shows how far the pool has grown rather than
    // how many are in use.
    int Children() const { return indicator->damageTexts->childCount(); }
    vex::TextMesh* TextAt(int i) const {
        return indicator->damageTexts->GetChild(i)->gameObject()->GetComponent<vex::TextMesh>();
    }
    // The texts now showing (alpha above zero).
    std::vector<vex::TextMesh*> Showing() const {
        std::vector<vex::TextMesh*> out;
        for (int i = 0; i < Children(); ++i)
            if (TextAt(i)->color().a > 0) out.push_back(TextAt(i));
        // The order is that of the children, not the order of firing or of height; callers that
        // care sort the result or search it by text.
        return out;
    }
    TextIndicator* indicator = nullptr;
};

TEST_F(TextIndicatorTest, HeavyFireGrowsThePoolOnceAndThenReusesIt) {
    ASSERT_EQ(indicator->allTexts.size(), 5u);
    // Twenty hits within one second: every text is still in flight when the next lands.
    for (int i = 0; i < 20; ++i) {
        if (i > 0) Step(2);  // 20 hits within 0.65 s
        TextIndicator::Damage(i + 1, {0, 0, 0}, true);
    }
    // Five texts came from the pool and fifteen were made on demand, because none had returned
    // yet.
    EXPECT_EQ(Children(), 20);
    EXPECT_EQ(Showing().size(), 20u);
    std::set<vex::TextMesh*> first;
    for (int i = 0; i < Children(); ++i) first.insert(TextAt(i));

    StepSeconds(1.2f);
    // The fifteen extra texts join the pool too; it does not shrink back to five.
    EXPECT_EQ(indicator->allTexts.size(), 20u);
    EXPECT_TRUE(Showing().empty());

    // The next burst makes nothing new: it shows the same objects again.
    for (int i = 0; i < 20; ++i) {
        if (i > 0) Step(2);
        TextIndicator::Damage(7, {1, 2, 0}, true);
    }
    EXPECT_EQ(Children(), 20);
    EXPECT_EQ(Showing().size(), 20u);
    // Compares the objects themselves: an equal count alone would not rule out texts destroyed and
    // made anew.
    for (vex::TextMesh* t : Showing()) EXPECT_TRUE(first.count(t));
}

TEST_F(TextIndicatorTest, EnemyHitsAreWhiteBarrierHitsRedAndLevelUpsWhite) {
    struct Case {
        const char* what;
        std::function<void()> raise;
        std::string text;
        vex::Color color;
    };
    const Case cases[] = {
        {"enemy", [] { TextIndicator::Damage(20, {1, 2, 0}, true); }, "20", vex::Color::White()},
        {"barrier", [] { TextIndicator::Damage(10, {1, 2, 0}, false); }, "10", TextIndicator::kBarrierColor},
        {"level up", [] { TextIndicator::LevelUp("Level Up", {1, 2, 0}); }, "Level Up", vex::Color::White()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.raise();
        auto showing = Showing();
        // Exactly one, because the wait at the end of each round outlasts the previous text.
        ASSERT_EQ(showing.size(), 1u);
        EXPECT_EQ(showing[0]->text(), c.text);
        // Read in the same frame as the call, while the text is still at full alpha; the colour
        // comparison would fail once fading began.
        EXPECT_EQ(showing[0]->color(), c.color);
        EXPECT_EQ(showing[0]->transform()->position(), vex::Vector3(1, 2, 0));
        StepSeconds(1.1f);
    }
    EXPECT_NE(TextIndicator::kBarrierColor.g, 1.0f);  // red really is red, not white
}

TEST_F(TextIndicatorTest, ATextRisesOneUnitWhileFadingOutOverASecondThenGoesBackFirst) {
    TextIndicator::Damage(12, {0.5f, -3, 0}, true);
    vex::TextMesh* text = Showing().at(0);
    // A text in flight is out of the pool: five idle ones less this one.
    EXPECT_EQ(indicator->allTexts.size(), 4u);

    // Its dark copy underneath says the same and fades with it.
    auto* shadow = text->transform()->GetChild(0)->gameObject()->GetComponent<vex::TextMesh>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->text(), "12");
    EXPECT_GT(shadow->color().a, 0.5f);
    EXPECT_LT(shadow->color().r, 0.2f);

    StepSeconds(0.5f);
    // Halfway through the second: alpha 1 - 0.5, and height -3 + 0.5 = -2.5, with x unchanged.
    EXPECT_NEAR(text->color().a, 0.5f, 0.03f);
    EXPECT_NEAR(text->transform()->position().y, -2.5f, 0.03f);
    EXPECT_NEAR(text->transform()->position().x, 0.5f, 1e-5f);

    StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(text->color().a, 0.0f);
    EXPECT_FLOAT_EQ(shadow->color().a, 0.0f);
    // After 1.05 s the rise has stopped at exactly one unit, -3 + 1 = -2.
    EXPECT_NEAR(text->transform()->position().y, -2.0f, 1e-4f);
    ASSERT_EQ(indicator->allTexts.size(), 5u);
    // Returned to the front, not the back, which is why the next call below shows this same
    // object.
    EXPECT_EQ(indicator->allTexts.front().Get(), text);

    // The most recently returned text is the next one shown, from the new place.
    TextIndicator::Damage(3, {4, 4, 0}, false);
    EXPECT_EQ(text->text(), "3");
    EXPECT_EQ(text->transform()->position(), vex::Vector3(4, 4, 0));
}

TEST_F(TextIndicatorTest, BlowsLandingTogetherStackTheirNumbersInsteadOfCoveringEachOther) {
    const float line = TextIndicator::kLineHeight;
    // Four blows on one enemy in one frame: one line each, up to three lines up; the fifth
    // has nowhere left and takes the top line again.
    for (int i = 0; i < 5; ++i) TextIndicator::Damage(10 + i, {1, 2, 0}, true);
    std::vector<float> ys;
    for (vex::TextMesh* t : Showing()) ys.push_back(t->transform()->position().y);
    // Sorted because the children's order says nothing about height.
    std::sort(ys.begin(), ys.end());
    ASSERT_EQ(ys.size(), 5u);
    const std::vector<float> expected{2, 2 + line, 2 + 2 * line, 2 + 3 * line, 2 + 3 * line};
    for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], expected[i], 1e-4f) << i;
    for (vex::TextMesh* t : Showing()) EXPECT_FLOAT_EQ(t->transform()->position().x, 1.0f);
    StepSeconds(1.2f);

    struct Case {
        const char* what;
        float waitBetween;
        vex::Vector3 second;
        float expectedY;  // of the second number, at its start
    };
    // A number is lifted only while another one is close in both directions. After 0.5 s the first
    // stands at 2.5, far enough up to leave 2.0 free; after 0.2 s it stands at 2.2, so the second
    // starts one line above that. In the last case 0.2 sideways still overlaps, and the start is
    // counted from the first number's 2.0, not from the blow's own 1.8.
    const Case cases[] = {
        {"a blow on a neighbour clear across", 0.0f, {1.0f + TextIndicator::kOverlapWidth, 2, 0}, 2.0f},
        {"the first number has risen out of the way", 0.5f, {1, 2, 0}, 2.0f},
        {"the first has not risen far enough yet: just above it", 0.2f, {1, 2, 0}, 2.2f + line},
        {"a blow a little lower: just above the first", 0.0f, {1.2f, 1.8f, 0}, 2.0f + line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextIndicator::Damage(5, {1, 2, 0}, true);
        if (c.waitBetween > 0) StepSeconds(c.waitBetween);
        const size_t before = Showing().size();
        TextIndicator::Damage(6, c.second, true);
        // One more than before also proves that the first number was still showing when the second
        // arrived.
        ASSERT_EQ(Showing().size(), before + 1);
        vex::TextMesh* second = nullptr;
        for (vex::TextMesh* t : Showing())
            if (t->text() == "6") second = t;
        ASSERT_NE(second, nullptr);
        EXPECT_NEAR(second->transform()->position().y, c.expectedY, 1e-3f);
        StepSeconds(1.2f);
    }
}

TEST_F(TextIndicatorTest, ADisabledIndicatorShowsNothing) {
    indicator->SetEnabled(false);
    TextIndicator::Damage(5, {}, true);
    EXPECT_TRUE(Showing().empty());
    // Enabling it again is enough; the pool needs no new setup.
    indicator->SetEnabled(true);
    TextIndicator::Damage(5, {}, true);
    EXPECT_EQ(Showing().size(), 1u);
}

TEST_F(TextIndicatorTest, AVanishedPoolEntryIsLoggedAndShowsNothing) {
    vex::DestroyImmediate(TextAt(0)->gameObject());
    TextIndicator::Damage(5, {}, true);
    // The count is 4 because the entry has already left the pool when it is found to be gone.
    EXPECT_TRUE(vex::Log::Contains("<color=red>TargetText null  AllTexts: 4 </color>"));
    EXPECT_TRUE(Showing().empty());
    // The dead entry is dropped for good and the four good ones stay, so the next call can show a
    // text again.
    EXPECT_EQ(indicator->allTexts.size(), 4u);
}

}  // namespace
