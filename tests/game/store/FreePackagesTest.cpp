// The free page in the real game scene over a trusted clock the test answers by hand: the
// countdown against the trusted time, readiness while the page is closed, the stored
// collection time, the daily gift's deck, prize and counts, the requests and their retries,
// and the stored times that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/services/AnalyticsJournal.h"
#include "engine/services/TimeService.h"
#include "engine/ui/Image.h"
#include "game/achievements/Achivement.h"
#include "game/achievements/AchivementController.h"
#include "game/currency/CurrencyController.h"
#include "game/run/GameControllerTestFixture.h"
#include "game/store/DailyGiftController.h"
#include "game/store/NotificationController.h"
#include "game/store/PackageTimeChecker.h"
#include "game/store/PackageTimer.h"
#include "game/store/StoreController.h"
#include "game/store/TimeChecker.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

// A trusted instant far from whatever the computer's clock says.
const std::int64_t kTrusted = *vex::ParseUtcIso("2031-03-14T09:26:53Z");
// A whole day in trusted seconds. An instant of kTrusted - (kDay - 10), for example, has ten
// seconds of its day left when the clock answers kTrusted.
constexpr int kDay = 86400;

// Drives the store as a player would and reads the results back. The helpers look their objects up
// afresh on each call and keep nothing, so they also work after a reload; a pointer a test took
// earlier has to be fetched again.
class FreePackagesTest : public GameControllerTest {
protected:
    void SetUp() override {
        GameControllerTest::SetUp();
        // Done before the test body and before any load, so a test that needs a new player can
        // still overwrite a preference, as the tutorial test does with firstTutorialCompleted.
        SetPlayedBefore();
    }
    // Null when no scene with a store is loaded. The helpers built on it do not check for that, so
    // LoadGame has to come first.
    static StoreController* Store() {
        vex::GameObject* go = Find("StoreController");
        return go ? go->GetComponent<StoreController>() : nullptr;
    }
    // Matches on the preference key that also holds the package's collection time, so one string
    // names both the package and its stored value. Empty references are skipped.
    static PackageTimeChecker* Package(const std::string& key) {
        for (const vex::Ref<PackageTimeChecker>& ref : Store()->timedPackages)
            if (ref && ref->packagePrefsKey == key) return ref.Get();
        return nullptr;
    }
    // A missing package or label yields a text that no countdown can equal, so the comparison
    // fails with a readable message instead of a crash.
    static std::string TextOf(PackageTimeChecker* p) { return p && p->timeText ? p->timeText->text() : "<none>"; }
    static TimeChecker* Clock() { return Find("TimeChecker")->GetComponent<TimeChecker>(); }
    static DailyGiftController* Daily() { return Store()->dailyGiftController.Get(); }
    // The live balance, not the stored preference. The tests compare the two to show that a
    // payment was saved as well as shown.
    static int Coins() { return CurrencyController::instance->targetCoinCount; }
    static int Gems() { return CurrencyController::instance->targetGemCount; }
    // Every package collected just now, so none is ready unless a test says so.
    static void AllCollectedAt(std::int64_t when) {
        // How far back `when` lies decides what is due: with kTrusted - kDay all three are ready
        // at kTrusted, with kTrusted none is.
        for (const char* key : {"DailyGift", "CoinPackage", "GemPackage"}) Prefs::SetString(key, vex::FormatUtcIso(when));
        // This package stores a number, not an instant, so `when` has no bearing on it.
        Prefs::SetFloat("TimerPackage", 900.0f);
    }
    // An ASSERT in a helper leaves only the helper, and the calling test runs on. After a failed
    // press here, the later failures in that test are consequences.
    static void OpenFreePage() {
        ASSERT_TRUE(Press("TabButton3"));
        // The store takes this long to slide open, and the inner tab is pressed only afterwards.
        // Tests that count seconds must add this time to their own.
        StepSeconds(0.8f);
        ASSERT_TRUE(Press("StoreTab2"));
        Step();
    }
    // Works on either side of the request: called before LoadGame the answer waits in the queue,
    // called later it completes the request under way. Several calls are used up in order, one per
    // request.
    void AnswerTrusted(std::int64_t at, long status = 200) {
        timeSource_->Answer(ManualTimeSource::BodyFor(at), status);
    }
    // The persistent game-data object with its reminder check, as the start-up scene makes it.
    static NotificationController* AddReminders() {
        // The tests call this before LoadGame. The object outlives scene loads, so the returned
        // pointer stays good across a reload.
        vex::GameObject* go = vex::GameObject::Create("GameDataController");
        vex::SceneManager::DontDestroyOnLoad(go);
        return go->AddComponent<NotificationController>();
    }
    // Gives -1 when there is no such achievement row, which keeps a missing row apart from a count
    // of zero.
    static int GiftsCounted() {
        for (const vex::Ref<Achivement>& row : AchivementController::instance->observers)
            if (row && row->ID == "GiftOpener") return static_cast<int>(row->value);
        return -1;
    }
};

