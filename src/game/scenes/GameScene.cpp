#include "game/scenes/GameScene.h"

#include "game/scenes/SceneKit.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMap.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchivementController.h"
#include "game/defences/BarrierController.h"
#include "game/defences/BaseTower.h"
#include "game/defences/BossSystem.h"
#include "game/defences/TemplateSystem.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/EnemyTemplates.h"
#include "game/enemies/WaveController.h"
#include "game/run/GameController.h"
#include "game/scenes/AchievementsBuilder.h"
#include "game/scenes/DefencesBuilder.h"
#include "game/scenes/ExtraGiftBuilder.h"
#include "game/scenes/CastleBuilder.h"
#include "game/scenes/PanelsBuilder.h"
#include "game/scenes/RateUsBuilder.h"
#include "game/scenes/StoreBuilder.h"
#include "game/scenes/TowerPoolsBuilder.h"
#include "game/scenes/TutorialBuilder.h"
#include "game/scenes/TowersBuilder.h"
#include "game/scenes/PowerUpsBuilder.h"
#include "game/scenes/WalletBuilder.h"
#include "game/ui/KeyboardShortcuts.h"
#include "game/ui/SaveProblemNotice.h"
#include "game/store/ExtraGiftController.h"
#include "game/store/RateUsController.h"
#include "game/towers/TowerController.h"
#include "game/towers/TowerPrefabs.h"
#include "game/tutorial/TutorialSystem.h"
#include "game/ui/TextIndicator.h"
#include "game/ui/UIScaler.h"
#include "game/ui/UIPanelController.h"

namespace vexgame {
namespace {

using vex::Color;
using vex::GameObject;
using vex::RectTransform;
using vex::Transform;
using vex::Vector2;
using scenekit::AddImage;
using scenekit::MakeLayer;
using scenekit::MakeRect;
using scenekit::MakeStretched;
using scenekit::MakeText;

// World layout: the camera shows about 6.75 x 12 units; the castle sits near the bottom
// and enemies come in from above the top edge.
constexpr float kCameraSize = 6.0f;
// The camera on phones narrower than 9:16 (down to 9:19.5).
constexpr float kNarrowCameraSize = 7.3f;
// The middle of the castle's foot, where its hearts circle (its picture's bottom edge is at
// -4.46).
constexpr vex::Vector3 kCastlePosition{0.0f, -3.9f, 0.0f};
constexpr vex::Vector3 kEnemyEntryPosition{0.0f, 8.0f, 0.0f};
// Where an enemy stands when it reaches the castle: just above its towers.
constexpr vex::Vector3 kFinishPosition{0.0f, -1.2f, 0.0f};
// Seconds of game time between an armed wave and its first enemy.
constexpr float kWaveCountdown = 10.0f;
// Floating damage numbers ready before the first blow; more are made when all are in flight.
constexpr int kFloatingTextPool = 12;

// Interface colours.
constexpr Color kTextColor{1.0f, 0.97f, 0.88f, 1.0f};
constexpr Color kDimColor{0.0f, 0.0f, 0.0f, 0.7f};
constexpr Color kTitleColor{0.42f, 0.2f, 0.08f, 1.0f};

// A restart button with a caption above its "WaveIndex" text (or the caption alone); the
// video offers carry the video icon at their right end, so their texts sit left of it.
vex::Button* MakeChoiceButton(const std::string& name, Transform* parent, Vector2 position, const char* sprite,
                              const char* caption, bool withWaveText, bool withAdIcon) {
    RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, position, {640, 150});
    AddImage(rt, sprite, Color::White(), true);
    vex::Button* button = rt->gameObject()->AddComponent<vex::Button>();
    Transform* t = rt->transform();
    const float x = withAdIcon ? -50.0f : 0.0f;
    const float width = withAdIcon ? 480.0f : 600.0f;
    if (withWaveText) {
        MakeText("Caption", t, caption, 40, {x, 28}, {width, 60}, kTextColor, false);
        MakeText("WaveIndex", t, "WAVE 1", 56, {x, -30}, {width, 70}, kTextColor, false);
    } else {
        MakeText("Caption", t, caption, 56, {x, 0}, {width, 80}, kTextColor, false);
    }
    if (withAdIcon) AddImage(MakeRect("AdIcon", t, {1, 0.5f}, {-70, 0}, {90, 90}), "ui_icon_ad");
    return button;
}

// Builds the battlefield; returns its enemy spawner for the wave controller.
EnemySpawner* BuildWorld(GameController* game) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    vex::Camera* camera = cameraObject->AddComponent<vex::Camera>();
    camera->SetOrthographicSize(kCameraSize);
    camera->SetBackgroundColor({0.36f, 0.55f, 0.27f, 1});

