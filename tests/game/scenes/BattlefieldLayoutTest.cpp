// The battlefield as the player sees it in the real game scene, on a 9:16 phone and on a
// narrow 9:19.5 one: the hearts circling the castle stay clear of every piece of the
// interface over a whole orbit; a tap on the HUD's counters and wave number counts as a tap
// on the interface (an armed meteor is put away, not fired); the tower menus leave the coin
// and gem counters in sight wherever they open, and close when the wave-completed popup or
// the game-over panel comes up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/defences/BaseTower.h"
#include "game/defences/BaseTowerGem.h"
#include "engine/input/Input.h"
#include "game/powerups/Meteor.h"
#include "game/powerups/PowerUpController.h"
#include "game/powerups/UpgradablePowerUp.h"
#include "game/towers/TowerController.h"
#include "game/currency/CurrencyController.h"
#include "game/ui/SpriteMap.h"
#include "engine/tween/Tweens.h"
#include "game/towers/TowerEditor.h"
#include "game/towers/TowerUpgrades.h"
#include "engine/ui/Image.h"
#include "game/run/GameControllerTestFixture.h"

namespace vexgame::test {
namespace {

struct ScreenRect {
    float left, top, right, bottom;
    bool Overlaps(const ScreenRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

struct Screen {
    int width, height;
};

class BattlefieldLayoutTest : public GameControllerTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        GameControllerTest::SetUp();
        vex::Renderer::InitNull(GetParam().width, GetParam().height);
        vex::UiSystem::Reset();
        vex::UiSystem::Install();
    }
    void TearDown() override {
        GameControllerTest::TearDown();
        vex::UiSystem::Reset();
        vex::UiRenderer::Uninstall();
        vex::Renderer::Shutdown();
        vex::Fonts::Reset();
    }