TEST_F(FreePackagesTest, APackageTenSecondsShortOfItsDayCountsDownToFreeAndLightsTheBadges) {
    AllCollectedAt(kTrusted);
    // Replaces the time AllCollectedAt has just stored, so only the daily gift is close to ready
    // and the badge count can only come from it.
    Prefs::SetString("DailyGift", vex::FormatUtcIso(kTrusted - (kDay - 10)));
    LoadGame();
    OpenFreePage();
    // The load has sent its one request and nothing has answered it yet, so the package must show
    // that it has no connection.
    ASSERT_EQ(timeSource_->starts, 1);
    PackageTimeChecker* daily = Package("DailyGift");
    ASSERT_NE(daily, nullptr);
    EXPECT_TRUE(daily->noConnectionObject->activeSelf()) << "no trusted time yet";

    AnswerTrusted(kTrusted);
    Step();  // the answer is picked up
    EXPECT_FALSE(daily->noConnectionObject->activeSelf());
    Step();  // the package's first frame with the time
    // Ten seconds remained at the answer. The first frame has already used a fraction of one, and
    // the text drops fractions: 9.9 shows as 9.
    EXPECT_EQ(TextOf(daily), "00:00:09");
    EXPECT_FALSE(daily->collectButton->interactable());
    EXPECT_EQ(Store()->BadgeCount(), 0);

    // Under half a second is left now. The text already reads zero while the reward is still
    // locked, so a text of 00:00:00 does not mean ready.
    StepSeconds(9.5f);
    EXPECT_EQ(TextOf(daily), "00:00:00");
    EXPECT_FALSE(daily->rewardCanBeEarned);
    // Brings the total past ten seconds, where the text, the button, the package's badge and the
    // store's count must all change together.
    StepSeconds(0.6f);
    EXPECT_EQ(TextOf(daily), "FREE");
    EXPECT_TRUE(daily->collectButton->interactable());
    EXPECT_TRUE(Daily()->GetPackageState());
    EXPECT_TRUE(daily->notifyObject->activeSelf());
    EXPECT_EQ(Store()->BadgeCount(), 1);
    EXPECT_TRUE(Store()->notifyObjectInnerTab->activeSelf());
    EXPECT_TRUE(vex::Log::Contains("Timer Passive"));
}

TEST_F(FreePackagesTest, ACountdownThatEndsWhileTheStoreIsClosedCountsForTheBadgesAndShowsFreeWhenOpened) {
    AllCollectedAt(kTrusted);
    // The coin package waits four hours, 14400 s, so five seconds remain at kTrusted.
    Prefs::SetString("CoinPackage", vex::FormatUtcIso(kTrusted - (14400 - 5)));
    AnswerTrusted(kTrusted);
    LoadGame();
    // Three of the five seconds pass with the store closed. The package has the time but must not
    // report itself ready.
    StepSeconds(3.0f);
    PackageTimeChecker* coins = Package("CoinPackage");
    ASSERT_TRUE(coins->connected);
    EXPECT_FALSE(coins->GetPackageState());
    EXPECT_EQ(Store()->BadgeCount(), 0);
    // Now 6.5 s in total. The margin over five seconds leaves room for the store's recount, which
    // need not fall on the very second the wait ends.
    StepSeconds(3.5f);
    EXPECT_EQ(Store()->BadgeCount(), 1) << "the store recounts while it is closed";
    EXPECT_TRUE(Store()->notifyObject->activeSelf());
    OpenFreePage();
    Step();
    EXPECT_EQ(TextOf(coins), "FREE");
    EXPECT_TRUE(coins->collectButton->interactable());
}