    GameObject* battlefield = GameObject::Create("Battlefield");
    Transform* field = battlefield->transform();

    GameObject* castle = GameObject::Create("BaseTower", field);
    castle->transform()->SetPosition(kCastlePosition);
    game->baseTower = castle->AddComponent<BaseTower>();
    BuildCastle(game->baseTower.Get(), cameraObject->transform());

    // The level templates' barrier rows are built under this object.
    GameObject* barriers = GameObject::Create("Barriers", field);
    game->barrierController = barriers->AddComponent<BarrierController>();

    GameObject* entry = GameObject::Create("EnemyEntry", field);
    entry->transform()->SetPosition(kEnemyEntryPosition);

    // The ground the enemies walk on (its outline comes with the level templates, which also
    // build the barrier rows, tower placements, ground and decorations), and the spot before
    // the castle they walk to.
    vex::NavMap* nav = GameObject::Create("NavMap", field)->AddComponent<vex::NavMap>();
    game->templateSystem = BuildDefences(field, nav, game->barrierController.Get());
    GameObject::Create("FinishPos", field)->transform()->SetPosition(kFinishPosition);

    // The living enemies, and the pool folders of the idle ones: 0 the aggressive minions,
    // 1..N the pack's soldiers, 9 the boss.
    GameObject* enemies = GameObject::Create("Enemies", field);
    GameObject* pool = GameObject::Create("EnemyPool", field);
    for (int folder = 0; folder <= EnemySpawner::kBossFolder; ++folder)
        GameObject::Create(std::to_string(folder), pool->transform());
    EnemySpawner* spawner = GameObject::Create("EnemySpawner", field)->AddComponent<EnemySpawner>();
    spawner->activeEnemiesTransform = enemies->transform();
    spawner->enemyPool = pool->transform();
    spawner->barrierController = game->barrierController;
    spawner->enemyPacks = EnemyTemplates::Packs();

    TextIndicator::Create(field, kFloatingTextPool);

    // The towers' template and their projectile pools.
    RegisterTowerPrefabs();
    BuildTowerPools(field);
    return spawner;
}

void BuildSystems(GameController* game, EnemySpawner* spawner) {
    BossSystem* boss = GameObject::Create("BossSystem")->AddComponent<BossSystem>();
    // Boss level lengths; the starting coins and unlock packs come from the boss content.
    // A first boss at wave 10 keeps the opening short; later levels grow by five waves.
    // (The first level must stay at 15 waves or fewer: start-up wipes an old-format save
    // whose wave index passed 14 before any boss was killed.)
    boss->bossLevels = {10, 15, 20, 25, 30};
    boss->bossLevelMode = 30;
    game->bossSystem = boss;
    WaveController* waves = GameObject::Create("WaveController")->AddComponent<WaveController>();
    waves->waveTimerLimit = kWaveCountdown;
    waves->towerController = game->towerController;
    waves->enemySpawner = spawner;
    waves->enemyIconPacks = EnemyTemplates::IconPacks();
    game->waveController = waves;
    game->achivementController = GameObject::Create("AchivementController")->AddComponent<AchivementController>();
    BuildTutorial();
    game->extraGiftController = GameObject::Create("ExtraGiftController")->AddComponent<ExtraGiftController>();
    BuildExtraGift(game->extraGiftController.Get());
    boss->eventSystem = GameObject::Create("EventSystem")->AddComponent<vex::EventSystem>();
}

