// What a crash can take back: every purchase and prize of the game scene is run in a child
// process on a copy of one save, and the child dies without any quit handling at one of
// three instants: at the payment (the first balance change, inside the purchase), right
// after the preference commit (before any record file is written), or a little later (the
// flying gems of a prize still in the air). The program then starts again on what the child
// left, and what it reads must be the save before the purchase or the save a clean quit
// after it would have left: the payment and what it bought together, or neither.
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/core/Event.h"
#include "engine/time/Time.h"
#include "game/achievements/AchivementController.h"
#include "game/achievements/Achivement.h"
#include "game/currency/CurrencyController.h"
#include "game/defences/BossSystem.h"
#include "game/powerups/PowerUpController.h"
#include "game/powerups/UpgradablePowerUp.h"
#include "game/store/InAppPurchaseController.h"
#include "game/store/RateUsController.h"
#include "game/store/StoreController.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerController.h"
#include "game/towers/TowerEditor.h"
#include "game/towers/TowerUpgrades.h"
#include "game/run/GameControllerTestFixture.h"

namespace vexgame::test {
namespace {

namespace fs = std::filesystem;
using vex::Prefs;
using Snapshot = std::vector<int>;

// Exit code of a child that died where it was meant to. It must differ from 3, 4 and 5, which
// RunAndKill uses for a child that missed its kill point.
constexpr int kKilled = 77;

// Frames of the game loop for `seconds` of the virtual clock.
void RunFor(float seconds) {
    const float dt = 1.0f / 60.0f;
    // Rounds to the nearest whole frame: 1.3 seconds are 78 frames of 1/60 second.
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) vex::App::Get().Frame(dt, false);
}

// The order follows a purchase in time. Only a kill at Payment must leave the old save; after
// Commit and Later the new one is expected.
enum class KillAt { Payment, Commit, Later };

const char* Name(KillAt at) {
    switch (at) {
        case KillAt::Payment: return "killed at the payment";
        case KillAt::Commit: return "killed after the commit, before the files";
        case KillAt::Later: return "killed a little later";
    }
    return "";
}

// One purchase or prize.
struct Kind {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest demands.
    std::string name;
    // The save before it (preference keys and record files; the store is open).
    std::function<void(const std::string& folder)> prepare;
    // The first balance change of the purchase: the kill point "payment" listens here.
    std::function<vex::Connection(std::function<void()>)> onPayment;
    // What the player does, in the running scene.
    std::function<void(GameController*)> act;
    // Seconds of the "later" kill after the act.
    float later = 1.0f;
    // What the started program reads back.
    std::function<Snapshot(GameController*)> read;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

// The three helpers hand the Connection back to the caller, and RunAndKill holds it while the
// purchase runs.
vex::Connection OnGems(std::function<void()> fn) { return CurrencyController::GemOperation.Connect(std::move(fn)); }
vex::Connection OnCoins(std::function<void()> fn) { return CurrencyController::CoinOperation.Connect(std::move(fn)); }
vex::Connection OnBossKill(std::function<void()> fn) { return GameController::BossKilled.Connect(std::move(fn)); }

void WriteFile(const std::string& folder, const std::string& name, const std::string& text) {
    // The temporary stream replaces the whole file and closes at the end of the statement, so the
    // text is written out before the save is copied.
    std::ofstream(folder + "/" + name) << text;
}

TowerController* Towers(GameController* game) { return game->towerController.Get(); }
TowerUpgrades* TypeOf(GameController* game, TowerType type) {
    // The enum value is the index, so towerUpgrades has to be in the order of TowerType; at()
    // throws if the list is too short.
    return Towers(game)->towerUpgrades.at(static_cast<size_t>(type)).Get();
}
int PlacedLevel(GameController* game, int placement) {
    Tower* tower = Towers(game)->GetTowerWithIndex(placement);
    // An empty placement counts as level 0, so a snapshot can tell a missing tower from one at
    // level 1.
    return tower ? tower->level() : 0;
}
int Placed(GameController* game) { return static_cast<int>(Towers(game)->activeTowers.size()); }
// Reads the stored preference, not the balance a controller holds, since the stored value is what
// a restart depends on.
int Gems() { return Prefs::GetInt(Constants::gemCount); }
StoreController* Store() {
    vex::GameObject* go = vex::GameObject::Find("StoreController");
    return go ? go->GetComponent<StoreController>() : nullptr;
}
int Coins() { return Prefs::GetInt(Constants::coinCount); }

// Gives null when there is no controller or no row with this ID, and passes over references whose
// row is gone.
Achivement* FindRow(const std::string& id) {
    if (!AchivementController::instance) return nullptr;
    for (const vex::Ref<Achivement>& row : AchivementController::instance->observers)
        if (Achivement* a = row.Get(); a && a->ID == id) return a;
    return nullptr;
}
void ClaimRow(const std::string& id) {
    // A missing row turns the claim into a no-op, which shows up later as a purchase that changed
    // nothing.
    if (Achivement* row = FindRow(id)) row->GetAchivementPrizeWithLevelUp();
}
int RowLevel(const std::string& id) {
    Achivement* row = FindRow(id);
    // -1 marks a missing row, because 0 is a real level: the achievement claim starts from it.
    return row ? row->achivementLevel : -1;
}

// Two record files for the tower kinds: here the arrow type is unlocked but nothing stands, while
// the next one also has an arrow tower of level 1 on placement 0.
constexpr const char* kArrowUnlocked = R"({"activeTowerProperties":[],"towerLevelDataList":[{"ID":"ArrowTower","towerLevel":1}]})";
constexpr const char* kArrowStanding =
    R"({"activeTowerProperties":[{"towerIndex":0,"towerLevel":1,"towerType":"Arrow"}],)"
    R"("towerLevelDataList":[{"ID":"ArrowTower","towerLevel":1}]})";

// Each entry prepares a save rich enough for its purchase and puts the payment and the goods into
// one snapshot. If only one of the two survived a kill, the snapshot would match neither the save
// before nor the save after.
std::vector<Kind> Kinds() {
    std::vector<Kind> kinds;
    kinds.push_back({"TowerTypeUnlock",
                     [](const std::string&) { Prefs::SetInt(Constants::gemCount, 30); },
                     OnGems,
                     [](GameController* g) { TypeOf(g, TowerType::Arrow)->LevelUp(1); },
                     1.0f,
                     [](GameController* g) {
                         TowerUpgrades* arrow = TypeOf(g, TowerType::Arrow);
                         return Snapshot{Gems(), arrow->isUnlocked, arrow->level};
                     }});
    kinds.push_back({"TowerTypeLevelUp",
                     [](const std::string& folder) {
                         Prefs::SetInt(Constants::gemCount, 500);
                         // The type is already unlocked at level 2, so LevelUp(1) here buys a
                         // further level and the snapshot needs no unlock flag.
                         WriteFile(folder, "TowerLevelDatas.json",
                                   R"({"activeTowerProperties":[],"towerLevelDataList":[{"ID":"MagicTower","towerLevel":2}]})");
                     },
                     OnGems,
                     [](GameController* g) { TypeOf(g, TowerType::Magic)->LevelUp(1); },
                     1.0f,
                     [](GameController* g) { return Snapshot{Gems(), TypeOf(g, TowerType::Magic)->level}; }});
    kinds.push_back({"PowerUpUnlock",
                     [](const std::string&) {
                         Prefs::SetInt(Constants::gemCount, 30);
                         // Gems alone do not unlock a power-up, since an entry also has a required
                         // wave; these keys put the player at wave 5.
                         Prefs::SetInt(Constants::waveIndex, 5);
                         Prefs::SetInt(Constants::lastReachedWave, 5);
                     },
                     OnGems,
                     [](GameController* g) { g->powerUpController->powerUps.at(0)->LevelUp(1); },
                     1.0f,
                     [](GameController* g) {
                         UpgradablePowerUp* meteor = g->powerUpController->powerUps.at(0).Get();
                         return Snapshot{Gems(), meteor->isUnlocked, meteor->level};
                     }});
    kinds.push_back({"TowerPurchase",
                     [](const std::string& folder) {
                         Prefs::SetInt(Constants::coinCount, 500);
                         WriteFile(folder, "TowerLevelDatas.json", kArrowUnlocked);
                     },
                     OnCoins,
                     [](GameController* g) {
                         TowerEditor* editor = Towers(g)->towerEditor.Get();
                         // The click selects placement 2 and has to come first, because the
                         // purchase call names only the tower type. The snapshot then looks at
                         // that same placement.
                         editor->TowerButtonClick(2);
                         editor->BuyAndPlaceNewTower(static_cast<int>(TowerType::Arrow));
                     },
                     1.0f,
                     [](GameController* g) { return Snapshot{Coins(), Placed(g), PlacedLevel(g, 2)}; }});
    kinds.push_back({"TowerUpgrade",
                     [](const std::string& folder) {
                         Prefs::SetInt(Constants::coinCount, 500);
                         WriteFile(folder, "TowerLevelDatas.json", kArrowStanding);
                     },
                     OnCoins,
                     [](GameController* g) {
                         TowerEditor* editor = Towers(g)->towerEditor.Get();
                         editor->TowerButtonClick(0);
                         editor->UpgradeTower();
                     },
                     1.0f,
                     [](GameController* g) { return Snapshot{Coins(), PlacedLevel(g, 0)}; }});
    // Here the payment is a gain: coins come in and the tower goes. A kill at the coin change must
    // leave the tower standing and the balance at 100.
    kinds.push_back({"TowerSale",
                     [](const std::string& folder) {
                         Prefs::SetInt(Constants::coinCount, 100);
                         WriteFile(folder, "TowerLevelDatas.json", kArrowStanding);
                     },
                     OnCoins,
                     [](GameController* g) {
                         TowerEditor* editor = Towers(g)->towerEditor.Get();
                         editor->TowerButtonClick(0);
                         editor->SellTower();
                     },
                     1.0f,
                     [](GameController* g) { return Snapshot{Coins(), Placed(g)}; }});
    kinds.push_back({"RecordWavePrize",
                     [](const std::string&) {
                         Prefs::SetInt(Constants::gemCount, 10);
                         // The stored record is at wave 3 and this wave is completed, so the
                         // snapshot takes the three wave keys along with the gems: prize and
                         // progress have to move together.
                         Prefs::SetInt(Constants::waveIndex, 3);
                         Prefs::SetInt(Constants::lastReachedWave, 3);
                     },
                     OnGems,
                     [](GameController* g) { g->OnWaveCompleted(false); },
                     // The popup folds after 2.5 s and its gems land about a second later.
                     3.0f,
                     [](GameController*) {
                         return Snapshot{Gems(), Prefs::GetInt(Constants::lastReachedWave), Prefs::GetInt(Constants::waveIndex),
                                         Prefs::GetInt(Constants::waveRecord)};
                     }});
    // A boss kill changes much more than a balance, so its kill point listens to BossKilled, and
    // the snapshot spans the boss keys, coins, waves, towers, hearts and the barrier file.
    kinds.push_back({"BossKill",
                     [](const std::string& folder) {
                         Prefs::SetInt(Constants::coinCount, 777);
                         Prefs::SetInt(Constants::waveIndex, 9);
                         Prefs::SetInt(Constants::lastReachedWave, 9);
                         WriteFile(folder, "TowerLevelDatas.json", kArrowStanding);
                         WriteFile(folder, "BarrierDatas.json", R"({"barrierHealths":[40,50,0,50,50]})");
                     },
                     OnBossKill,
                     [](GameController* g) { g->OnWaveCompleted(true); },
                     // Between the kill and the restart 2.5 s later.
                     1.5f,
                     [](GameController* g) {
                         return Snapshot{Prefs::GetInt(Constants::bossKilled), Prefs::GetInt(Constants::killedBossCount),
                                         Coins(), Prefs::GetInt(Constants::waveIndex), Prefs::GetInt(Constants::lastReachedWave),
                                         Placed(g), Prefs::GetInt(Constants::heartCount, 3),
                                         fs::exists(vex::DataDir::PathOf("BarrierDatas.json"))};
                     }});
    kinds.push_back({"BossPrize",
                     [](const std::string&) {
                         Prefs::SetInt(Constants::gemCount, 10);
                         Prefs::SetInt(Constants::killedBossCount, 2);
                         // The save starts with the boss already killed and the prize still to be
                         // collected, so no fight has to be played.
                         Prefs::SetInt(Constants::bossKilled, 1);
                     },
                     OnGems,
                     [](GameController* g) {
                         RunFor(1.3f);  // the white-out fades and the panel opens
                         g->bossSystem->CollectBossPrize();
                     },
                     // The prize's gems are still flying.
                     0.5f,
                     [](GameController*) { return Snapshot{Gems(), Prefs::GetInt(Constants::bossKilled)}; }});
    kinds.push_back({"RatingPrize",
                     [](const std::string&) { Prefs::SetInt(Constants::gemCount, 10); },
                     OnGems,
                     [](GameController* g) {
                         // Set on the running controller, not in the save, just before the event
                         // that follows. The prompt must then unfold and a rating be chosen before
                         // Rate() is called.
                         g->lastReachedWave = 10;
                         g->RateUsEvent();
                         RunFor(1.0f);  // the prompt unfolds
                         g->rateUsController->SetRateUsPanel(2);
                         g->rateUsController->Rate();
                     },
                     // The gems are still flying.
                     0.5f,
                     [](GameController*) { return Snapshot{Gems(), Prefs::GetInt(Constants::rateUs)}; }});
    kinds.push_back({"AchievementClaim",
                     [](const std::string& folder) {
                         Prefs::SetInt(Constants::gemCount, 10);
                         WriteFile(folder, "AchivementDatas.json",
                                   R"({"achivementDatas":[{"ID":"Waves","achivementValue":7,"achivementLevel":0}]})");
                     },
                     OnGems,
                     [](GameController*) { ClaimRow("Waves"); },
                     1.0f,
                     [](GameController*) { return Snapshot{Gems(), RowLevel("Waves")}; }});
    // Two balances move in one exchange. The kill point listens to the coins, while the snapshot
    // holds both, so gems spent without coins gained would be noticed.
    kinds.push_back({"GemExchange",
                     [](const std::string&) {
                         Prefs::SetInt(Constants::gemCount, 30);
                         Prefs::SetInt(Constants::coinCount, 100);
                     },
                     OnCoins,
                     [](GameController*) { Store()->GemExchange(0, Store()->cachedCoinValue); },
                     1.0f,
                     [](GameController*) { return Snapshot{Gems(), Coins()}; }});
    kinds.push_back({"GemPackPurchase",
                     [](const std::string&) { Prefs::SetInt(Constants::gemCount, 10); },
                     OnGems,
                     [](GameController*) {
                         // The product is built by hand and passed straight to ProcessPurchase, so
                         // no store service takes part. Gems are all this purchase brings, hence a
                         // snapshot of one number.
                         vex::Product pack{InAppPurchaseController::pack3, InAppPurchaseController::pack3, true, "$9.99", "USD"};
                         InAppPurchaseController::instance->ProcessPurchase(pack);
                     },
                     1.0f,
                     [](GameController*) { return Snapshot{Gems()}; }});
    return kinds;
}

// Runs the game scene fixture once per Kind. dir_ is the folder the program works on and save_ the
// untouched copy; each launch that starts a new experiment is preceded by Restore().
class CrashSafetyTest : public GameControllerTest, public ::testing::WithParamInterface<Kind> {
protected:
    // Starts the program on the data folder: the game scene, its first frames, with game
    // time stopped so that no wave starts meanwhile.
    GameController* Launch() {
        vextest::ResetEngine();
        // A static flag, which would otherwise carry over from the previous launch in the same
        // process and make the new one differ from a fresh start.
        RateUsController::rateUsFlag = false;  // a new run of the program
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(Prefs::Open(dir_.path()));
        GameController* game = LoadGame();
        vex::Time::SetTimeScale(0);
        Step(3);
        return game;
    }
    void Shut() {
        // The engine goes down first, while the preferences are still open, and only then are they
        // closed.
        vextest::ResetEngine();
        Prefs::Close();
    }
    // The data folder becomes a copy of the save.
    void Restore() {
        // Emptying the folder first matters: copying alone would leave behind record files that an
        // earlier run created and the save does not have.
        for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
        fs::copy(save_.path(), dir_.path(), fs::copy_options::recursive);
    }
    Snapshot ReadBack() {
        GameController* game = Launch();
        // The values are taken before Shut(), which ends the scene that game points into and
        // closes the preferences.
        Snapshot s = GetParam().read(game);
        Shut();
        return s;
    }

