// BarrierController: the row from the template, whole barriers at the tuned health, the
// saved record in its three cases and at pause and quit, a same-wave retry, resets by a
// boss kill or a checkpoint return, a longer stored list, the random pick, and the map:
// ordinary enemies walk through the gate in the middle of the row, and a barrier a minion
// breaks opens a new way through its gap.
#include "game/defences/BarrierController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DefencesFixture.h"
#include "engine/app/App.h"
#include "engine/nav/NavAgent.h"
#include "game/run/GameDataController.h"

namespace vextest {
namespace {

using vexgame::Barrier;
using vexgame::DamageType;

class BarrierControllerTest : public DefencesTest {
protected:
    // Where the shortest walk from `start` (by default the enemies' entry) to `end` (by
    // default "FinishPos") crosses the row's line.
    float CrossingX(float rowY, vex::Vector2 start = {0, 8}, vex::Vector2 end = vex::Vector2(kFinish)) {
        std::vector<vex::Vector2> path;
        EXPECT_EQ(nav->FindPath(start, end, path), vex::NavPathStatus::Complete);
        vex::Vector2 from = start;
        for (vex::Vector2 to : path) {
            if (from.y >= rowY && to.y < rowY) return from.x + (to.x - from.x) * (from.y - rowY) / (from.y - to.y);
            from = to;
        }
        ADD_FAILURE() << "the path never crosses the row";
        return NAN;
    }
    float RowY() const { return Row(2)->transform()->position().y; }
    // The gate's half width: the inner edge of the barrier left of it.
    float GateEdge() const { return std::fabs(Row(2)->transform()->position().x); }
    // Where a walk straight down past barrier i, from above the row to below it, crosses it.
    float CrossingPast(size_t i) {
        const vex::Vector3 at = Row(i)->transform()->position();
        return CrossingX(RowY(), {at.x, at.y + 2.0f}, {at.x, at.y - 1.5f});
    }
};

TEST_F(BarrierControllerTest, RowIsTheTemplatesChildrenAllStandingAndWholeAtTheTunedHealth) {
    ASSERT_EQ(barriers->allBarriers.size(), 6u);
    vex::Transform* row = vex::GameObject::Find("Barriers_0")->transform();
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(Row(i)->transform(), row->GetChild(static_cast<int>(i)));
        EXPECT_TRUE(Row(i)->isActive);
        EXPECT_EQ(Row(i)->health(), 50);
        EXPECT_EQ(Row(i)->maxHealth, 50);
        EXPECT_TRUE(ObstacleOn(Row(i)));
    }
    EXPECT_FALSE(RecordExists()) << "a start with no record writes none";

    auto* data = vex::GameObject::Create("GameDataController")->AddComponent<vexgame::GameDataController>();
    ASSERT_EQ(vexgame::GameDataController::instance, data);
    data->gameData.barrierMaxHealth = 80.9f;
    Row(1)->TakeDamage(50, DamageType::Normal);
    barriers->InitAllBarriers();
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(Row(i)->health(), 80) << "truncated";
        EXPECT_TRUE(Row(i)->isActive) << "every barrier stands again";
    }
    EXPECT_TRUE(ObstacleOn(Row(1)));
    EXPECT_EQ(Row(1)->spriteRenderer()->sortingLayerName(), "Default");
}

TEST_F(BarrierControllerTest, SavingWritesOnlyWhenSomeBarrierIsDamaged) {
    barriers->SaveBarrierDatas(false);
    EXPECT_FALSE(RecordExists()) << "all whole writes no file";
    WriteRecord(R"({"barrierHealths":[50,50,50,50,50,50]})");
    barriers->SaveBarrierDatas(false);
    EXPECT_EQ(RecordText(), R"({"barrierHealths":[50,50,50,50,50,50]})") << "an existing file is left as it is";

    Row(3)->TakeDamage(10, DamageType::Normal);
    barriers->SaveBarrierDatas(false);
    EXPECT_EQ(RecordText(), R"({"barrierHealths":[50,50,50,40,50,50]})");
    EXPECT_TRUE(vex::Log::Contains("Save Barrier Datas to Local"));

    barriers->SaveBarrierDatas(true);
    EXPECT_FALSE(RecordExists()) << "a reset deletes the record";
}

