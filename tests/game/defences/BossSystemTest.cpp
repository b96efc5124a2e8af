// The boss system in the real game scene: boss level lengths, the real wave index, the
// prize and starting coins of a kill, and the prize panel with its unlock pages, its single
// payment and its return after a relaunch.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/EventSystem.h"
#include "game/currency/CurrencyController.h"
#include "game/defences/BossSystem.h"
#include "game/run/GameControllerTestFixture.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

// Drives the boss system through a loaded game scene, from the kill to the collected prize. LoadAt
// stores the wave, the number of kills and the pending prize before loading, because the scene
// starts from those records. Tests of the arithmetic then replace the lists on the live object and
// call it directly. Tests of the panel go on through OpenWithPack or a relaunch, press buttons by
// name and step time, since the white-out, the closing panel and the arming of the next wave each
// take a while.
class BossSystemTest : public GameControllerTest {
protected:
    static GameController* LoadAt(int waveIndex, int killedBosses, bool prizePending = false) {
        SetPlayedBefore();
        Prefs::SetInt(Constants::waveIndex, waveIndex);
        Prefs::SetInt(Constants::killedBossCount, killedBosses);
        Prefs::SetInt(Constants::bossKilled, prizePending ? 1 : 0);
        return LoadGame();
    }
    static BossSystem* Boss() { return GameController::instance->bossSystem.Get(); }
    // A name that is not found counts as not shown, just like an inactive object.
    static bool Shown(const char* name) {
        vex::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }
    static std::string TextOf(const char* name) {
        vex::GameObject* go = Find(name);
        vex::Text* text = go ? go->GetComponent<vex::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // `count` is the kill the pack belongs to and `objects` its number of pages. The star in the
    // title becomes a line break on the panel, and the last two strings are joined into one
    // sentence.
    static UnlockedPacks Pack(int count, int objects) {
        UnlockedPacks pack;
        pack.remaningBossCount = count;
        for (int i = 0; i < objects; ++i)
            pack.unlockedPacks.push_back({"PAGE*" + std::to_string(i), "ui_icon_tower_magic", "Part one " + std::to_string(i),
                                          " and two"});
        return pack;
    }
    // Loads with a prize pending for kill `killedBosses` whose pack is `pack`, and waits for
    // the white-out to fade and the panel to open.
    static BossSystem* OpenWithPack(int killedBosses, const std::vector<UnlockedPacks>& packs) {
        LoadAt(0, killedBosses, true);
        BossSystem* boss = Boss();
        boss->unlockedObjectsWithBoss = packs;
        boss->AwakeEvents();  // again, with the test's packs
        StepSeconds(1.5f);
        return boss;
    }
};

// Both numbers count from 0, so a level of 10 waves has its boss at waveIndex 9.
struct LevelCase {
    int boss;
    int waveIndex;
    bool isBoss;
};

TEST_F(BossSystemTest, BossWavesEndEachLevelAndLevelsBeyondTheListUseTheMode) {
    LoadAt(0, 0);
    BossSystem* boss = Boss();
    boss->bossLevels = {10, 15};
    boss->bossLevelMode = 20;
    // The list covers boss levels 0 and 1; from 2 on the length is 20, hence index 19. Index 9 on
    // level 1 is no boss wave, as each level is measured by its own length.
    const LevelCase cases[] = {{0, 9, true},  {0, 8, false},  {0, 10, false}, {1, 14, true}, {1, 9, false},
                               {2, 19, true}, {2, 14, false}, {6, 19, true},  {6, 29, false}};
    for (const LevelCase& c : cases) {
        boss->currentBossIndex = c.boss;
        EXPECT_EQ(boss->IsBossMode(c.waveIndex), c.isBoss) << "boss level " << c.boss << ", index " << c.waveIndex;
    }
    boss->currentBossIndex = 4;
    // The result is the level's length in waves, not a zero-based index: 20 here, while the boss
    // wave is at 19.
    EXPECT_EQ(boss->GetBossLevelIndex(), 20);
}

TEST_F(BossSystemTest, RealWaveIndexAddsEveryCompletedLevel) {
    GameController* game = LoadAt(4, 3);
    BossSystem* boss = Boss();
    boss->bossLevels = {10, 15};
    boss->bossLevelMode = 20;
    // Three levels are complete: one of 10, one of 15 and one of the mode's 20, plus 4 waves into
    // the current level, giving 49.
    EXPECT_EQ(boss->GetRealWaveIndex(), 10 + 15 + 20 + 4);
    boss->currentBossIndex = 0;
    EXPECT_EQ(boss->GetRealWaveIndex(), 4);
    game->waveIndex = 0;
    boss->currentBossIndex = 1;
    EXPECT_EQ(boss->GetRealWaveIndex(), 10);
}

TEST_F(BossSystemTest, KillBooksThePrizeAndTheNextLevelsCoinsFromTheLastGoldValueOnwards) {
    LoadAt(0, 0);
    BossSystem* boss = Boss();
    boss->initialCurrencies.goldValues = {100, 200, 300};
    // The count after the kill is the index into goldValues: kill 1 gives entry 1, 200, and kill 2
    // gives entry 2, 300. From kill 3 on the index would pass the end, so the last value is kept.
    const int expectedCoins[] = {200, 300, 300, 300, 300};
    for (int n = 1; n <= 5; ++n) {
        boss->OnBossKilled();
        EXPECT_EQ(boss->currentBossIndex, n);
        EXPECT_EQ(PrefInt(Constants::killedBossCount), n);
        EXPECT_EQ(PrefInt(Constants::bossKilled), 1);
        // The prize is read after the kill has raised the count, so the first boss is worth 50 and
        // not 0.
        EXPECT_EQ(boss->GetBossPrize(), 50 * n) << "boss number " << n;
        EXPECT_EQ(PrefInt(Constants::coinCount), expectedCoins[n - 1]) << "boss level " << n;
    }
}

TEST_F(BossSystemTest, ContentFileGivesStartingCoinsAndPacks) {
    LoadAt(0, 0);
    BossSystem* boss = Boss();
    ASSERT_FALSE(boss->initialCurrencies.goldValues.empty());
    EXPECT_EQ(boss->initialCurrencies.goldValues[1], 150);
    // Sprites are named by text in the content file, so a misspelt name would show up here.
    for (const UnlockedPacks& pack : boss->unlockedObjectsWithBoss)
        for (const UnlockedObjectPack& object : pack.unlockedPacks)
            EXPECT_TRUE(vex::Sprites::Has(object.unlockedObjectSprite)) << object.unlockedObjectSprite;
    EXPECT_FALSE(boss->LoadContent("content/NoSuchRecord"));
    EXPECT_EQ(boss->initialCurrencies.goldValues[1], 150) << "a missing record changes nothing";
}

TEST_F(BossSystemTest, PackOfTwoShowsTwoPagesAndClosesAfterTheSecondOkay) {
    // Kill 1 gets the pack with count 1, which has two pages; the one listed first has count 2 and
    // is not shown.
    BossSystem* boss = OpenWithPack(1, {Pack(2, 1), Pack(1, 2)});
    EXPECT_TRUE(boss->bossPanelOpen());
    EXPECT_TRUE(Shown("BossPrizePanel"));
    EXPECT_TRUE(Shown("PopUpMask"));
    EXPECT_EQ(TextOf("BossPrizeText"), "50");
    EXPECT_FALSE(Armed()) << "the panel arms the wave when it closes";

    ASSERT_TRUE(Press("CollectButton"));
    // The stored flag is cleared by the press itself, before the unlock pages have been read.
    EXPECT_EQ(PrefInt(Constants::bossKilled), 0);
    EXPECT_FALSE(Shown("CollectButton"));
    EXPECT_TRUE(Shown("OkayButton"));
    EXPECT_EQ(TextOf("TopDescription"), "PAGE\n0");
    EXPECT_EQ(TextOf("UnlockText"), "Part one 0 and two");
    EXPECT_FALSE(Shown("PrizeLine"));
    EXPECT_TRUE(Shown("UnlockedGlow"));
    EXPECT_FALSE(Shown("Skull"));
    StepSeconds(1.0f);

    ASSERT_TRUE(Press("OkayButton"));
    EXPECT_TRUE(boss->bossPanelOpen());
    EXPECT_EQ(TextOf("TopDescription"), "PAGE\n1");
    StepSeconds(1.0f);
    ASSERT_TRUE(Press("OkayButton"));
    EXPECT_FALSE(boss->bossPanelOpen());
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown("BossPrizePanel"));
    EXPECT_FALSE(Shown("PopUpMask"));
    EXPECT_FALSE(Armed());
    // Together with the half second above this is 1.1 seconds after the close, just past the
    // one-second delay.
    StepSeconds(0.6f);
    EXPECT_TRUE(ArmedAs(false)) << "the new level's first wave, a second after the close";
}