    // A child process runs the purchase on the folder and dies at `at`; returns how it ended.
    int RunAndKill(KillAt at) {
        const Kind& kind = GetParam();
        Restore();
        // The child works on its own copy of memory but on the same folder. It leaves through
        // _exit, so no destructors, exit handlers or buffered streams run, and only what had
        // already reached the files remains for the parent.
        pid_t child = ::fork();
        if (child == 0) {
            GameController* game = Launch();
            if (!game) ::_exit(3);
            // Declared outside the if, so that the connection lives until the purchase has run.
            vex::Connection hook;
            if (at == KillAt::Payment) hook = kind.onPayment([] { ::_exit(kKilled); });
            if (at == KillAt::Commit) {
                // The outer batch holds back the purchase's own commit until outer.Commit(). The
                // callback is registered before act, so that it comes ahead of the record writes
                // that the purchase leaves for after the commit.
                Prefs::Batch outer;
                Prefs::AfterCommit([](bool) { ::_exit(kKilled); });
                kind.act(game);
                outer.Commit();
                ::_exit(4);  // no commit came
            }
            kind.act(game);
            if (at == KillAt::Later) {
                StepSeconds(kind.later);
                ::_exit(kKilled);
            }
            ::_exit(5);  // the payment never came
        }
        int status = 0;
        // A failed fork or wait gives -1, which no exit code can equal, so it is never taken for a
        // planned kill.
        if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
        // A child ended by a signal gives 128 plus its number, so a segmentation fault (11) shows
        // as 139 and stays apart from the codes used above.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Only copied from once it is filled. No launch opens it, so each run starts from the same
    // bytes.
    vex::test::TempDir save_;
};

TEST_P(CrashSafetyTest, AKillAtAnyInstantLeavesThePaymentAndWhatItBoughtTogetherOrNeither) {
    const Kind& kind = GetParam();
    SetPlayedBefore();
    kind.prepare(dir_.path());
    // Closing before the copy means that save_ is taken from a folder no longer in use.
    Prefs::Close();
    fs::copy(dir_.path(), save_.path(), fs::copy_options::recursive);

    Restore();
    // The untouched save is also read through a full launch, so anything the start itself changes
    // is in both snapshots and only the purchase can tell them apart.
    const Snapshot before = ReadBack();

    // What a clean quit after the purchase stores.
    Restore();
    GameController* game = Launch();
    kind.act(game);
    // Three more seconds than the late kill let delayed effects finish: a boss kill gets 4.5
    // seconds, well past its restart at 2.5, and flying gems have time to land.
    StepSeconds(kind.later + 3.0f);
    // Runs the quit handling that the killed children never reach; its result is the yardstick for
    // them.
    vex::App::Get().Quit();
    Shut();
    const Snapshot after = ReadBack();
    // Without a difference the comparisons in the loop could not tell a kept purchase from a lost
    // one.
    ASSERT_NE(before, after) << "the purchase changed nothing";

    for (KillAt at : {KillAt::Payment, KillAt::Commit, KillAt::Later}) {
        SCOPED_TRACE(Name(at));
        // Checked before reading back: any other code means that the child did not die at the
        // chosen instant, so its folder would prove nothing.
        ASSERT_EQ(RunAndKill(at), kKilled);
        // Stricter than accepting either save: a kill at the payment must lose the whole purchase,
        // and a kill from the commit on must keep all of it, even with the record files unwritten.
        EXPECT_EQ(ReadBack(), at == KillAt::Payment ? before : after);
    }
    ASSERT_TRUE(Prefs::Open(dir_.path()));  // as the fixture expects to close it
}

// The last argument names each case after its Kind, so a failure shows TowerSale, for example,
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Purchases, CrashSafetyTest, ::testing::ValuesIn(Kinds()),
                         [](const ::testing::TestParamInfo<Kind>& info) { return info.param.name; });

}  // namespace
}  // namespace vexgame::test
