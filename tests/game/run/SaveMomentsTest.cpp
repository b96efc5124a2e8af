// What the disk does at the moments the game stores its progress, in the real game scene,
// counted in preference commits (each one sync of the disk): a wave's end and a boss kill are
// one commit each, a pause or a quit stores everything its components save as one commit
// (the record files following it), a pause with nothing new writes nothing, and a quit leaves
// the preferences settled, with no record waiting in its journal key.
#include "engine/io/PrefRows.h"
#include "game/run/GameControllerTestFixture.h"

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/app/App.h"
#include "game/currency/CurrencyController.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

class SaveMomentsTest : public GameControllerTest {
public:
    // The preference rows as another connection sees them now: what a crash leaves.
    std::map<std::string, std::string> OnDisk() const { return vex::test::PrefRowsOnDisk(dir_.path()); }
    std::string Stored(const std::string& key) const {
        auto rows = OnDisk();
        auto it = rows.find(key);
        return it == rows.end() ? "<absent>" : it->second;
    }
    int JournalRows() const {
        int n = 0;
        for (const auto& [key, value] : OnDisk()) n += key.rfind("Journal.", 0) == 0;
        return n;
    }
    ino_t Inode(const std::string& name) const {
        struct stat info {};
        return ::stat((dir_ / name).c_str(), &info) == 0 ? info.st_ino : 0;
    }
    // A run at wave `waveIndex` of boss level 1 with its wave armed and coins picked up that
    // wait for their moment.
    GameController* PlayingWithCoinsWaiting(int waveIndex) {
        SetPlayedBefore();
        Prefs::SetInt(Constants::waveIndex, waveIndex);
        Prefs::SetInt(Constants::lastReachedWave, waveIndex);
        Prefs::SetInt(Constants::coinCount, 100);
        GameController* game = LoadGame();
        StepSeconds(1.1f);  // the wave is armed
        CurrencyController::instance->AddPickedUpCoin(7);
        EXPECT_EQ(Stored(std::string(Constants::coinCount)), "100") << "the coins wait";
        return game;
    }
};

// The run at `waveIndex` completes its wave (the boss wave with `boss`): one commit takes the
// waiting coins and the wave keys, for the boss also the kill, the next level's coins and the
// removed barrier record.
void ExpectOneCommitForTheEndOfWave(SaveMomentsTest& test, GameController* game, bool boss) {
    ASSERT_NE(game, nullptr);
    const std::uint64_t before = Prefs::CommitCount();
    game->OnWaveCompleted(boss);
    EXPECT_EQ(Prefs::CommitCount() - before, 1u);
    for (std::string_view key : {Constants::coinCount, Constants::waveIndex, Constants::waveRecord})
        EXPECT_EQ(test.Stored(std::string(key)), std::to_string(Prefs::GetInt(key))) << key;
}

TEST_F(SaveMomentsTest, AWaveEndIsOneCommit) {
    AddEventManager();
    ExpectOneCommitForTheEndOfWave(*this, PlayingWithCoinsWaiting(3), false);
}

TEST_F(SaveMomentsTest, ABossKillIsOneCommit) {
    AddEventManager();
    Prefs::SetInt(Constants::heartCount, 2);
    WriteBarrierRecord();
    ExpectOneCommitForTheEndOfWave(*this, PlayingWithCoinsWaiting(9), true);
    EXPECT_EQ(Stored(std::string(Constants::bossKilled)), "1");
    EXPECT_EQ(Stored(std::string(Constants::killedBossCount)), "1");
    EXPECT_EQ(Stored(std::string(Constants::heartCount)), "3") << "the castle's hearts restored";
    EXPECT_FALSE(BarrierRecordExists());
    EXPECT_NE(AnalyticsRecord("BossKiller"), nullptr) << "the once-only property is sent";
    EXPECT_EQ(PrefInt(Constants::bossKillerLog), 1) << "and its guard set, stored with the next write";
}

TEST_F(SaveMomentsTest, APauseStoresWhatEveryComponentSavesInOneCommit) {
    WriteAchievementProgressRecord();
    WriteCoolingPowerUpRecord();
    PlayingWithCoinsWaiting(2);
    StepSeconds(2.0f);  // the power-up cools down: its record changes
    const ino_t powerUps = Inode("PowerUpDatas.json");
    const std::uint64_t before = Prefs::CommitCount();
    vex::App::Get().Pause(true);
    EXPECT_EQ(Prefs::CommitCount() - before, 1u) << "the coins and the changed records together";
    EXPECT_EQ(Stored(std::string(Constants::coinCount)), std::to_string(Prefs::GetInt(Constants::coinCount)));
    EXPECT_NE(Inode("PowerUpDatas.json"), powerUps) << "the changed record's file follows the commit";

    // Resumed and paused again at once: the journal keys of the first pause's records, whose
    // drop waited for the next write, are settled; nothing else is written.
    vex::App::Get().Pause(false);
    vex::App::Get().Pause(true);
    EXPECT_EQ(JournalRows(), 0);
    vex::App::Get().Pause(false);
    // And once more: nothing changed, so nothing is written at all.
    const std::uint64_t again = Prefs::CommitCount();
    const ino_t towers = Inode("TowerLevelDatas.json");
    const ino_t achievements = Inode("AchivementDatas.json");
    const ino_t cooled = Inode("PowerUpDatas.json");
    vex::App::Get().Pause(true);
    EXPECT_EQ(Prefs::CommitCount(), again);
    EXPECT_EQ(Inode("TowerLevelDatas.json"), towers);
    EXPECT_EQ(Inode("AchivementDatas.json"), achievements);
    EXPECT_EQ(Inode("PowerUpDatas.json"), cooled);
    vex::App::Get().Pause(false);
}

TEST_F(SaveMomentsTest, AQuitLeavesThePreferencesSettled) {
    WriteCoolingPowerUpRecord();
    PlayingWithCoinsWaiting(2);
    StepSeconds(2.0f);
    vex::App::Get().Quit();
    EXPECT_EQ(Stored(std::string(Constants::coinCount)), std::to_string(Prefs::GetInt(Constants::coinCount)));
    EXPECT_EQ(JournalRows(), 0) << "every record is in its file, and no journal key is left";
    EXPECT_FALSE(Prefs::IsWaiting(Constants::coinCount));
    std::ifstream powerUps(dir_ / "PowerUpDatas.json");
    const nlohmann::json record = nlohmann::json::parse(powerUps);
    EXPECT_LT(record["allPowerUpDatas"][0]["powerUpCooldown"].get<float>(), 30.0f) << "the cooled record is saved";
}

}  // namespace
}  // namespace vexgame::test