// The game-over panel: hidden, transparent and letting touches through until a loss.
void BuildGameOverPanel(GameController* game, Transform* canvas) {
    RectTransform* panel = MakeLayer("gameFinishPanel", canvas, 20);
    vex::CanvasGroup* group = panel->GetComponent<vex::CanvasGroup>();
    group->SetAlpha(0);
    group->SetBlocksRaycasts(false);
    Transform* p = panel->transform();

    AddImage(MakeStretched("Dim", p), nullptr, kDimColor, true);
    AddImage(MakeRect("Window", p, {0.5f, 0.5f}, {0, 70}, {900, 1130}), "ui_panel_wood", Color::White(), true);
    MakeText("Title", p, "GAME OVER", 88, {0, 500}, {800, 110}, kTitleColor, false);

    // The band grows from nothing to its full width when the panel opens.
    RectTransform* band = MakeRect("lastReachedWaveBG", p, {0.5f, 0.5f}, {0, 290}, {0, 190});
    AddImage(band, "ui_panel_dark", Color::White(), true);
    MakeText("Caption", band->transform(), "YOU REACHED", 40, {0, 40}, {540, 60}, kTextColor, false,
             vex::TextAnchor::MiddleCenter, vex::FontStyle::Regular);
    MakeText("WaveIndex", band->transform(), "WAVE 1", 64, {0, -30}, {540, 80}, kTextColor, false);

    game->returnToFirstLevel = MakeChoiceButton("returnToFirstLevel", p, {0, 60}, "ui_btn_green", "RETURN TO", true, false);
    game->restartLevel = MakeChoiceButton("restartLevel", p, {0, -130}, "ui_btn_purple", "TRY AGAIN", false, true);
    // The nearest-checkpoint offer is shown only when it is nearer than the first one.
    RectTransform* offer = MakeRect("RewardedVideoOffer", p, {0.5f, 0.5f}, {0, -320}, {640, 150});
    game->returnWithRewardedVideo = MakeChoiceButton("returnWithRewardedVideo", offer->transform(), {0, 0},
                                                     "ui_btn_purple", "RETURN TO", true, true);
    offer->gameObject()->SetActive(false);

    game->gameFinishPanel = panel->gameObject();
    game->gameFinishPanelCanvasGroup = group;
    game->lastReachedWaveBG = band;
    panel->gameObject()->SetActive(false);
}

// The banner that tells the player progress cannot be saved: a dark red card under the wave
// indicator, over every panel; touches pass through it. Hidden until needed.
void BuildSaveProblemNotice(Transform* canvas) {
    RectTransform* layer = MakeLayer("SaveProblemNotice", canvas, 20);
    SaveProblemNotice* notice = layer->gameObject()->AddComponent<SaveProblemNotice>();
    RectTransform* strip = MakeRect("SaveProblemBanner", layer->transform(), {0.5f, 1}, {0, -430}, {860, 130});
    AddImage(strip, "ui_panel_dark", Color{1.0f, 0.55f, 0.5f, 0.95f});
    MakeText("Title", strip->transform(), SaveProblemNotice::kTitle, 44, {0, 24}, {820, 60}, kTextColor, true);
    MakeText("Detail", strip->transform(), SaveProblemNotice::kDetail, 30, {0, -30}, {820, 44}, kTextColor, false,
             vex::TextAnchor::MiddleCenter, vex::FontStyle::Regular);
    strip->gameObject()->SetActive(false);
    notice->banner = strip->gameObject();
}

