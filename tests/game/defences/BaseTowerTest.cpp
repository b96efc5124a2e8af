// The castle in the real game scene: hearts lost per leak, the explosion, the gems' slots and
// draw orders, and the feedback of a surviving hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/defences/BaseTower.h"
#include "game/defences/BaseTowerGem.h"
#include "game/run/GameControllerTestFixture.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

// Checks how hits on the castle turn into lost gems, stored hearts or the explosion, and how the
// gems are placed, drawn and moved. The tests start from LoadCastle, which stores the heart count,
// loads the scene and takes the castle from the GameController instance. They then call Damage
// with the change in hearts; its result tells whether the castle survived. Effects that take time
// are read after Step or StepSeconds has run frames.
class BaseTowerTest : public GameControllerTest {
protected:
    static BaseTower* LoadCastle(int hearts) {
        SetPlayedBefore();
        // The hearts are stored before the load because the castle builds its gems from the stored
        // count.
        Prefs::SetInt(Constants::heartCount, hearts);
        LoadGame();
        return GameController::instance->baseTower.Get();
    }
    static int LiveGems(const BaseTower* castle) {
        int n = 0;
        // A Ref to a destroyed gem tests false, so an entry that still sits in the vector is not
        // counted.
        for (const auto& gem : castle->gems) n += gem ? 1 : 0;
        return n;
    }
};

TEST_F(BaseTowerTest, ThreeHeartsSurviveThreeLeaksAndTheFourthExplodes) {
    BaseTower* castle = LoadCastle(3);
    ASSERT_EQ(LiveGems(castle), 3);
    // Zero hearts is still a living castle: three hits go 3 to 2 to 1 to 0 and each returns true.
    for (int left : {2, 1, 0}) {
        EXPECT_TRUE(castle->Damage(-1));
        Step();
        EXPECT_EQ(castle->gemCount, left);
        EXPECT_EQ(PrefInt(Constants::heartCount), left);
        EXPECT_EQ(LiveGems(castle), left);
    }
    // With no heart left the hit returns false, and both counts stay at 0 instead of going to -1.
    EXPECT_FALSE(castle->Damage(-1));
    EXPECT_EQ(PrefInt(Constants::heartCount), 0);
    EXPECT_EQ(castle->gemCount, 0);
}

TEST_F(BaseTowerTest, BossLeakAlwaysExplodes) {
    BaseTower* castle = LoadCastle(3);
    for (int hearts : {0, 3, 5}) {
        // The count is set directly on one castle, which has already exploded after the first
        // round. A change of -10 outweighs even 5 hearts, and the result is held at 0, not -5.
        castle->gemCount = hearts;
        EXPECT_FALSE(castle->Damage(-10)) << hearts << " hearts";
        EXPECT_EQ(castle->gemCount, 0);
    }
}

TEST_F(BaseTowerTest, GemsSitOnEvenlySpacedSlots) {
    struct SlotCase {
        int count;
        std::vector<int> slots;
    };
    // The step between slots is a whole number: 12 for two gems, 8 for three, 4 for five.
    // Multiplying first would put the third of five gems at 9 instead of 8.
    const SlotCase cases[] = {{1, {0}}, {2, {0, 12}}, {3, {0, 8, 16}}, {5, {0, 4, 8, 12, 16}}};
    BaseTower* castle = LoadCastle(3);
    for (const SlotCase& c : cases) {
        castle->gemCount = c.count;
        castle->SetGems();
        ASSERT_EQ(static_cast<int>(castle->gems.size()), c.count);
        for (int k = 0; k < c.count; ++k) {
            EXPECT_EQ(BaseTower::SlotOf(k, c.count), c.slots[static_cast<size_t>(k)]);
            // Each gem starts just before its slot and flies on from there.
            const int before = (c.slots[static_cast<size_t>(k)] + BaseTower::kOrbitSamples - 1) % BaseTower::kOrbitSamples;
            // For slot 0 the sample before is the last of the orbit, and for slot 8 it is 7.
            // Adding kOrbitSamples ahead of the remainder keeps the index from becoming -1.
            const vex::Vector3 p = castle->gems[static_cast<size_t>(k)]->transform()->position();
            const vex::Vector3 expected = castle->positions[static_cast<size_t>(before)];
            EXPECT_NEAR(p.x, expected.x, 1e-4f) << c.count << " gems, gem " << k;
            EXPECT_NEAR(p.y, expected.y, 1e-4f) << c.count << " gems, gem " << k;
        }
        Step();
    }
}