    // The alpha the canvas groups above `go` leave it.
    static float GroupAlpha(const vex::GameObject* go) {
        float alpha = 1;
        for (const vex::Transform* t = go->transform(); t; t = t->parent())
            if (auto* group = t->gameObject()->GetComponent<vex::CanvasGroup>()) alpha *= group->alpha();
        return alpha;
    }
    // Every piece of the interface that shows now, by name, with its rectangle on the screen.
    static std::vector<std::pair<std::string, ScreenRect>> VisibleInterface() {
        std::vector<vex::Graphic*> graphics;
        vex::FindObjectsOfType(graphics);
        std::vector<std::pair<std::string, ScreenRect>> shown;
        for (vex::Graphic* g : graphics) {
            if (!g->isActiveAndEnabled() || g->color().a * GroupAlpha(g->gameObject()) < 0.02f) continue;
            if (auto* text = dynamic_cast<vex::Text*>(g); text && text->text().empty()) continue;
            vex::Vector2 c[4];
            g->rectTransform()->GetScreenCorners(c);
            ScreenRect r{c[0].x, c[0].y, c[0].x, c[0].y};
            for (const vex::Vector2& p : c) {
                r.left = std::min(r.left, p.x);
                r.right = std::max(r.right, p.x);
                r.top = std::min(r.top, p.y);
                r.bottom = std::max(r.bottom, p.y);
            }
            if (r.right - r.left < 1 || r.bottom - r.top < 1) continue;
            shown.emplace_back(g->gameObject()->name(), r);
        }
        return shown;
    }
    // Each circling heart's picture on the screen.
    static std::vector<ScreenRect> Hearts(const BaseTower* castle) {
        const vex::Camera* camera = vex::Camera::main();
        std::vector<ScreenRect> hearts;
        for (const vex::Ref<BaseTowerGem>& gem : castle->gems) {
            if (!gem) continue;
            const vex::Transform* t = gem->transform();
            const vex::Vector3 at = camera->WorldToScreenPoint(t->position());
            // The heart picture is 0.35 units across at scale 1.
            const float half = 0.35f * 0.5f * t->lossyScale().x * camera->pixelsPerUnit();
            hearts.push_back({at.x - half, at.y - half, at.x + half, at.y + half});
        }
        return hearts;
    }
};

TEST_P(BattlefieldLayoutTest, TheHeartsStayClearOfTheInterfaceOverAWholeOrbit) {
    SetPlayedBefore();
    GameController* game = LoadGame();
    ASSERT_NE(game, nullptr);
    BaseTower* castle = game->baseTower.Get();
    ASSERT_NE(castle, nullptr);
    StepSeconds(1.5f);  // the hearts have grown in
    ASSERT_EQ(castle->gems.size(), 3u);
    const vex::Camera* camera = vex::Camera::main();
    ASSERT_NE(camera, nullptr);

    const std::vector<std::pair<std::string, ScreenRect>> interface = VisibleInterface();
    // The interface the battle shows: the power-up buttons, the double-speed button, the
    // counters and the tab bar are all among what is checked.
    for (const char* name : {"MeteorButton", "TowerBoostButton", "SpeedX2Button", "CoinCounter", "Bar"})
        EXPECT_TRUE(std::any_of(interface.begin(), interface.end(), [&](const auto& p) { return p.first == name; }))
            << name;

    int frontSamples = 0;
    for (float t = 0; t < castle->tweenDuration; t += 0.1f) {
        for (const ScreenRect& heart : Hearts(castle)) {
            EXPECT_GE(heart.left, 0.0f);
            EXPECT_LE(heart.right, static_cast<float>(GetParam().width));
            for (const auto& [name, rect] : interface)
                EXPECT_FALSE(heart.Overlaps(rect)) << "a heart at " << heart.left << "," << heart.top << " lies under "
                                                   << name << " at " << t << " s";
        }
        for (const vex::Ref<BaseTowerGem>& gem : castle->gems)
            frontSamples += gem->transform()->position().y <= castle->transform()->position().y;
        StepSeconds(0.1f);
    }
    EXPECT_GT(frontSamples, 0) << "the orbit's lower half passes in front of the castle";
}

// The meteor armed, then a tap on a piece of the HUD: the meteor is put away and nothing
// falls; a tap on the open battlefield still fires it.
TEST_P(BattlefieldLayoutTest, TappingTheCountersOrTheWaveNumberPutsAnArmedMeteorAway) {
    std::ofstream(dir_ / "PowerUpDatas.json")
        << R"({"allPowerUpDatas":[{"ID":"Meteor","powerUpLevel":1,"powerUpCooldown":0.0}]})";
    SetPlayedBefore();
    GameController* game = LoadGame();
    ASSERT_NE(game, nullptr);
    StepSeconds(2.0f);  // the wave number has faded in
    auto* meteor = dynamic_cast<Meteor*>(game->powerUpController->powerUps[0]->powerUp.Get());
    ASSERT_NE(meteor, nullptr);
    for (const char* name : {"CoinCounter", "GemCounter", "WaveText"}) {
        ASSERT_TRUE(Press("MeteorButton")) << name;
        ASSERT_TRUE(meteor->readyToUse) << name;
        StepSeconds(0.6f);  // the button's grow has ended
        vex::RectTransform* rt = Find(name)->GetComponent<vex::RectTransform>();
        ASSERT_NE(rt, nullptr) << name;
        vex::Input::Tap(rt->ScreenPosition());
        Step(3);
        EXPECT_FALSE(meteor->readyToUse) << "a tap on " << name << " puts the meteor away";
        EXPECT_FALSE(meteor->isActive) << "a tap on " << name << " fires nothing";
        StepSeconds(0.6f);
    }
    // The same aim on the open road fires it.
    ASSERT_TRUE(Press("MeteorButton"));
    StepSeconds(0.6f);
    const vex::Vector3 road = vex::Camera::main()->WorldToScreenPoint({0.0f, 2.5f, 0.0f});
    vex::Input::Tap({road.x, road.y});
    Step(3);
    EXPECT_TRUE(meteor->isActive);
}

ScreenRect RectOf(const vex::GameObject* go) {
    vex::Vector2 c[4];
    vex::RectTransform::Of(const_cast<vex::GameObject*>(go))->GetScreenCorners(c);
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

int LayerOrder(const vex::GameObject* go) {
    for (const vex::Transform* t = go->transform(); t; t = t->parent())
        if (auto* canvas = t->gameObject()->GetComponent<vex::Canvas>(); canvas && (canvas->overrideSorting() || !t->parent()))
            return canvas->sortingOrder();
    return 0;
}

// The buy menu on every placement of the first level: it never covers a counter or a button
// along the top, and the counters draw over the menus' layer as well.
TEST_P(BattlefieldLayoutTest, TheBuyMenuLeavesTheCountersInSightOnEveryPlacement) {
    SetPlayedBefore();
    GameController* game = LoadGame();
    ASSERT_NE(game, nullptr);
    StepSeconds(0.5f);
    TowerEditor* editor = Find("TowerEditor")->GetComponent<TowerEditor>();
    ASSERT_NE(editor, nullptr);
    vex::GameObject* menu = editor->towerMenu->gameObject();
    for (const char* counter : {"CoinCounter", "GemCounter"})
        EXPECT_GT(LayerOrder(Find(counter)), LayerOrder(menu)) << counter << " draws over the tower menus";
    ASSERT_GE(editor->towerPlacementItems.size(), 8u);
    for (size_t i = 0; i < editor->towerPlacementItems.size(); ++i) {
        const std::string placement = "TowerPlacement" + std::to_string(i);
        ASSERT_TRUE(Press(placement.c_str())) << placement;
        StepSeconds(0.5f);  // opened to full size
        ASSERT_TRUE(menu->activeSelf());
        const ScreenRect shown = RectOf(menu);
        for (const char* counter : {"CoinCounter", "GemCounter", "WaveText", "SettingsButton", "SpeedX2Button"})
            EXPECT_FALSE(shown.Overlaps(RectOf(Find(counter)))) << "the menu on " << placement << " covers " << counter;
        EXPECT_GE(shown.top, -0.5f) << placement;
        EXPECT_LE(shown.bottom, static_cast<float>(GetParam().height) + 0.5f) << placement;
        editor->TowerEditCancel(true);
        StepSeconds(0.5f);
    }
}

// A menu left open when the wave-completed popup shows, or when the run is lost, closes.
TEST_P(BattlefieldLayoutTest, TheTowerMenusCloseForTheWavePopupAndTheGameOverPanel) {
    SetPlayedBefore();
    vex::Prefs::SetInt(Constants::coinCount, 500);
    GameController* game = LoadGame();
    ASSERT_NE(game, nullptr);
    StepSeconds(0.5f);
    TowerEditor* editor = Find("TowerEditor")->GetComponent<TowerEditor>();
    game->towerController->towerUpgrades[0]->isUnlocked = true;

    ASSERT_TRUE(Press("TowerPlacement2"));
    StepSeconds(0.5f);
    ASSERT_TRUE(editor->towerEditMenuIsActive);
    game->uiPanelController->LevelCompleteEvent(1, 10, false);
    EXPECT_FALSE(editor->towerEditMenuIsActive) << "the popup closes the buy menu";
    StepSeconds(0.5f);
    EXPECT_FALSE(editor->towerMenu->gameObject()->activeSelf());
    EXPECT_FALSE(editor->towerEditCancelPanel->gameObject()->activeSelf());

    // A tower there, its edit menu open, and the run is lost.
    ASSERT_TRUE(Press("TowerPlacement2"));
    StepSeconds(0.5f);
    ASSERT_TRUE(Press("BuyButton0"));
    StepSeconds(0.5f);
    ASSERT_TRUE(editor->IsPlacementTaken(2));
    ASSERT_TRUE(Press("TowerPlacement2"));
    StepSeconds(0.5f);
    ASSERT_TRUE(editor->towerEditMenu->gameObject()->activeSelf());
    Lose(game);
    EXPECT_FALSE(editor->towerEditMenuIsActive) << "the loss closes the edit menu";
    StepSeconds(3.0f);
    EXPECT_FALSE(editor->towerEditMenu->gameObject()->activeSelf()) << "nothing of it stays behind the game-over panel";
}

// The power-up panel's unlock on offer that the gems do not cover reads passive, and a tap on
// it shakes it and flashes the gem counter; nothing is bought.
TEST_P(BattlefieldLayoutTest, AnUnlockTheGemsDoNotCoverReadsPassiveAndATapOnItAnswers) {
    SetPlayedBefore();
    vex::Prefs::SetInt(Constants::waveIndex, 9);
    vex::Prefs::SetInt(Constants::lastReachedWave, 9);
    vex::Prefs::SetInt(Constants::gemCount, 2);
    GameController* game = LoadGame();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(Press("TabButton1"));
    StepSeconds(0.6f);
    UpgradablePowerUp* meteor = game->powerUpController->powerUps[0].Get();
    ASSERT_GT(meteor->baseCost, 2);
    EXPECT_EQ(meteor->upgradeCostText->color(), SpriteMap::instance->passiveTextColor);
    vex::Text* gems = Find("GemCounter")->transform()->Find("Count")->gameObject()->GetComponent<vex::Text>();
    ASSERT_TRUE(Press("UpgradeMeteor"));
    EXPECT_TRUE(vex::Tweens::IsTweening(meteor->upgradeButton->transform())) << "the button shakes";
    EXPECT_TRUE(vex::Tweens::IsTweening(gems)) << "the gem counter flashes";
    EXPECT_FALSE(meteor->isUnlocked);
    EXPECT_EQ(CurrencyController::instance->targetGemCount, 2);
}

INSTANTIATE_TEST_SUITE_P(Phones, BattlefieldLayoutTest,
                         ::testing::Values(Screen{1080, 1920}, Screen{1080, 2340}, Screen{720, 1280}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace vexgame::test
