// What a report to the achievements costs once the awards panel is built: the wallet reports
// every coin, the wave controller every kill, each power-up every use. A report walks the
// attached rows of its kind and updates their bars and captions; the counter
// allocs_per_report must stay 0. The panel is the game's own (every row of the content file),
// closed, with the wallet and the sprite map beside it. The engine runs headless.
#include <benchmark/benchmark.h>

#include "support/CountingAllocator.h"
#include "support/HeadlessEngine.h"

#include <string>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/achievements/AchivementController.h"
#include "game/achievements/AchivementList.h"
#include "game/achievements/Achivement.h"
#include "game/currency/CurrencyController.h"
#include "game/scenes/AchievementsBuilder.h"
#include "game/ui/SpriteMap.h"

namespace {

using vexgame::AchivementController;
using vexgame::CurrencyController;

AchivementController* g_awards = nullptr;
CurrencyController* g_wallet = nullptr;

// A fresh scene with the awards panel built from the game's content and set up.
void BuildPanel() {
    vex::SceneManager::Reset();
    vex::SceneManager::RegisterScene("AchievementsBench", [] {
        vexgame::SpriteMap::Create(nullptr);
        g_wallet = vex::GameObject::Create("Wallet")->AddComponent<CurrencyController>();
        vex::RectTransform* root = vex::RectTransform::Create("UICanvas", nullptr);
        vex::RectTransform* panel = vex::RectTransform::Create("AchievementPanel", root->transform());
        vex::RectTransform* list = vex::RectTransform::Create("Content", panel->transform());
        list->gameObject()->AddComponent<vexgame::AchivementList>();
        g_awards = vex::GameObject::Create("AchivementController")->AddComponent<AchivementController>();
        for (const vexgame::AchievementRowContent& row : vexgame::LoadAchievementContent())
            g_awards->observers.push_back(vexgame::BuildAchievementRow(list->transform(), row));
        vexgame::BuildAchievementBadges(g_awards, root->transform());
        panel->gameObject()->SetActive(false);
    });
    vex::SceneManager::LoadSceneNow(0);
    vex::App::Get().Frame(0.02f, false);  // the Starts: the rows are attached and loaded
}

// One report of each kind in turn, as a stretch of play would send them.
template <class Report>
void RunReports(benchmark::State& state, Report report, int warmUp = 200) {
    if (!vexbench::StartEngine(state)) return;
    BuildPanel();
    for (int i = 0; i < warmUp; ++i) report();  // rows pass their first thresholds, badges show
    long long reports = 0;
    const long long before = vexbench::AllocationCount();
    for (auto _ : state) {
        report();
        ++reports;
    }
    const long long allocations = vexbench::AllocationCount() - before;
    state.counters["rows"] = static_cast<double>(g_awards->observers.size());
    state.counters["allocs_per_report"] = static_cast<double>(allocations) / static_cast<double>(reports);
    state.counters["badge"] = g_awards->BadgeCount();
}

// A coin picked up: the wallet's report (CollectCoin rows).
void BM_CollectCoinReport(benchmark::State& state) {
    RunReports(state, [] { g_awards->CollectCoin(7); });
}
BENCHMARK(BM_CollectCoinReport);

// A kill counted by the wave controller (KillEnemy rows).
void BM_KillEnemyReport(benchmark::State& state) {
    RunReports(state, [] { g_awards->KillEnemy(1); });
}
BENCHMARK(BM_KillEnemyReport);

// A meteor fired: its own row and the any-power-up row hear it.
void BM_PowerUpUseReport(benchmark::State& state) {
    RunReports(state, [] { g_awards->UseMeteorPowerUp(1); });
}
BENCHMARK(BM_PowerUpUseReport);

// The bar and percentage moving with every report: the kill row goes to half its first
// threshold and back (a new caption each time), never ready.
void BM_BarMovesWithEveryReport(benchmark::State& state) {
    vexgame::Achivement* hunter = nullptr;
    RunReports(
        state,
        [&hunter] {
            if (!hunter)
                for (const vex::Ref<vexgame::Achivement>& row : g_awards->observers)
                    if (row && row->ID == "Hunter") hunter = row.Get();
            g_awards->KillEnemy(25);
            hunter->OnNotify(0, false);
        },
        0);
}
BENCHMARK(BM_BarMovesWithEveryReport);

// A coin spent and one collected through the wallet itself: the balance, its key, its
// event and the two reports together.
void BM_WalletCoinRoundTrip(benchmark::State& state) {
    RunReports(state, [] {
        g_wallet->AddCoin(5);
        g_wallet->AddCoin(-5);
    });
}
BENCHMARK(BM_WalletCoinRoundTrip);

}  // namespace

BENCHMARK_MAIN();