TEST_F(FreePackagesTest, TheStoredTimeIsTheTrustedTimePlusTheCountedSecondsNeverTheComputersClock) {
    Prefs::SetInt(Constants::coinCount, 100);
    AllCollectedAt(kTrusted - kDay);  // every package is due
    AnswerTrusted(kTrusted);
    LoadGame();
    StepSeconds(5.5f);  // five and a half seconds of play
    OpenFreePage();     // and about 0.8 s more while the store slides open
    // Real seconds pass here while the time scale is zero. A count based on scaled time would miss
    // them and store kTrusted + 6.
    StepSeconds(30.0f); // half a minute looking at the store, the game standing still
    PackageTimeChecker* coins = Package("CoinPackage");
    ASSERT_TRUE(coins->rewardCanBeEarned);
    // Guards the point of the test: if the game were running, scaled and unscaled counting would
    // give the same result and prove nothing.
    ASSERT_EQ(vex::Time::timeScale(), 0.0f) << "the open store keeps the game paused";
    ASSERT_TRUE(Press("CollectCoinPackage"));
    // The trusted clock counts the time in the store too: 5.5 + 0.8 + 30 whole seconds.
    EXPECT_EQ(Prefs::GetString("CoinPackage"), vex::FormatUtcIso(kTrusted + 36));
    EXPECT_EQ(Coins(), 100 + 12) << "a coin package worth 0 pays the store's coin gift";
    EXPECT_EQ(Prefs::GetInt(Constants::coinCount), 112);
    EXPECT_FALSE(coins->collectButton->interactable());
    Step();
    // Four hours less the fraction of a second since the press, rounded down.
    EXPECT_EQ(TextOf(coins), "03:59:59");

    // The next run of the program gets the same trusted time: the package still waits its
    // period from the stored trusted instant, whatever the computer's clock says now.
    Relaunch(false, false);
    AnswerTrusted(kTrusted + 3600);
    StepSeconds(0.5f);
    OpenFreePage();
    Step();
    // The relaunch made a new scene, so the pointer taken before it is no longer usable.
    coins = Package("CoinPackage");
    EXPECT_FALSE(coins->rewardCanBeEarned);
    // 4 h from the stored instant, an hour of trusted time later: 3 h and 36 s, less the
    // half second before the store opened.
    const int left = coins->Dump()["remainingSeconds"].get<int>();
    // The stored instant is kTrusted + 36, so 36 + 14400 - 3600 = 10836 s remain at the answer.
    // The half second and the slide of 0.8 s take off up to 1.3 s, which gives 10834 once rounded
    // down.
    EXPECT_GE(left, 10834);
    EXPECT_LE(left, 10836);
    // The seconds are left out because the range above allows more than one value for them.
    EXPECT_EQ(TextOf(coins).substr(0, 6), "03:00:");
}