TEST_F(BaseTowerTest, OrbitSamplesAreDistinctAndEvenlySpaced) {
    BaseTower* castle = LoadCastle(3);
    float shortest = 1e9f, longest = 0;
    for (int i = 0; i < BaseTower::kOrbitSamples; ++i) {
        const vex::Vector3 a = castle->positions[static_cast<size_t>(i)];
        // The remainder pairs the last sample with sample 0, so the gap that closes the orbit is
        // measured too.
        const vex::Vector3 b = castle->positions[static_cast<size_t>((i + 1) % BaseTower::kOrbitSamples)];
        const float d = std::hypot(a.x - b.x, a.y - b.y);
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    EXPECT_GT(shortest, 0.2f) << "no sample repeats another";
    EXPECT_LT(longest / shortest, 1.3f);
}

TEST_F(BaseTowerTest, LosingAGemDestroysTheLastAndLaysOutTheRest) {
    BaseTower* castle = LoadCastle(3);
    // A copy of the Refs, since the castle lays its own list out again after the loss; the copy
    // still tells which of the old gems lives.
    std::vector<vex::Ref<BaseTowerGem>> before = castle->gems;
    castle->Damage(-1);
    Step();
    EXPECT_TRUE(before[0]);
    EXPECT_TRUE(before[1]);
    EXPECT_FALSE(before[2]) << "the last gem goes";
    EXPECT_TRUE(vex::Log::Contains("<color=red>Remove Gem</color>"));
    EXPECT_NEAR(castle->positions[11].x, castle->gems[1]->transform()->position().x, 0.5f)
        << "gem 1 of 2 flies on from slot 12";
}

TEST_F(BaseTowerTest, GemsDrawBehindTheCastleAboveItAndInFrontBelowIt) {
    BaseTower* castle = LoadCastle(1);
    BaseTowerGem* gem = castle->gems[0].Get();
    const vex::Vector3 c = castle->transform()->position();
    // The orbit tween would carry the gem away from the heights set below.
    gem->StopTweens();
    gem->transform()->SetPosition({c.x, c.y + 0.3f, 0});
    // The draw order is worked out in this call from the gem's height against the castle, so it
    // has to follow SetPosition.
    gem->WayPointChanged(3);
    EXPECT_EQ(gem->sortingOrder(), 499);
    gem->transform()->SetPosition({c.x, c.y - 0.3f, 0});
    gem->WayPointChanged(4);
    EXPECT_EQ(gem->sortingOrder(), 501);
}

TEST_F(BaseTowerTest, GemsCircleAndChangeSidesOnTheirOwn) {
    BaseTower* castle = LoadCastle(1);
    BaseTowerGem* gem = castle->gems[0].Get();
    bool sawBehind = false, sawFront = false;
    // Eight seconds are sampled in tenths; each flag stays set once its side has been seen, so the
    // starting side does not matter.
    for (int i = 0; i < 80; ++i) {
        StepSeconds(0.1f);
        sawBehind |= gem->sortingOrder() == 499;
        sawFront |= gem->sortingOrder() == 501;
    }
    EXPECT_TRUE(sawBehind && sawFront);
}

TEST_F(BaseTowerTest, EverySurvivingHitPunchesTheCameraBurstsAndIsRecorded) {
    AddEventManager();
    BaseTower* castle = LoadCastle(3);
    vex::Transform* camera = castle->mainCamera.Get();
    ASSERT_NE(camera, nullptr);
    const vex::Vector3 rest = camera->localPosition();
    castle->Damage(-1);
    StepSeconds(0.1f);
    EXPECT_TRUE(castle->explodeParticleMini->isPlaying());
    castle->Damage(-1);  // while the first punch still runs
    StepSeconds(0.05f);
    EXPECT_TRUE(vex::Tweens::IsTweening(camera));
    // The second hit lands while the camera is displaced. Had it taken that place as its rest, the
    // camera would end beside the position noted before the first hit.
    StepSeconds(0.6f);
    EXPECT_NEAR(camera->localPosition().x, rest.x, 1e-4f) << "punches never leave the camera off its place";
    EXPECT_NEAR(camera->localPosition().y, rest.y, 1e-4f);
    EXPECT_NE(AnalyticsRecord("GemDestroyed"), nullptr);
}

TEST_F(BaseTowerTest, ExplosionShakesThenHidesTheCrownAndFlashes) {
    BaseTower* castle = LoadCastle(0);
    vex::Transform* camera = castle->mainCamera.Get();
    const vex::Vector3 rest = camera->localPosition();
    EXPECT_FALSE(castle->Damage(-1));
    StepSeconds(0.3f);
    EXPECT_FALSE(vex::Log::Contains("EXPLODE"));
    castle->Damage(0);  // a hit during the shake does not punch
    // This makes 1.3 seconds since the fatal hit, and the check at 0.3 seconds fell inside the
    // shake.
    StepSeconds(1.0f);
    EXPECT_TRUE(vex::Log::Contains("EXPLODE")) << "the shake speeds up, so it ends within 1.5 s";
    EXPECT_FALSE(castle->transform()->Find("Gem")->gameObject()->activeSelf());
    EXPECT_FALSE(castle->transform()->Find("Shadow")->gameObject()->activeSelf());
    EXPECT_TRUE(castle->shineEffect->gameObject()->activeSelf());
    EXPECT_TRUE(castle->explodeParticle->isPlaying());
    StepSeconds(1.5f);
    EXPECT_NEAR(castle->shineEffect->transform()->localScale().x, 25.0f, 1e-3f);
    EXPECT_NEAR(camera->localPosition().x, rest.x, 1e-4f);
}

}  // namespace
}  // namespace vexgame::test