TEST_F(BarrierControllerTest, PauseAndQuitSaveTheDamage) {
    vex::App::Get().Pause(true);
    vex::App::Get().Pause(false);
    EXPECT_FALSE(RecordExists());
    Row(0)->TakeDamage(10, DamageType::Normal);
    vex::App::Get().Pause(true);
    EXPECT_EQ(RecordText(), R"({"barrierHealths":[40,50,50,50,50,50]})");
    vex::App::Get().Pause(false);
    Row(4)->TakeDamage(50, DamageType::Normal);
    vex::App::Get().Quit();
    EXPECT_EQ(RecordText(), R"({"barrierHealths":[40,50,50,50,0,50]})");
}

TEST_F(BarrierControllerTest, SameWaveRetryBringsTheRowBackExactlyAndRebuildsTheMapPerDestroyedBarrier) {
    Row(0)->TakeDamage(10, DamageType::Normal);
    Row(1)->TakeDamage(50, DamageType::Normal);
    Row(2)->TakeDamage(35, DamageType::Normal);
    Row(3)->TakeDamage(70, DamageType::Normal);
    barriers->SaveBarrierDatas(false);  // the retry's restart

    Load(0);
    EXPECT_EQ(Healths(), (std::vector<int>{40, 0, 15, 0, 50, 50}));
    EXPECT_TRUE(vex::Log::Contains("Read Barrier datas from Local"));
    const bool standing[] = {true, false, true, false, true, true};
    const int stages[] = {0, -1, 2, -1, 0, 0};  // 40 / 50 and 15 / 50 of four stages
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(Row(i)->isActive, standing[i]) << i;
        EXPECT_EQ(ObstacleOn(Row(i)), standing[i]) << i;
        if (standing[i]) EXPECT_EQ(Shown(Row(i)), Sheet(0)[static_cast<size_t>(stages[i])]) << i;
        else EXPECT_EQ(Shown(Row(i)), Sheet(0).back()) << i;
    }
    EXPECT_EQ(LogCount("Barrier has been destroyed..."), 2) << "one map rebuild per destroyed barrier";
    for (size_t i : {1u, 3u})
        EXPECT_LT(std::fabs(CrossingPast(i) - Row(i)->transform()->position().x), 0.3f)
            << "the reloaded map already has the gap of barrier " << i;
}

TEST_F(BarrierControllerTest, BossKillAndCheckpointReturnStartTheNextSceneWhole) {
    struct Case {
        const char* name;
        bool refreshFirst;  // a boss kill refreshes, then deletes the record
    };
    for (const Case c : {Case{"boss kill", true}, Case{"checkpoint return", false}}) {
        Load(0);
        Row(0)->TakeDamage(20, DamageType::Normal);
        Row(2)->TakeDamage(50, DamageType::Normal);
        barriers->SaveBarrierDatas(false);
        ASSERT_TRUE(RecordExists());
        if (c.refreshFirst) {
            barriers->RefreshAllBarriers();
            EXPECT_EQ(Row(2)->health(), 50) << c.name;
            EXPECT_FALSE(Row(2)->isActive) << "its look and state stay until the reload";
            barriers->SaveBarrierDatas(false);
            EXPECT_EQ(RecordText(), R"({"barrierHealths":[30,50,0,50,50,50]})") << "a refreshed row saves nothing";
        }
        barriers->SaveBarrierDatas(true);
        EXPECT_FALSE(RecordExists()) << c.name;
        Load(1);
        EXPECT_EQ(Healths(), (std::vector<int>{50, 50, 50, 50, 50, 50})) << c.name;
        for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(Row(i)->isActive) << c.name;
    }
}

TEST_F(BarrierControllerTest, StoredListLongerThanTheRowReachesOnlyTheExistingBarriers) {
    WriteRecord(R"({"barrierHealths":[10,20,0,30,40,45,0,0]})");
    Load(2);
    ASSERT_EQ(barriers->allBarriers.size(), 6u);
    EXPECT_EQ(Healths(), (std::vector<int>{10, 20, 0, 30, 40, 45}));
    EXPECT_EQ(LogCount("Barrier has been destroyed..."), 1);
    EXPECT_EQ(barriers->barrierDatas.barrierHealths.size(), 8u) << "the record is read as stored";
    barriers->SaveBarrierDatas(false);
    EXPECT_EQ(RecordText(), R"({"barrierHealths":[10,20,0,30,40,45]})") << "saved again for this row only";
}