// The deck's order is random, so the test never expects a given entry. It works out from each
// payment which entry was dealt and then checks the round as a set.
TEST_F(FreePackagesTest, TheDeckDealsEachEntryOnceInShuffledOrderThenReshufflesAndPaysASecondLater) {
    Prefs::SetInt(Constants::waveIndex, 9);  // a store coin amount of 150
    Prefs::SetInt(Constants::coinCount, 10);
    Prefs::SetInt(Constants::gemCount, 10);
    AllCollectedAt(kTrusted);
    AddEventManager();
    LoadGame();
    DailyGiftController* daily = Daily();
    // The table of payments below is worked out from this amount: half a coin entry is 0.5 * 150 =
    // 75.
    ASSERT_EQ(Store()->GetDailyGiftCoinValue(), 150);
    // Each entry pays a different pair of coins and gems, so a payment names its entry. A
    // replacement list has to keep that property.
    daily->originalGiftList = {"1 Coin", "2 Gem", "0.5 Coin"};
    const std::map<std::string, std::pair<int, int>> pays = {{"1 Coin", {150, 0}}, {"2 Gem", {0, 2}}, {"0.5 Coin", {75, 0}}};

    std::vector<std::string> dealt;
    // Three openings use up the deck; the fourth shows that a new one is shuffled.
    for (int opening = 1; opening <= 4; ++opening) {
        SCOPED_TRACE(opening);
        const int coins = Coins(), gems = Gems();
        // Called directly, past the collect button, so no day has to pass between openings.
        daily->OpenSelectedGiftPackage();
        // Read before the prize is paid, because the entry leaves the stored deck at the opening
        // and not at the payment.
        const std::string left = Prefs::GetString("GiftList");
        EXPECT_EQ(Prefs::GetInt(Constants::dailyRewardDayIndex), opening);
        EXPECT_EQ(GiftsCounted(), opening);
        EXPECT_EQ(Coins(), coins) << "nothing is paid at the opening";
        EXPECT_EQ(Gems(), gems);
        // The prize comes one second after the opening: nothing at 0.9 s, paid by 1.1 s.
        StepSeconds(0.9f);
        EXPECT_EQ(Coins(), coins);
        StepSeconds(0.2f);
        const int paidCoins = Coins() - coins, paidGems = Gems() - gems;
        std::string which;
        for (const auto& [entry, pay] : pays)
            if (pay == std::make_pair(paidCoins, paidGems)) which = entry;
        // A prize that was not paid, or was paid twice, matches no entry and stops the test here.
        ASSERT_FALSE(which.empty()) << paidCoins << " coins, " << paidGems << " gems";
        dealt.push_back(which);
        EXPECT_EQ(Prefs::GetInt(Constants::coinCount), Coins()) << "the prize is stored";
        EXPECT_FALSE(Prefs::HasKey(DailyGiftController::kOwedPrizeKey));
        // The deck shrinks to 2, 1 and 0 entries. The fourth opening finds it empty, deals from a
        // fresh three and leaves 2.
        const size_t expectLeft = opening <= 3 ? 3 - opening : 2;
        // Entries are joined with '-', so there is one more entry than dashes: "1 Coin-2 Gem" has
        // one dash and two entries. An empty text has to be counted apart, or it would come out as
        // one.
        EXPECT_EQ(left.empty() ? 0u : static_cast<size_t>(std::count(left.begin(), left.end(), '-') + 1), expectLeft)
            << "\"" << left << "\"";
        // A plain text search is enough because none of the three entries is contained in another.
        EXPECT_EQ(left.find(which), std::string::npos) << "the dealt entry left the deck: \"" << left << "\"";
    }
    // The fourth deal belongs to the next round and necessarily repeats an entry, so it is left
    // out.
    const std::set<std::string> firstRound(dealt.begin(), dealt.begin() + 3);
    EXPECT_EQ(firstRound, (std::set<std::string>{"1 Coin", "2 Gem", "0.5 Coin"})) << "each entry once";
    const vex::ServiceRecord* event = AnalyticsRecord("DailyRewardCollected");
    ASSERT_NE(event, nullptr);
}

