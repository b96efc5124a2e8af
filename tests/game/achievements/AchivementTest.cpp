// The rows and the controller: counting, thresholds, claims, the completed look, the badges
// and their pulse, the list order, and the saved record.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "game/analytics/EventManager.h"
#include "engine/time/Time.h"
#include "game/achievements/Observer.h"
#include "game/achievements/Subject.h"
#include "game/achievements/AchievementsFixture.h"

namespace vexgame::test {
namespace {

// Logs each notice as name, whole value and a mark, '+' for an increment and '=' for a plain
// value, so Notify(3, true) reaches "a" as "a:3+". The log is kept by pointer and must outlive the
// listener.
struct Listener : Observer {
    Listener(std::vector<std::string>& log, std::string name) : log(&log), name(std::move(name)) {}
    void OnNotify(float value, bool incremental) override {
        log->push_back(name + ":" + std::to_string(static_cast<int>(value)) + (incremental ? "+" : "="));
    }
    std::vector<std::string>* log;
    std::string name;
};

TEST(SubjectTest, NotifiesInOrderAndRemovesOnlyTheFirstOccurrence) {
    std::vector<std::string> log;
    Listener a(log, "a"), b(log, "b");
    Subject subject;
    subject.AddObserver(&a);
    subject.AddObserver(&b);
    // The same observer may be registered twice and is then told twice, at each of its places in
    // the order.
    subject.AddObserver(&a);
    subject.Notify(3, true);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3+", "b:3+", "a:3+"}));
    log.clear();
    subject.RemoveObserver(&a);
    subject.Notify(1, false);
    EXPECT_EQ(log, (std::vector<std::string>{"b:1=", "a:1="})) << "the first a went, the second stays";
    // Removing an observer that was never added changes nothing: b and the second a remain, hence
    // a count of 2.
    Listener stranger(log, "c");
    subject.RemoveObserver(&stranger);
    EXPECT_EQ(subject.Count(), 2u);
}

using AchivementRowTest = AchievementsTest;

// The temporary folder holds no record, so the controller starts a new one. The row of unknown
// kind is checked too: it must look like the others even though nothing will ever advance it.
TEST_F(AchivementRowTest, FirstLaunchShowsLevelZeroWithTheFirstThresholdAndNoBadge) {
    Build();
    EXPECT_TRUE(vex::Log::Contains("Create New AchivementDatas"));
    for (const AchievementRowContent& content : Rows()) {
        SCOPED_TRACE(content.ID);
        Achivement* row = Row(content.ID);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->achivementLevel, 0);
        EXPECT_EQ(row->value, 0.0f);
        EXPECT_FALSE(row->isReadyToCollect);
        // Works out the expected text as "Defeat * enemies" with 5 in place of the star. Every
        // description in Rows() needs a star, since replace throws when find returns npos.
        std::string description = content.description;
        description.replace(description.find('*'), 1, std::to_string(content.limits[0]));
        EXPECT_EQ(TextOf(row->descriptionText), description);
        EXPECT_EQ(TextOf(row->progressionText), "0%");
        EXPECT_EQ(row->progressionFilledImage->fillAmount(), 0.0f);
        EXPECT_EQ(TextOf(row->prizeText), std::to_string(content.prizes[0]));
        EXPECT_EQ(TextOf(row->titleText), content.titles[0]);
        EXPECT_EQ(LitStars(row), 0);
        EXPECT_FALSE(row->collectButton->interactable());
        EXPECT_EQ(ButtonImage(row)->sprite(), SpriteMap::instance->buttonPassiveSprite);
    }
    EXPECT_FALSE(BadgeShown());
    EXPECT_FALSE(CountBadgeShown());
    EXPECT_EQ(controller_->BadgeCount(), 0);
    EXPECT_FALSE(controller_->notifyAnimationIsActive);
}

// The fill is (value - previous threshold) / (threshold - previous threshold), held between 0 and
// 1. At level 1 a value of 7 gives (7 - 5) / (10 - 5) = 0.4, and a value of 4, below the previous
// threshold, gives 0 rather than a negative fill. The percentage is cut, not rounded: 4.99 of 5 is
// 0.998 and shows "99%".
TEST_F(AchivementRowTest, BarShowsTheWayFromThePreviousThresholdTruncated) {
    Build();
    Achivement* hunter = Row("Hunter");  // thresholds 5, 10, 20
    struct Case {
        int level;
        float value;
        float fill;
        const char* percent;
        bool ready;
    };
    const Case cases[] = {
        {0, 0, 0.0f, "0%", false},   {0, 3, 0.6f, "60%", false},  {0, 4.99f, 0.998f, "99%", false},
        {0, 5, 1.0f, "100%", true},  {1, 7, 0.4f, "40%", false},  {1, 4, 0.0f, "0%", false},
        {2, 13, 0.3f, "30%", false}, {2, 25, 1.0f, "100%", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " at " + std::to_string(c.value));
        // The fields are set by hand, past the controller, so the flag must be cleared too: the
        // case at value 5 leaves it true, and the next one expects false.
        hunter->isReadyToCollect = false;
        hunter->achivementLevel = c.level;
        hunter->value = c.value;
        // Works out the bar, the texts, the ready flag and the button again from the fields just
        // set.
        hunter->SetAchivementLimit();
        EXPECT_NEAR(hunter->progressionFilledImage->fillAmount(), c.fill, 1e-4f);
        EXPECT_EQ(TextOf(hunter->progressionText), c.percent);
        EXPECT_EQ(hunter->isReadyToCollect, c.ready);
        EXPECT_EQ(hunter->collectButton->interactable(), c.ready);
        EXPECT_EQ(ButtonImage(hunter)->sprite(),
                  c.ready ? SpriteMap::instance->buttonGreenSprite : SpriteMap::instance->buttonPassiveSprite);
        EXPECT_EQ(TextOf(hunter->descriptionText), "Defeat " + std::to_string(hunter->achivementLimits[c.level]) + " enemies");
    }
}

TEST_F(AchivementRowTest, ClaimCaptionIsRecolouredOnlyWhenTheButtonStateChanges) {
    Build();
    Achivement* hunter = Row("Hunter");
    const vex::Color passive = SpriteMap::instance->passiveTextColor;
    EXPECT_EQ(hunter->claimText->color(), passive);
    // Exactly the first threshold: reaching it is enough, it need not be passed.
    controller_->KillEnemy(5);
    EXPECT_TRUE(hunter->cachedButtonState);
    EXPECT_EQ(hunter->claimText->color(), vex::Color::White());
    // A colour set from outside stays while the state does not change.
    hunter->claimText->SetColor({0, 0, 1, 1});
    // The value is now 6 and still past 5, so the button state stays true and the caption is not
    // painted again. Painting on every count would wipe out the blue.
    controller_->KillEnemy(1);
    EXPECT_EQ(hunter->claimText->color(), (vex::Color{0, 0, 1, 1}));
    hunter->GetAchivementPrizeWithLevelUp();  // 6 of 10 at level 1: no longer ready
    EXPECT_FALSE(hunter->cachedButtonState);
    EXPECT_EQ(hunter->claimText->color(), passive);
}

TEST_F(AchivementRowTest, CountPassingTwoThresholdsPaysOneLevelPerClaim) {
    // Starts with 10 gems, so the balances below are 10 + 2 = 12 after the first claim and 12 + 4
    // = 16 after the second.
    Build({Rows()[0]}, 10);
    Achivement* hunter = Row("Hunter");
    // 12 passes both 5 and 10 in a single report, yet the level does not move until a claim is
    // made.
    controller_->KillEnemy(12);
    EXPECT_TRUE(hunter->isReadyToCollect);
    EXPECT_TRUE(BadgeShown());

    hunter->GetAchivementPrizeWithLevelUp();
    EXPECT_EQ(Gems(), 12) << "the first level's prize only";
    EXPECT_EQ(hunter->achivementLevel, 1);
    EXPECT_TRUE(hunter->isReadyToCollect) << "12 already passes the second threshold";
    EXPECT_TRUE(BadgeShown());
    EXPECT_EQ(TextOf(hunter->progressionText), "100%");
    EXPECT_EQ(TextOf(hunter->prizeText), "4");
    EXPECT_EQ(TextOf(hunter->titleText), "Slayer");
    // One star per claimed level, not per threshold passed: two are passed here but only one is
    // lit.
    EXPECT_EQ(LitStars(hunter), 1);
    EXPECT_TRUE(vex::Log::Contains("Collect (2) Gems"));

    hunter->GetAchivementPrizeWithLevelUp();
    EXPECT_EQ(Gems(), 16);
    EXPECT_EQ(hunter->achivementLevel, 2);
    EXPECT_FALSE(hunter->isReadyToCollect);
    EXPECT_EQ(TextOf(hunter->progressionText), "20%") << "12 of the way from 10 to 20";
    EXPECT_FALSE(BadgeShown());
    EXPECT_FALSE(CountBadgeShown());

    hunter->GetAchivementPrizeWithLevelUp();  // not ready: a stray press pays nothing
    EXPECT_EQ(Gems(), 16);
    EXPECT_EQ(hunter->achivementLevel, 2);
}

TEST_F(AchivementRowTest, ClaimFlashesSoundsBuzzesAndReportsTheClaim) {
    Build({Rows()[0]});
    Achivement* hunter = Row("Hunter");
    controller_->KillEnemy(5);
    // Build makes no EventManager, so the test adds one before the claim it wants reported.
    vex::GameObject* events = vex::GameObject::Create("EventManager");
    events->AddComponent<EventManager>();
    hunter->GetAchivementPrizeWithLevelUp();
    // Compares the whole list, so a second buzz, or one already played when the row became ready,
    // would fail as well.
    EXPECT_EQ(haptics_->played, std::vector<vex::Haptics::Kind>{vex::Haptics::Kind::LightImpact});
    // Looks the record up by name, so other records may stand around it without breaking the test.
    const auto claimed = std::find_if(analytics_->records.begin(), analytics_->records.end(),
                                      [](const vex::ServiceRecord& r) { return r.name == "AchievementClaimed"; });
    EXPECT_NE(claimed, analytics_->records.end());
}

TEST_F(AchivementRowTest, LastClaimCompletesTheRowForGood) {
    Build({Rows()[1]}, 0);
    Achivement* waves = Row("Waves");  // thresholds 3, 6; prizes 1, 3
    // 7 passes both thresholds, 3 and 6, so two claims in a row pay 1 + 3 = 4 gems and use up the
    // levels.
    controller_->WaveComplete(7);
    waves->GetAchivementPrizeWithLevelUp();
    waves->GetAchivementPrizeWithLevelUp();
    EXPECT_EQ(Gems(), 4);
    // A level equal to the number of thresholds means completed. There is no title at that index,
    // so the last one, "Captain", stays.
    EXPECT_EQ(waves->achivementLevel, 2);
    EXPECT_TRUE(waves->IsCompleted());
    EXPECT_FALSE(waves->isReadyToCollect);
    EXPECT_EQ(TextOf(waves->descriptionText), "Completed");
    EXPECT_EQ(TextOf(waves->progressionText), "100%");
    EXPECT_EQ(waves->progressionFilledImage->fillAmount(), 1.0f);
    EXPECT_EQ(TextOf(waves->titleText), "Captain");
    EXPECT_EQ(Lit(waves, 0) && Lit(waves, 1), true);
    EXPECT_FALSE(waves->collectButton->interactable());
    EXPECT_EQ(ButtonImage(waves)->sprite(), SpriteMap::instance->maxSprite);
    EXPECT_FALSE(waves->prizeText->gameObject()->activeSelf()) << "nothing left to win";
    vex::Transform* button = waves->collectButton->transform();
    ASSERT_GT(button->childCount(), 0);
    for (int i = 0; i < button->childCount(); ++i) EXPECT_FALSE(button->GetChild(i)->gameObject()->activeSelf());
    // The completed frame is added under the row's child at index 1, so the order of a row's
    // children matters to this look.
    vex::Transform* holder = waves->transform()->GetChild(1);
    ASSERT_EQ(holder->childCount(), 1) << "one yellow frame under the row's second child";
    EXPECT_EQ(holder->GetChild(0)->localPosition(), (vex::Vector3{0, 0, 0}));
    // This is the only wave row built, so an empty subject shows that the row unsubscribed itself
    // on its last claim.
    EXPECT_EQ(controller_->waveCompleteSubject.Count(), 0u);

    controller_->WaveComplete(5);
    EXPECT_EQ(waves->value, 7.0f) << "a completed row no longer counts";
    // A direct refresh of a completed row, as happens whenever it is drawn again; it must not
    // stack a second frame on the first.
    waves->SetAchivementLimit();
    EXPECT_EQ(holder->childCount(), 1) << "the frame is not added twice";
    EXPECT_FALSE(BadgeShown());
}

// The two badges exclude each other: the plain one for exactly one ready row, the counting one for
// two or more, neither for none.
TEST_F(AchivementRowTest, TwoReadyRowsShowTheCountThenThePlainBadgeThenNone) {
    Build({Rows()[0], Rows()[1]});
    controller_->KillEnemy(5);
    EXPECT_TRUE(BadgeShown());
    EXPECT_FALSE(CountBadgeShown());
    EXPECT_EQ(controller_->BadgeCount(), 1);
    controller_->WaveComplete(3);
    EXPECT_FALSE(BadgeShown());
    EXPECT_TRUE(CountBadgeShown());
    EXPECT_EQ(CountBadgeText(), "2");
    EXPECT_EQ(controller_->BadgeCount(), 2);
    EXPECT_TRUE(controller_->notifyAnimationIsActive);

    Step(2);  // the pulse starts at once: the countdown stood at 0
    vex::Transform* counting = controller_->notifyObjectWithCount->transform();
    EXPECT_TRUE(vex::Tweens::IsTweening(counting));
    // The countdown has left 0 and now holds the wait until the next pulse, checked as a range and
    // not as one fixed number.
    EXPECT_GE(controller_->notifyIconTimePeriod, 4.9f);
    EXPECT_LE(controller_->notifyIconTimePeriod, 10.0f);

    // At level 1 the threshold is 10 and Hunter has 5, so the claim leaves Waves as the only ready
    // row and the plain badge returns.
    Row("Hunter")->GetAchivementPrizeWithLevelUp();
    EXPECT_TRUE(BadgeShown());
    EXPECT_FALSE(CountBadgeShown());
    Row("Waves")->GetAchivementPrizeWithLevelUp();
    EXPECT_FALSE(BadgeShown());
    EXPECT_FALSE(CountBadgeShown());
    EXPECT_FALSE(controller_->notifyAnimationIsActive);
    // Back at 0, so the next row to become ready pulses without a wait. The running pulse is
    // stopped and the scale put back as well; otherwise a badge hidden in mid-pulse would come
    // back enlarged.
    EXPECT_EQ(controller_->notifyIconTimePeriod, 0.0f);
    EXPECT_FALSE(vex::Tweens::IsTweening(counting));
    EXPECT_EQ(counting->localScale(), (vex::Vector3{1, 1, 1}));
}

TEST_F(AchivementRowTest, BadgePulseRunsOnUnscaledTimeAndEndsAtItsStartScale) {
    Build({Rows()[0]});
    controller_->KillEnemy(5);
    Step(3);
    vex::Transform* badge = controller_->notifyObject->transform();
    ASSERT_TRUE(vex::Tweens::IsTweening(badge));
    // Kept to compare after the pause, and later to know how long to wait for the next pulse.
    const float period = controller_->notifyIconTimePeriod;
    vex::Time::SetTimeScale(0.0f);  // a panel paused the game: the pulse still plays
    // Early in the pulse the badge must be visibly larger. With the 0.45 seconds below, half a
    // second passes in all, by which time the pulse must be over.
    StepSeconds(0.05f);
    EXPECT_GT(badge->localScale().x, 1.05f);
    StepSeconds(0.45f);
    EXPECT_FALSE(vex::Tweens::IsTweening(badge));
    EXPECT_NEAR(badge->localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(controller_->notifyIconTimePeriod, period) << "the countdown runs in fixed steps of game time";
    vex::Time::SetTimeScale(1.0f);
    // The extra 0.1 seconds carries the clock just past the end of the countdown, early enough to
    // catch the new pulse while it still runs.
    StepSeconds(period + 0.1f);
    EXPECT_TRUE(vex::Tweens::IsTweening(badge)) << "the next pulse when the countdown ends";
}

TEST_F(AchivementRowTest, RowReadyWhilePanelClosedMovesToTheTopButNotWhileOpen) {
    Build({Rows()[0], Rows()[1], Rows()[2]});
    ASSERT_EQ(list_->GetChild(0)->gameObject()->GetComponent<Achivement>()->ID, "Hunter");
    // 10 gems reach the first threshold. Gems goes from index 2 to 0 and the rows above it each
    // move down by one, keeping their order: Gems, Hunter, Waves.
    controller_->CollectGem(10);
    EXPECT_EQ(list_->GetChild(0)->gameObject()->GetComponent<Achivement>()->ID, "Gems");
    EXPECT_EQ(list_->GetChild(1)->gameObject()->GetComponent<Achivement>()->ID, "Hunter");

    panel_->SetActive(true);
    // The layout needs a frame with the panel open before the rows' positions and the list's
    // height can be read.
    Step();
    const float top = Row("Gems")->GetComponent<vex::RectTransform>()->anchoredPosition().y;
    EXPECT_GT(top, Row("Hunter")->GetComponent<vex::RectTransform>()->anchoredPosition().y) << "the list follows the order";
    const AchivementList* layout = list_->gameObject()->GetComponent<AchivementList>();
    // Three rows have two gaps between them, with padding at both ends, hence 2, 3 and 2 as the
    // factors.
    EXPECT_FLOAT_EQ(list_->gameObject()->GetComponent<vex::RectTransform>()->sizeDelta().y,
                    2 * layout->padding + 3 * layout->rowHeight + 2 * layout->spacing)
        << "the scroll view's list is as tall as its rows";
    // Waves is last when it becomes ready, so a move to the top would show as index 0 instead of
    // 2.
    controller_->WaveComplete(3);
    EXPECT_TRUE(Row("Waves")->isReadyToCollect);
    EXPECT_EQ(Row("Waves")->transform()->GetSiblingIndex(), 2) << "an open panel keeps its order";
}

TEST_F(AchivementRowTest, ReportsReachTheRowsOfTheirKindOnly) {
    Build();
    // Four different power-ups feed the one UsePowerUp kind, and 1 + 1 + 1 + 1 reaches its first
    // threshold of 4.
    controller_->UseMeteorPowerUp(1);
    controller_->UseArrowRainPowerUp(1);
    controller_->UseLightningPowerUp(1);
    controller_->UseTowerBoostPowerUp(1);
    EXPECT_EQ(Row("Powers")->value, 4.0f) << "one for each use of any power-up";
    EXPECT_TRUE(Row("Powers")->isReadyToCollect);
    controller_->KillTheBoss(1);
    controller_->BuyTower(1);
    controller_->SellTower(1);
    controller_->UpgradeTower(1);
    controller_->UpgradePowerUp(1);
    // Spending gems and, further down, collecting coins are the opposites of what the Gems and
    // Spender rows count, so a mix-up of the kinds would show as a value other than 0.
    controller_->SpendGem(3);
    controller_->WatchRewardAd(1);
    controller_->UseGemExchange(1);
    controller_->GetDailyGift(1);
    controller_->CollectCoin(40);
    EXPECT_EQ(Row("Hunter")->value, 0.0f);
    EXPECT_EQ(Row("Waves")->value, 0.0f);
    EXPECT_EQ(Row("Gems")->value, 0.0f);
    EXPECT_EQ(Row("Spender")->value, 0.0f);
    EXPECT_EQ(Row("Odd")->value, 0.0f) << "a row of an unknown kind is never told";
}

TEST_F(AchivementRowTest, WalletChangesCountAsCollectingAndSpending) {
    Build({Rows()[2], Rows()[4], Rows()[0]}, 0);
    // The wallet itself reports the purchase; the test never calls the controller for it. 60 coins
    // pass the first threshold of 50.
    ASSERT_TRUE(wallet_->TryToBuy(60));
    EXPECT_EQ(Row("Spender")->value, 60.0f);
    EXPECT_TRUE(Row("Spender")->isReadyToCollect);
    wallet_->AddGem(4);
    EXPECT_EQ(Row("Gems")->value, 4.0f);
    controller_->KillEnemy(5);
    // The prize goes through the wallet like any other gem, so claiming one row can advance
    // another: 4 + 2 = 6 here, and 6 + 2 = 8 after Spender's claim.
    Row("Hunter")->GetAchivementPrizeWithLevelUp();
    EXPECT_EQ(Row("Gems")->value, 6.0f) << "the claim's 2 gems count as collected";
    Row("Spender")->GetAchivementPrizeWithLevelUp();
    EXPECT_EQ(Row("Gems")->value, 8.0f);
    // A negative amount takes gems out, so it must neither raise nor lower the collected total.
    wallet_->AddGem(-3);
    EXPECT_EQ(Row("Gems")->value, 8.0f) << "spending gems is not collecting";
}

using AchivementRecordTest = AchievementsTest;

TEST_F(AchivementRecordTest, SaveWritesOnlyRowsWithProgressInCompactFormAndOrder) {
    Build();
    // Waves is reported before Hunter, yet Hunter comes first in the file: the record follows the
    // table and not the order of the reports.
    controller_->WaveComplete(2);
    controller_->KillEnemy(5);
    Row("Hunter")->GetAchivementPrizeWithLevelUp();
    // The claim has already written the record, so the file is removed to make sure that what is
    // read below comes from this save.
    std::remove(RecordPath().c_str());
    controller_->SaveAchivementDatas();
    // Gems appears with 2 though no test line collected any: that is Hunter's prize. Powers,
    // Spender and Odd are still at zero and are left out.
    EXPECT_EQ(ReadRecord(),
              R"({"achivementDatas":[{"ID":"Hunter","achivementValue":5,"achivementLevel":1},)"
              R"({"ID":"Waves","achivementValue":2,"achivementLevel":0},{"ID":"Gems","achivementValue":2,"achivementLevel":0}]})");
    EXPECT_TRUE(vex::Log::Contains("Save AchivementDatas to Local"));
}

TEST_F(AchivementRecordTest, SavingWithEveryRowAtZeroWritesNothingAndKeepsAnEarlierFile) {
    Build();
    controller_->SaveAchivementDatas();
    EXPECT_FALSE(RecordExists());
    EXPECT_FALSE(vex::Log::Contains("Save AchivementDatas to Local"));

    // Takes down the first scene so that Build can set up a second one in the same test.
    vextest::ResetEngine();
    // No row has the ID "Gone", so after loading every row is still at zero and the save has
    // nothing to write.
    const std::string earlier = R"({"achivementDatas":[{"ID":"Gone","achivementValue":3,"achivementLevel":0}]})";
    WriteRecord(earlier);
    Build();
    controller_->SaveAchivementDatas();
    EXPECT_EQ(ReadRecord(), earlier) << "nothing to save: the earlier file stays";
}

TEST_F(AchivementRecordTest, LoadingRestoresRowsClampsAndDropsUnknownEntries) {
    // Written before Build, because the controller reads the record during the first frame. Each
    // entry tests one rule: an ID without a row, a normal entry, values out of range on both
    // sides, and a second entry for the same ID.
    WriteRecord(R"({"achivementDatas":[)"
                R"({"ID":"Gone","achivementValue":9,"achivementLevel":1},)"
                R"({"ID":"Hunter","achivementValue":12,"achivementLevel":1},)"
                R"({"ID":"Waves","achivementValue":-4,"achivementLevel":9},)"
                R"({"ID":"Hunter","achivementValue":99,"achivementLevel":0}]})");
    Build();
    EXPECT_TRUE(vex::Log::Contains("Read AchivementDatas from Local"));
    Achivement* hunter = Row("Hunter");
    EXPECT_EQ(hunter->value, 12.0f) << "the first entry with the row's ID";
    EXPECT_EQ(hunter->achivementLevel, 1);
    // Readiness is not in the file; it is worked out on loading, here from 12 against the level 1
    // threshold of 10.
    EXPECT_TRUE(hunter->isReadyToCollect);
    EXPECT_EQ(LitStars(hunter), 1);
    EXPECT_EQ(TextOf(hunter->titleText), "Slayer");
    Achivement* waves = Row("Waves");
    // -4 is raised to 0, and level 9 is cut to 2, the number of Waves' thresholds, which is the
    // completed level.
    EXPECT_EQ(waves->value, 0.0f);
    EXPECT_EQ(waves->achivementLevel, 2) << "a level past the last reads as completed";
    EXPECT_EQ(TextOf(waves->descriptionText), "Completed");
    EXPECT_EQ(waves->transform()->GetChild(1)->childCount(), 1);
    EXPECT_TRUE(BadgeShown()) << "the restored ready row lights the badge";

    controller_->SaveAchivementDatas();
    // Waves is written although its value is 0, because a raised level alone counts as progress.
    EXPECT_EQ(ReadRecord(), R"({"achivementDatas":[{"ID":"Hunter","achivementValue":12,"achivementLevel":1},)"
                            R"({"ID":"Waves","achivementValue":0,"achivementLevel":2}]})")
        << "the unknown entry is dropped";
}

TEST_F(AchivementRecordTest, RecordsOfTheWrongShapeStartFromZero) {
    // In turn: text that is not JSON, an object where the list should be, a string where a number
    // should be, and a list at the top. The third shows that one bad field discards the entry
    // whole, as its valid level 1 is not kept either.
    const char* bad[] = {
        "not json at all",
        R"({"achivementDatas":{"ID":"Hunter"}})",
        R"({"achivementDatas":[{"ID":"Hunter","achivementValue":"many","achivementLevel":1}]})",
        R"([1,2,3])",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Each text needs a scene of its own, since the record is read only when a new controller
        // sets up.
        vextest::ResetEngine();
        WriteRecord(text);
        Build();
        EXPECT_TRUE(vex::Log::Contains("Create New AchivementDatas"));
        EXPECT_EQ(Row("Hunter")->value, 0.0f);
        EXPECT_EQ(Row("Hunter")->achivementLevel, 0);
    }
}

TEST_F(AchivementRecordTest, ClaimStoresTheRaisedLevelAndItsGemsTogether) {
    Build({Rows()[0]}, 0);
    controller_->KillEnemy(5);
    // A starting value no read could give: if the callback never ran, the check below would see
    // "unread" and fail instead of passing on an empty string.
    std::string storedWhenPaid = "unread";
    vex::Connection paid = CurrencyController::GemOperation.Connect([&] { storedWhenPaid = ReadRecord(); });
    Row("Hunter")->GetAchivementPrizeWithLevelUp();
    // The signal is static and outlives this test, while the callback refers to a local string, so
    // it must be disconnected before that string goes.
    paid.Disconnect();
    // The balance moves inside the claim's transaction: the record file is written only once
    // the gems and the record's journal are committed together, never ahead of the payment.
    EXPECT_EQ(storedWhenPaid, "") << "the record reached its file before the claim was committed";
    // Asks the preferences, not the wallet, since the point is that the stored balance and the
    // stored level agree.
    EXPECT_EQ(vex::Prefs::GetInt(Constants::gemCount), 2);
    EXPECT_EQ(ReadRecord(), R"({"achivementDatas":[{"ID":"Hunter","achivementValue":5,"achivementLevel":1}]})");
    EXPECT_TRUE(vex::Prefs::KeysWithPrefix("Journal.").empty()) << "the claim's journal entry was left behind";
}

TEST_F(AchivementRecordTest, PauseAndQuitSaveAndAResumeDoesNot) {
    Build();
    controller_->KillEnemy(3);
    // The argument is whether the app is being paused, so false means a resume.
    vex::App::Get().Pause(false);
    EXPECT_FALSE(RecordExists()) << "a resume saves nothing";
    vex::App::Get().Pause(true);
    EXPECT_EQ(ReadRecord(), R"({"achivementDatas":[{"ID":"Hunter","achivementValue":3,"achivementLevel":0}]})");
    // 3 + 4 = 7 passes the threshold of 5, but the level in the file stays 0 because nothing was
    // claimed. The quit replaces what the pause had saved.
    controller_->KillEnemy(4);
    vex::App::Get().Quit();
    EXPECT_EQ(ReadRecord(), R"({"achivementDatas":[{"ID":"Hunter","achivementValue":7,"achivementLevel":0}]})");
}

TEST_F(AchivementRecordTest, DumpListsTheRowsInOrderWithTheBadgeCount) {
    Build({Rows()[0], Rows()[1]});
    controller_->KillEnemy(6);
    controller_->WaveComplete(7);
    Row("Waves")->GetAchivementPrizeWithLevelUp();
    Row("Waves")->GetAchivementPrizeWithLevelUp();
    const nlohmann::ordered_json rows = controller_->DumpRows();
    // Compared as text, so the order of the keys counts too; ordered_json keeps them as they were
    // inserted. Completed Waves has no next threshold and shows its last one, 6.
    EXPECT_EQ(rows.dump(),
              R"([{"ID":"Hunter","type":"KillEnemy","level":0,"value":6,"limit":5,"ready":true,"completed":false},)"
              R"({"ID":"Waves","type":"WaveComplete","level":2,"value":7,"limit":6,"ready":false,"completed":true}])");
    // Only Hunter is waiting to be claimed; a completed row does not count, even with its value
    // past its limit.
    EXPECT_EQ(controller_->BadgeCount(), 1);
}

}  // namespace
}  // namespace vexgame::test
