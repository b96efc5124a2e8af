// TemplateSystem and the game's three level templates: which template a boss level gets,
// what it switches on (row, placements and buttons, ground, decorations), the barrier sheet
// (template 2 shares sheet 1), background and fog, the boss picture's own cycle, and the
// authored layouts (six barriers across the road with a gate in the middle, eight to ten
// placements beside it).
#include "game/defences/TemplateSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "DefencesFixture.h"
#include "engine/io/Resources.h"
#include "engine/io/ScopedEnv.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace vextest {
namespace {

using vexgame::TemplateSystem;

class TemplateSystemTest : public DefencesTest {
protected:
    static bool Active(const std::string& name) {
        vex::GameObject* go = vex::GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
};

TEST_F(TemplateSystemTest, BossLevelsTakeTurnsAmongTheThreeTemplates) {
    const int expected[] = {0, 1, 2, 0, 1};
    for (int boss = 0; boss < 5; ++boss) {
        Load(boss);
        const int t = expected[boss];
        SCOPED_TRACE("boss level " + std::to_string(boss));
        EXPECT_EQ(templates->templateIndex, t);
        EXPECT_EQ(templates->maxBossCount, 3);
        for (int other = 0; other < 3; ++other) {
            const std::string n = std::to_string(other);
            EXPECT_EQ(Active("Barriers_" + n), other == t) << n;
            EXPECT_EQ(Active("LevelTiles_" + n), other == t) << n;
            EXPECT_EQ(Active("TowerButtons_" + n), other == t) << n;
            EXPECT_EQ(Active("Ground_" + n), other == t) << n;
            EXPECT_EQ(Active("Decorations_" + n), other == t) << n;
        }
        // The controller got this template's row and its sheet: template 2 uses sheet 1.
        const std::vector<vex::Sprite*>& sheet = Sheet(t == 2 ? 1 : t);
        vex::Transform* row = templates->barriers[static_cast<size_t>(t)].Get();
        ASSERT_EQ(barriers->allBarriers.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(Row(i)->transform()->parent(), row);
            EXPECT_EQ(Shown(Row(i)), sheet[0]);
            EXPECT_EQ(Row(i)->barrierDeathSprite, sheet.back());
        }
        EXPECT_EQ(templates->background->sprite(), templates->backgroundSprites[static_cast<size_t>(t)]);
        EXPECT_EQ(templates->fog->color(), templates->fogColors[static_cast<size_t>(t)]);
    }
    EXPECT_NE(templates->fogColors[0], templates->fogColors[1]) << "each template has its own fog";
    EXPECT_NE(templates->backgroundSprites[0], templates->backgroundSprites[2]);
}

TEST_F(TemplateSystemTest, BossPictureCyclesByItsOwnCount) {
    ASSERT_EQ(templates->bossImages.size(), 2u);
    vex::RectTransform* icon = vex::RectTransform::Create("BossIcon", nullptr);
    vex::Image* picture = icon->gameObject()->AddComponent<vex::Image>();
    templates->bossImageOnLevelCompletePanel = picture;
    for (int boss = 0; boss < 5; ++boss) {
        templates->SetBossParameters(boss, 5);
        templates->SetLevelImages();
        EXPECT_EQ(picture->sprite(), templates->bossImages[static_cast<size_t>(boss % 2)]) << boss;
    }
    EXPECT_EQ(templates->templateIndex, 1) << "while the templates cycle by three";
}

TEST_F(TemplateSystemTest, PlacementsPairWithButtonsCentredOverThem) {
    const size_t expected[] = {10, 9, 8};
    for (int t = 0; t < 3; ++t) {
        Load(t);
        SCOPED_TRACE("template " + std::to_string(t));
        ASSERT_EQ(templates->activePlacementSprites.size(), expected[t]);
        ASSERT_EQ(templates->activeTowerButtons.size(), expected[t]);
        for (size_t i = 0; i < expected[t]; ++i) {
            vex::SpriteRenderer* spot = templates->activePlacementSprites[i].Get();
            vex::Button* button = templates->activeTowerButtons[i].Get();
            EXPECT_EQ(spot->sprite(), vex::Sprites::Get("tower_spot"));
            EXPECT_EQ(spot->gameObject()->name(), "Placement_" + std::to_string(i));
            EXPECT_EQ(button->gameObject()->name(), "TowerButton_" + std::to_string(i));
            const vex::Vector3 at = spot->transform()->position();
            const vex::Vector2 pos = button->GetComponent<vex::RectTransform>()->anchoredPosition();
            EXPECT_NEAR(pos.x, at.x * 160.0f, 0.01f);
            EXPECT_NEAR(pos.y, at.y * 160.0f, 0.01f);
        }
    }
}

// Every way down the road passes the middle, within reach of the towers on both sides: a walk
// that starts above either end of the row is sent round to the gate.
TEST_F(TemplateSystemTest, AuthoredLayoutsCloseTheRowsEndsWithAGateInTheMiddleAndPlacementsWithinAThumbsReach) {
    for (int t = 0; t < 3; ++t) {
        Load(t);
        SCOPED_TRACE("template " + std::to_string(t));
        // Six barriers across the road, ordered left to right, three either side of the gate.
        ASSERT_EQ(barriers->allBarriers.size(), 6u);
        for (size_t i = 1; i < 6; ++i)
            EXPECT_LT(Row(i - 1)->transform()->position().x, Row(i)->transform()->position().x);
        const float gateLeft = Row(2)->transform()->position().x, gateRight = Row(3)->transform()->position().x;
        EXPECT_LT(gateLeft, 0.0f);
        EXPECT_GT(gateRight, 0.0f);
        for (float startX : {-1.7f, 0.0f, 1.7f}) {
            const float rowY = Row(startX < 0 ? 0 : 5)->transform()->position().y;
            std::vector<vex::Vector2> path;
            ASSERT_EQ(nav->FindPath({startX, rowY + 2.0f}, vex::Vector2(kFinish), path), vex::NavPathStatus::Complete);
            vex::Vector2 from{startX, rowY + 2.0f};
            float crossing = NAN;
            for (vex::Vector2 to : path) {
                const float y = Row(2)->transform()->position().y;
                if (std::isnan(crossing) && from.y >= y && to.y < y)
                    crossing = from.x + (to.x - from.x) * (from.y - y) / (from.y - to.y);
                from = to;
            }
            EXPECT_GT(crossing, gateLeft) << "from " << startX;
            EXPECT_LT(crossing, gateRight) << "from " << startX;
        }
        // Placements: beside the road, apart from each other, on screen above the tab bar and
        // below the wave indicator.
        const auto& spots = templates->activePlacementSprites;
        for (size_t i = 0; i < spots.size(); ++i) {
            const vex::Vector3 a = spots[i]->transform()->position();
            EXPECT_GT(std::fabs(a.x), 2.0f) << i << " stands off the road";
            EXPECT_LT(std::fabs(a.x) + 0.45f, 3.38f) << i << " is on screen";
            EXPECT_GT(a.y, -4.3f) << i;
            EXPECT_LT(a.y, 3.3f) << i;
            for (size_t k = 0; k < i; ++k) {
                const vex::Vector3 b = spots[k]->transform()->position();
                EXPECT_TRUE(std::fabs(a.x - b.x) > 1.0f || std::fabs(a.y - b.y) > 1.2f) << i << " and " << k;
            }
        }
    }
}

TEST_F(TemplateSystemTest, TemplateWithoutExtraObjectsSwitchesNothingElseOn) {
    vex::GameObject* extra = vex::GameObject::Create("Extra");
    extra->SetActive(false);
    TemplateSystem* bare = vex::GameObject::Create("Bare")->AddComponent<TemplateSystem>();
    bare->barriers = {templates->barriers[0], templates->barriers[1]};
    bare->backgroundObjects.resize(1);
    bare->backgroundObjects[0].gameObjects.emplace_back(extra);
    bare->SetBossParameters(1, 5);
    bare->SetLevelImages();  // template 1 lists no objects
    EXPECT_FALSE(extra->activeSelf());
    bare->SetBossParameters(2, 5);
    EXPECT_EQ(bare->templateIndex, 0) << "two rows, two templates";
    bare->SetLevelImages();
    EXPECT_TRUE(extra->activeSelf());
}


// A level template file with coordinates no battlefield has (1e30, -1e300, 3.4e38): each
// number is held to the builder's range, so the battlefield is built and drawn, placements
// and their buttons included, without an overflow anywhere.
TEST_F(TemplateSystemTest, HugeTemplateCoordinatesAreHeldInsideTheBuildersRange) {
    namespace fs = std::filesystem;
    const fs::path real = vex::Resources::Root();
    ASSERT_FALSE(real.empty());
    const fs::path copy = fs::path(dir_.path()) / "assets";
    fs::create_directories(copy / "content");
    for (const auto& entry : fs::directory_iterator(real))
        if (entry.path().filename() != "content") fs::create_directory_symlink(entry.path(), copy / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(real / "content"))
        if (entry.path().filename() != "LevelTemplates.json")
            fs::create_symlink(entry.path(), copy / "content" / entry.path().filename());
    std::ifstream in(real / "content" / "LevelTemplates.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(text.str());
    for (auto& t : json["templates"]) {
        for (auto& b : t["barriers"]) b = {1e30, -1e300};
        for (auto& side : t["towerPlacements"])
            for (auto& p : side) p = {3.4e38, -3.4e38};
        for (auto& d : t["decorations"]) {
            d["x"] = 1e300;
            d["scale"] = 3.4e38;
        }
    }
    json["road"]["halfWidth"] = 1e300;
    std::ofstream(copy / "content" / "LevelTemplates.json") << json.dump();

    vex::test::ScopedEnv env("VEXMOOR_ASSETS_DIR", copy.c_str());
    vex::Resources::Reset();
    Load(0);
    vex::Resources::Reset();
    ASSERT_FALSE(templates->activePlacementSprites.empty());
    for (const auto& ref : templates->activePlacementSprites) {
        const vex::Vector3 at = ref.Get()->transform()->position();
        EXPECT_LE(std::fabs(at.x), 1000.0f);
        EXPECT_LE(std::fabs(at.y), 1000.0f);
    }
    for (const auto& ref : templates->activeTowerButtons) {
        const vex::Vector2 pos = ref.Get()->GetComponent<vex::RectTransform>()->anchoredPosition();
        EXPECT_TRUE(std::isfinite(pos.x) && std::isfinite(pos.y));
    }
    for (const auto& b : barriers->allBarriers) EXPECT_LE(std::fabs(b->transform()->position().x), 1000.0f);
    StepSeconds(1.0f);  // drawn and stepped
}

}  // namespace
}  // namespace vextest