TEST_F(FreePackagesTest, OpeningTheDailyGiftRestartsItsDayAndStoresTheShortenedDeckAndTheOwedPrize) {
    Prefs::SetInt(Constants::coinCount, 0);
    AllCollectedAt(kTrusted);
    Prefs::SetString("DailyGift", vex::FormatUtcIso(kTrusted - 2 * kDay));
    // With a deck already stored there is no shuffle: the first entry is dealt, which makes the
    // prize and the remaining deck predictable.
    Prefs::SetString("GiftList", "3 Gem-1 Coin");
    AnswerTrusted(kTrusted);
    AddReminders();
    LoadGame();
    OpenFreePage();
    PackageTimeChecker* package = Package("DailyGift");
    ASSERT_TRUE(package->rewardCanBeEarned);
    Store()->CheckDailyPackageAnimationState(true);
    EXPECT_TRUE(Daily()->shakeFlag) << "a ready gift shakes while the store is open";
    EXPECT_EQ(Store()->BadgeCount(), 1);
    const int gems = Gems();

    ASSERT_TRUE(Press("DailyGiftCollect"));
    // Less than a whole second has been counted since the answer, so the stored instant is
    // kTrusted itself.
    EXPECT_EQ(Prefs::GetString("DailyGift"), vex::FormatUtcIso(kTrusted));
    EXPECT_EQ(Prefs::GetString("GiftList"), "1 Coin");
    // The debt is written at the opening, kind first and amount second, so a game that ends within
    // the next second still owes the prize. The next test pays such a debt.
    EXPECT_EQ(Prefs::GetString(DailyGiftController::kOwedPrizeKey), "Gem 3");
    EXPECT_EQ(Prefs::GetInt(Constants::dailyRewardDayIndex), 1);
    EXPECT_FALSE(Daily()->shakeFlag);
    EXPECT_FALSE(package->collectButton->interactable());
    EXPECT_EQ(Store()->BadgeCount(), 0);
    EXPECT_TRUE(Daily()->notifFlag);
    StepSeconds(1.1f);
    EXPECT_EQ(Gems(), gems + 3);
    EXPECT_EQ(Prefs::GetInt(Constants::gemCount), gems + 3);
    EXPECT_FALSE(Prefs::HasKey(DailyGiftController::kOwedPrizeKey));
    // 86400 s less the 1.1 s just passed, rounded down, is 86398 s.
    EXPECT_EQ(TextOf(package), "23:59:58");
    // Time for the opening animation to end; the spent box is expected only after it.
    StepSeconds(3.0f);
    EXPECT_EQ(Daily()->packageImage->sprite(), Daily()->packagePassiveImage) << "the spent box after the opening";
}

TEST_F(FreePackagesTest, APrizeOwedWhenTheGameEndedIsPaidWhenTheStoreStarts) {
    Prefs::SetInt(Constants::coinCount, 40);
    // The same form the opening writes. The clock gives no answer in this test, so the payment
    // does not depend on the trusted time.
    Prefs::SetString(DailyGiftController::kOwedPrizeKey, "Coin 75");
    LoadGame();
    EXPECT_EQ(Coins(), 115);
    EXPECT_EQ(Prefs::GetInt(Constants::coinCount), 115);
    EXPECT_FALSE(Prefs::HasKey(DailyGiftController::kOwedPrizeKey));
    // A debt that was not cleared would be paid again here and give 190.
    LoadGame();
    EXPECT_EQ(Coins(), 115) << "paid once";
}

TEST_F(FreePackagesTest, WithTheTutorialNotDoneNoRequestIsMadeUntilTheTutorialAsks) {
    Prefs::SetInt(Constants::firstTutorialCompleted, 0);
    LoadGame();
    // Longer than the ten seconds between retries, so neither a late first request nor a retry can
    // go unnoticed.
    StepSeconds(20.0f);
    EXPECT_EQ(timeSource_->starts, 0);
    Clock()->ConnectionCheck();
    EXPECT_EQ(timeSource_->starts, 1);
}

TEST_F(FreePackagesTest, EachFailureIsTriedAgainTenSecondsLaterThreeTimesARunAndTheRemindersOnce) {
    // One failure for the first request, three for its retries, one for the reload, and one to
    // spare.
    for (int i = 0; i < 6; ++i) timeSource_->Fail();
    NotificationController* reminders = AddReminders();
    LoadGame();
    Step();
    EXPECT_EQ(timeSource_->starts, 1);
    // Each round takes 10.2 s and so gains on the ten-second retries. The last check before a
    // retry falls at 29.9 s, just short of 30; a further round would check too late, at 40.1 s.
    for (int attempt = 2; attempt <= 4; ++attempt) {
        SCOPED_TRACE(attempt);
        StepSeconds(9.5f);
        EXPECT_EQ(timeSource_->starts, attempt - 1);
        StepSeconds(0.7f);
        EXPECT_EQ(timeSource_->starts, attempt);
    }
    EXPECT_TRUE(reminders->notificationFlag) << "the reminder check 10 s after the first request";
    StepSeconds(60.0f);
    EXPECT_EQ(timeSource_->starts, 4) << "no fourth retry";
    // Counts the retries alone, while the store's dump below counts all four requests.
    EXPECT_EQ(TimeChecker::requestCount, 3);
    EXPECT_TRUE(Package("CoinPackage")->noConnectionObject->activeSelf());
    EXPECT_FALSE(Package("CoinPackage")->collectButton->interactable());
    EXPECT_EQ(Store()->Dump()["timeRequests"], 4);
    EXPECT_TRUE(Store()->Dump()["trustedTime"].is_null());

    // A reload still asks once at set-up, and retries no more.
    LoadGame();
    // The retry count is static and outlives the scene, so the reload finds it used up. Thirty
    // seconds would otherwise have room for further attempts.
    StepSeconds(30.0f);
    EXPECT_EQ(timeSource_->starts, 5);
}