TEST_F(BarrierControllerTest, RecordOfTheWrongShapeStartsEmptyAndLeavesTheRowWhole) {
    WriteRecord(R"({"barrierDatas":[]})");
    Load(0);
    EXPECT_EQ(Healths(), (std::vector<int>{50, 50, 50, 50, 50, 50}));
    EXPECT_TRUE(barriers->barrierDatas.barrierHealths.empty());
}

TEST_F(BarrierControllerTest, RandomPickIsUniformOverTheStandingBarriersAndNoneWhenAllFell) {
    Row(0)->TakeDamage(50, DamageType::Normal);
    Row(3)->TakeDamage(50, DamageType::Normal);
    int picks[6] = {};
    for (int i = 0; i < 4000; ++i) {
        Barrier* b = barriers->GetRandomActiveBarrier();
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isActive);
        for (size_t k = 0; k < 6; ++k) picks[k] += Row(k) == b;
    }
    for (size_t k : {1u, 2u, 4u, 5u}) EXPECT_NEAR(picks[k], 1000, 150) << k;
    for (size_t k : {1u, 2u, 4u, 5u}) Row(k)->TakeDamage(50, DamageType::Normal);
    EXPECT_EQ(barriers->GetRandomActiveBarrier(), nullptr);
}

TEST_F(BarrierControllerTest, EnemiesWalkThroughTheGateUntilAMinionBreaksABarrierAndOpensItsGap) {
    const float rowY = RowY();
    EXPECT_LT(std::fabs(CrossingX(rowY)), GateEdge()) << "with the row standing the way runs through the gate";

    // An ordinary enemy really walks through the gate.
    vexgame::Enemy* early = SpawnSoldier();
    float earlyX = NAN;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (early->transform()->position().y < rowY && std::isnan(earlyX)) earlyX = early->transform()->position().x;
            return !std::isnan(earlyX);
        },
        30.0f));
    EXPECT_LT(std::fabs(earlyX), GateEdge());

    // Only the outermost left barrier stands in the minion's way: break it.
    const size_t broken = 0;
    EXPECT_GT(std::fabs(CrossingPast(broken) - Row(broken)->transform()->position().x), 0.3f)
        << "standing, it sends a walk past it round to the gate";
    for (size_t i = 1; i < 6; ++i) Row(i)->isActive = false;
    vexgame::Enemy* minion = SpawnMinion();
    for (size_t i = 1; i < 6; ++i) Row(i)->isActive = true;
    Barrier* target = Row(broken);
    ASSERT_EQ(minion->targetBarrier, target);
    ASSERT_TRUE(StepUntil([&] { return minion->isAttacking; }, 20.0f));
    const float arrived = vex::Time::time();
    const uint32_t mapBefore = nav->version();
    ASSERT_TRUE(StepUntil([&] { return !target->isActive; }, 10.0f));
    // The fifth hit, five seconds after arriving (each hit at most a fixed step late).
    EXPECT_GE(vex::Time::time() - arrived, 5.0f - 1e-3f);
    EXPECT_LE(vex::Time::time() - arrived, 5.11f);
    EXPECT_NE(nav->version(), mapBefore) << "the map was rebuilt";
    EXPECT_FALSE(ObstacleOn(target));
    StepSeconds(0.9f, vex::Time::fixedDeltaTime());
    EXPECT_FALSE(minion->moveToFinalPosition) << "idle for a second";
    StepSeconds(0.2f, vex::Time::fixedDeltaTime());
    EXPECT_TRUE(minion->moveToFinalPosition);
    EXPECT_EQ(minion->agent()->destination(), vex::Vector2(kFinish));

    // A walk past the broken barrier now goes straight through its gap; the gate stays open.
    EXPECT_LT(std::fabs(CrossingPast(broken) - target->transform()->position().x), 0.3f);
    EXPECT_LT(std::fabs(CrossingX(rowY)), GateEdge());
}

}  // namespace
}  // namespace vextest