TEST_F(BossSystemTest, NoPackClosesAtOnceAndTheButtonPaysOnce) {
    // The single pack belongs to kill 1, so kill 3 has no pages and collecting closes the panel
    // directly.
    BossSystem* boss = OpenWithPack(3, {Pack(1, 2)});
    CurrencyController* wallet = CurrencyController::instance;
    ASSERT_NE(wallet, nullptr);
    const int before = wallet->targetGemCount;
    ASSERT_TRUE(Press("CollectButton"));
    EXPECT_FALSE(boss->bossPanelOpen());
    // The result of the press is ignored, because what counts is the total below: a second payment
    // would make it 300 instead of 150.
    Press("CollectButton");  // a late tap while the panel shrinks
    StepSeconds(0.1f);
    Press("CollectButton");
    StepSeconds(3.0f);
    EXPECT_EQ(wallet->targetGemCount, before + 150) << "boss number 3 pays 150 gems, once";
    EXPECT_TRUE(ArmedAs(false));
    ASSERT_TRUE(boss->okayButton);
    EXPECT_FALSE(boss->okayButton->gameObject()->activeSelf()) << "no page was shown";
}

TEST_F(BossSystemTest, QuittingBeforeCollectingShowsThePanelAgainAtTheNextLaunch) {
    LoadAt(0, 1, true);
    StepSeconds(1.5f);
    ASSERT_TRUE(Boss()->bossPanelOpen());
    GameController* relaunched = Relaunch(false, false);
    ASSERT_NE(relaunched, nullptr);
    EXPECT_FALSE(Boss()->bossPanelOpen()) << "the white-out fades first";
    StepSeconds(1.5f);
    EXPECT_TRUE(Boss()->bossPanelOpen());
    // Opening the panel leaves the flag set; had it been cleared there, quitting before collecting
    // would lose the prize.
    EXPECT_EQ(PrefInt(Constants::bossKilled), 1);
    // No wave is armed however long the panel stays open, since arming waits for the close.
    StepSeconds(2.0f);
    EXPECT_FALSE(Armed());
}

TEST_F(BossSystemTest, KillShakesWithInputOffThenWhitesOutBeforeTheReload) {
    GameController* game = LoadAt(9, 0);
    StepSeconds(1.1f);
    vex::EventSystem* input = Boss()->eventSystem.Get();
    vex::SpriteRenderer* flash = Boss()->bossDeathEffectSprite.Get();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(flash, nullptr);
    // The id is compared again after 2.4 seconds to prove the scene has not reloaded yet; after a
    // reload `flash` would point into the old scene.
    const int id = game->GetInstanceID();
    game->OnWaveCompleted(true);
    EXPECT_FALSE(input->enabled());
    StepSeconds(0.5f);
    EXPECT_FALSE(flash->gameObject()->activeSelf()) << "the shake comes first";
    StepSeconds(1.9f);
    ASSERT_EQ(GameController::instance->GetInstanceID(), id);
    EXPECT_TRUE(flash->gameObject()->activeSelf());
    EXPECT_GT(flash->transform()->localScale().x, 40.0f);
    EXPECT_FLOAT_EQ(flash->color().a, 1.0f) << "the screen is white";
}

}  // namespace
}  // namespace vexgame::test