TEST_F(FreePackagesTest, AReloadAfterASuccessAsksOnceMoreAndSchedulesNoSecondReminderCheck) {
    AllCollectedAt(kTrusted);
    NotificationController* reminders = AddReminders();
    // One answer for each of the two loads, ten minutes apart so that they can be told apart at
    // the end.
    AnswerTrusted(kTrusted);
    AnswerTrusted(kTrusted + 600);
    LoadGame();
    // Past the tenth second, when the reminder check runs.
    StepSeconds(11.0f);
    EXPECT_TRUE(reminders->notificationFlag);
    EXPECT_TRUE(vex::Log::Contains("TIME : " + vex::FormatUtcIso(kTrusted)));
    // Cleared by hand so that a second check would show by setting it again.
    reminders->notificationFlag = false;
    LoadGame();
    StepSeconds(30.0f);
    EXPECT_EQ(timeSource_->starts, 2);
    EXPECT_FALSE(reminders->notificationFlag) << "the reminder check runs once a program run";
    // The second answer replaces the first. The dump gives the instant as answered, without the 30
    // s counted since.
    EXPECT_EQ(Store()->Dump()["trustedTime"], vex::FormatUtcIso(kTrusted + 600));
}

TEST_F(FreePackagesTest, AnHttpErrorsBodyIsReadAndAnUnreadableAnswerIsDroppedWithoutARetry) {
    AllCollectedAt(kTrusted);
    AnswerTrusted(kTrusted, 503);
    LoadGame();
    // One frame to pick up the answer and one for the packages to work with it.
    Step(2);
    EXPECT_TRUE(Package("GemPackage")->connected) << "a status error's body still tells the time";
    for (const char* key : {"DailyGift", "CoinPackage", "GemPackage"}) EXPECT_EQ(Package(key)->currentTime, kTrusted) << key;
    EXPECT_EQ(Clock()->dtData.utc_datetime, vex::FormatUtcIso(kTrusted));

    // Four ways to be unreadable: no JSON at all, a field of the wrong type, a text that is no
    // time, and JSON that is not an object.
    for (const char* body : {"not json", R"({"utc_datetime": 12})", R"({"utc_datetime": "yesterday"})", "[]"}) {
        SCOPED_TRACE(body);
        // Static, so it would carry over between bodies. From zero a retry is allowed, and its
        // absence then means something.
        TimeChecker::requestCount = 0;
        timeSource_->starts = 0;
        timeSource_->Answer(body);
        LoadGame();
        StepSeconds(30.0f);
        EXPECT_EQ(timeSource_->starts, 1) << "no retry";
        EXPECT_FALSE(Package("GemPackage")->connected);
        EXPECT_TRUE(Package("GemPackage")->noConnectionObject->activeSelf());
    }
}