void BuildInterface(GameController* game) {
    vex::Canvas* canvas = vex::Canvas::Create("UICanvas", 0);
    canvas->SetReferenceResolution({1080, 1920});
    GameObject* root = canvas->gameObject();
    game->uiPanelController = root->AddComponent<UIPanelController>();
    Transform* c = root->transform();

    // The HUD: the wave number at the top. It and the boss count take touches, so that a tap
    // on them is a tap on the interface, not on the battlefield below.
    RectTransform* hud = MakeLayer("HUD", c, 1);
    // A dark plate under the wave number, as under the counters: what walks or flies on the
    // road below never shows through the title.
    AddImage(MakeRect("WaveTitlePlate", hud->transform(), {0.5f, 1}, {0, -110}, {330, 100}), "ui_panel_dark",
             Color::White(), true);
    vex::Text* waveText = MakeText("WaveText", hud->transform(), "", 64, {0, 0}, {600, 90}, kTextColor, false);
    waveText->SetRaycastTarget(true);
    RectTransform* waveRect = waveText->rectTransform();
    waveRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    waveRect->SetAnchoredPosition({0, -110});
    // The number of bosses killed, right of the wave number (shown from boss level 1 on).
    RectTransform* bossCount = MakeRect("KilledBossCount", hud->transform(), {0.5f, 1}, {265, -110}, {170, 90});
    AddImage(MakeRect("BossIcon", bossCount->transform(), {0, 0.5f}, {40, 0}, {80, 80}), "ui_wave_boss", Color::White(), true);
    vex::Text* bossCountText = MakeText("Count", bossCount->transform(), "0", 56, {40, 0}, {90, 80}, kTextColor, false);
    bossCountText->SetRaycastTarget(true);
    bossCount->gameObject()->SetActive(false);

    // The next-wave indicator under the wave number: the icon of what comes, with the time
    // left as a light pie over it; a tap calls the wave at once.
    RectTransform* indicator = MakeRect("WaveIndicator", hud->transform(), {0.5f, 1}, {0, -255}, {170, 170});
    vex::Image* indicatorImage = AddImage(indicator, "ui_wave_normal", Color::White(), true);
    indicator->gameObject()->AddComponent<vex::Button>();
    vex::Image* ring = AddImage(MakeRect("Countdown", indicator->transform(), {0.5f, 0.5f}, {0, 0}, {150, 150}),
                                "ui_radial_fill", {1.0f, 0.86f, 0.35f, 0.45f}, true);
    ring->SetType(vex::Image::Type::Filled);
    ring->SetFillMethod(vex::Image::FillMethod::Radial360);
    ring->SetFillOrigin(vex::Image::Origin360::Top);
    ring->SetRaycastTarget(false);
    indicator->gameObject()->SetActive(false);

    if (WaveController* waves = game->waveController.Get()) {
        waves->waveText = waveText;
        waves->killedBossCountText = bossCountText;
        waves->waveIndicatorImage = indicatorImage;
        waves->waveIndicatorFilledImage = ring;
    }

    // The tab bar's place along the bottom edge; its buttons and panels come with the panels.
    RectTransform* tabBar = MakeLayer("TabBar", c, 2);
    RectTransform* bar = MakeRect("Bar", tabBar->transform(), {0.5f, 0}, {0, 110}, {1080, 220});
    AddImage(bar, "ui_panel_dark", Color::White(), true);
    MakeStretched("TabButtons", bar->transform());
    MakeStretched("TabPanels", tabBar->transform());

    // The wallet: its counters and the double-speed button in the HUD, the pickup pools.
    BuildWallet(hud->transform(), nullptr);
    game->inGameCanvases = {hud->GetComponent<vex::GraphicRaycaster>(), tabBar->GetComponent<vex::GraphicRaycaster>()};
    BuildPanels(game->uiPanelController.Get());
    BuildAchievements(game->achivementController.Get(), c);
    if (UIPanelController* panels = game->uiPanelController.Get()) BuildStore(panels->storeController.Get(), c);
    BuildGameOverPanel(game, c);
    game->rateUsController = BuildRateUsPrompt(c, game->uiPanelController.Get());
    vex::GameObject* camera = GameObject::Find("Main Camera");
    BuildBossPrizePanel(game->bossSystem.Get(), c, camera ? camera->transform() : nullptr, game->uiPanelController.Get());
    BuildSaveProblemNotice(c);
}

// Phones narrower than 9:16 see the whole width of the battlefield: the camera widens its view
// until the field's 6.75 units fit a 9:19.5 screen, and the placement buttons, drawn on a
// canvas authored at the normal view's scale, shrink around the screen's centre in step so
// they stay on their placements.
void FitNarrowScreens(GameController* game) {
    GameObject* camera = GameObject::Find("Main Camera");
    if (!camera) return;
    UIScaler* scaler = camera->AddComponent<UIScaler>();
    scaler->narrowCameraSize = kNarrowCameraSize;
    scaler->narrowUiScale = kCameraSize / kNarrowCameraSize;
    if (TemplateSystem* templates = game->templateSystem.Get())
        for (const vex::Ref<Transform>& buttons : templates->towerButtons) scaler->uiObjects.push_back(buttons);
}

}  // namespace

void BuildGameScene() {
    GameController* game = GameObject::Create("GameController")->AddComponent<GameController>();
    EnemySpawner* spawner = BuildWorld(game);
    BuildSystems(game, spawner);
    BuildInterface(game);
    BuildPowerUps(game);
    ConnectDefencesToPanels(game->templateSystem.Get(), game->uiPanelController.Get());
    BuildTowers(game);
    FitNarrowScreens(game);
    GameObject::Create("KeyboardShortcuts")->AddComponent<KeyboardShortcuts>();
}

int RegisterGameScene() { return vex::SceneManager::RegisterScene(kGameSceneName, BuildGameScene); }

}  // namespace vexgame