TEST_F(FreePackagesTest, AnUnreadableStoredTimeCountsAsNeverCollectedAndIsLoggedOnce) {
    AllCollectedAt(kTrusted);
    // A real date, but not in the ISO form the stored times use.
    Prefs::SetString("GemPackage", "14/03/2031 09:26:53");
    AnswerTrusted(kTrusted);
    AnswerTrusted(kTrusted + 5);
    LoadGame();
    Step(2);
    PackageTimeChecker* gems = Package("GemPackage");
    EXPECT_TRUE(gems->rewardCanBeEarned);
    // The second answer makes the packages work with the stored times once more, which is when a
    // repeated log line would appear.
    Clock()->ConnectionCheck();
    Step(2);
    int lines = 0;
    for (const vex::LogLine& line : vex::Log::Recent())
        if (line.text.find("GemPackage") != std::string::npos && line.text.find("is not a time") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(Package("CoinPackage")->rewardCanBeEarned) << "the readable ones wait";
}

struct CountdownCase {
    std::int64_t seconds;
    const char* text;
};

// GoogleTest finds this by argument type to describe a failing case, so it has to stay in the
// namespace of CountdownCase.
void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.seconds << " s"; }

class CountdownText : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownText, WholeSecondsShowAsHoursMinutesAndSecondsWithHoursInFull) {
    EXPECT_EQ(PackageTimeChecker::FormatCountdown(GetParam().seconds), GetParam().text);
}

// 3661 s is one hour, one minute and one second. 359999 and 360000 stand on either side of the
// step to three hour digits, where a two-digit field would fail.
INSTANTIATE_TEST_SUITE_P(Seconds, CountdownText,
                         ::testing::Values(CountdownCase{0, "00:00:00"}, CountdownCase{9, "00:00:09"},
                                           CountdownCase{3661, "01:01:01"}, CountdownCase{86399, "23:59:59"},
                                           CountdownCase{359999, "99:59:59"}, CountdownCase{360000, "100:00:00"},
                                           CountdownCase{3600000 + 59, "1000:00:59"}),
                         [](const ::testing::TestParamInfo<CountdownCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so two cases cannot share a number of seconds.
                             return "s" + std::to_string(info.param.seconds);
                         });

TEST_F(FreePackagesTest, AWaitOfMoreThanNinetyNineHoursCountsDownInFull) {
    AllCollectedAt(kTrusted);
    LoadGame();
    PackageTimeChecker* gems = Package("GemPackage");
    // 1800000 s, set before any answer arrives so that the first countdown already uses it.
    gems->maxSeconds = 500 * 3600;
    OpenFreePage();
    AnswerTrusted(kTrusted + 10);
    Step(3);
    // Ten seconds after the collection 1799990 s remain, 499:59:50, and the frames since then take
    // off a fraction more.
    EXPECT_EQ(TextOf(gems), "499:59:49");
}

// `coinValue` is the store's coin amount that a coin entry multiplies; `amount` is in coins or
// gems according to `isCoin`.
struct GiftCase {
    const char* gift;
    int coinValue;
    bool isCoin;
    int amount;
};

void PrintTo(const GiftCase& c, std::ostream* os) { *os << "\"" << c.gift << "\" of " << c.coinValue; }

class GiftPrize : public ::testing::TestWithParam<GiftCase> {};

TEST_P(GiftPrize, ACoinEntryScalesTheStoresCoinAmountAndAGemEntryCountsGems) {
    const GiftCase& c = GetParam();
    const DailyGiftController::Prize prize = DailyGiftController::PrizeOf(c.gift, c.coinValue);
    EXPECT_EQ(prize.isCoin, c.isCoin);
    EXPECT_EQ(prize.amount, c.amount);
}

// 1.5 * 51 is 76.5 and must give 76. The gem entries ignore the coin amount, and the plural "Gems"
// is read like "Gem".
INSTANTIATE_TEST_SUITE_P(Entries, GiftPrize,
                         ::testing::Values(GiftCase{"1 Coin", 150, true, 150}, GiftCase{"0.5 Coin", 150, true, 75},
                                           GiftCase{"1.5 Coin", 51, true, 76}, GiftCase{"2 Gem", 150, false, 2},
                                           GiftCase{"10 Gems", 50, false, 10}),
                         [](const ::testing::TestParamInfo<GiftCase>& info) {
                             std::string name;
                             // Test names allow no dots or spaces: "0.5 Coin" of 150 becomes
                             // 0_5_Coin_of_150. The cast is needed because isalnum is undefined
                             // for negative values.
                             for (const char* c = info.param.gift; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name + "_of_" + std::to_string(info.param.coinValue);
                         });

}  // namespace
}  // namespace vexgame::test
