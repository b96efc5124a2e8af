#include "game/scenes/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiAutomation.h"
#include "game/currency/CoinPool.h"
#include "game/currency/CurrencyController.h"
#include "game/currency/GemPool.h"
#include "game/currency/Pickup.h"
#include "game/defences/BaseTower.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/WaveController.h"
#include "game/powerups/PowerUpController.h"
#include "game/powerups/UpgradablePowerUp.h"
#include "game/run/GameController.h"
#include "game/scenes/GameScene.h"
#include "game/store/RateUsController.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerController.h"
#include "game/towers/TowerEditor.h"
#include "game/towers/TowerPropertyEditor.h"
#include "game/towers/TowerUpgrades.h"
#include "game/tutorial/TutorialSystem.h"
#include "game/ui/UIPanelController.h"

namespace vexgame {
namespace {

constexpr int kTowerTypes = 6;
constexpr int kUpgradeIntent = 100;
// Upgrades bought in one visit of the edit menu, so coins also go to new towers.
constexpr int kUpgradesPerVisit = 2;
// The height on the field where a tower covers the most road: a little above the barriers'
// row, so it fires on enemies coming down and on those stopped at the rocks.
constexpr float kBestTowerHeight = 1.5f;
// How much nearer the middle a placement on the crowded side must be to be chosen.
constexpr float kOtherSideBonus = 1.2f;
// The reach of an aimed power-up's blow, for finding the crowd to aim at.
constexpr float kCrowdRadius = 1.5f;
// Gems kept back from power-up levels, so new tower types can still be unlocked.
constexpr int kGemReserve = 5;
// Real seconds the rating prompt is read before it is answered.
constexpr float kRatingReadSeconds = 1.5f;
// Real seconds before the tower upgrade panel is opened again after a visit that bought nothing.
constexpr float kRevisitSeconds = 10.0f;
// Real seconds a tab's panel takes to slide fully into view; until then its lower entries lie
// outside the list's window and cannot be pressed, so an empty verdict waits for it.
constexpr float kPanelSettleSeconds = 0.5f;

// Every object from go down (go first), shown or not, in the order a scene walk visits them.
template <class Visit> void WalkAll(vex::GameObject* go, Visit& visit) {
    visit(go);
    vex::Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) WalkAll(t->GetChild(i)->gameObject(), visit);
}

// Where an object stands in a walk over the loaded scenes (the active one, then the kept
// one): its scene's place, its root's place, then its place among its siblings at each level.
// Deeper than the key holds, the remaining levels are left out.
struct WalkKey {
    static constexpr int kDepth = 12;
    int depth = 0;
    int steps[kDepth + 2] = {};

    explicit WalkKey(vex::GameObject* go) {
        int chain[kDepth + 1];
        int n = 0;
        vex::Transform* t = go->transform();
        while (vex::Transform* parent = t->parent()) {
            int index = 0;
            while (index < parent->childCount() && parent->GetChild(index) != t) ++index;
            if (n < kDepth) chain[n++] = index;
            t = parent;
        }
        vex::GameObject* root = t->gameObject();
        vex::Scene* scene = root->scene();
        steps[0] = scene == vex::SceneManager::GetActiveScene() ? 0 : 1;
        int rootIndex = 0;
        if (scene) {
            const std::vector<vex::GameObject*>& roots = scene->roots();
            while (rootIndex < static_cast<int>(roots.size()) && roots[rootIndex] != root) ++rootIndex;
        }
        steps[1] = rootIndex;
        depth = 2;
        while (n > 0) steps[depth++] = chain[--n];
    }
    bool operator<(const WalkKey& o) const {
        for (int i = 0; i < depth && i < o.depth; ++i)
            if (steps[i] != o.steps[i]) return steps[i] < o.steps[i];
        return depth < o.depth;
    }
};

TowerController* Towers() {
    GameController* game = GameController::instance;
    return game ? game->towerController.Get() : nullptr;
}

TowerEditor* Menu() {
    TowerController* towers = Towers();
    return towers ? towers->towerEditor.Get() : nullptr;
}

// Where a world point shows on the screen, and whether a finger could touch the battlefield
// there: on the screen and not under any part of the interface (the counters, the power-up
// buttons, the placements, an open panel), which would take the touch instead.
bool OpenField(vex::Vector3 world, vex::Vector2& screen) {
    vex::Camera* camera = vex::Camera::main();
    if (!camera) return false;
    const vex::Vector3 s = camera->WorldToScreenPoint(world);
    screen = {s.x, s.y};
    if (s.x < 0 || s.y < 0 || s.x >= camera->pixelWidth() || s.y >= camera->pixelHeight()) return false;
    return vex::GraphicRaycaster::Raycast(screen) == nullptr;
}

// The living enemies on the battlefield, as the spawner keeps them (in the order they came).
void LivingEnemies(std::vector<Enemy*>& all) {
    all.clear();
    GameController* game = GameController::instance;
    WaveController* waves = game ? game->waveController.Get() : nullptr;
    EnemySpawner* spawner = waves ? waves->enemySpawner.Get() : nullptr;
    if (!spawner) return;
    for (const vex::Ref<Enemy>& ref : spawner->allActiveEnemies)
        if (Enemy* e = ref.Get(); e && e->isActive && !e->isDeath && e->gameObject()->activeInHierarchy()) all.push_back(e);
}

// A button's name made of its stem and a number ("TowerPlacement12"), written into `buf`.
const char* Numbered(char (&buf)[48], const char* stem, int number) {
    std::snprintf(buf, sizeof buf, "%s%d", stem, number);
    return buf;
}

// The enemy position with the most of `enemies` within `radius`, and how many stand there.
// Only positions a finger can reach count: a crowd under the interface cannot be aimed at.
int BestCrowd(const std::vector<Enemy*>& enemies, float radius, vex::Vector3& where) {
    int best = 0;
    for (Enemy* a : enemies) {
        const vex::Vector3 pa = a->transform()->position();
        int count = 0;
        for (Enemy* b : enemies) {
            const vex::Vector3 pb = b->transform()->position();
            const float dx = pa.x - pb.x, dy = pa.y - pb.y;
            if (dx * dx + dy * dy <= radius * radius) ++count;
        }
        // Whether a finger reaches it is asked only of a crowd that would be the new best.
        vex::Vector2 screen;
        if (count > best && OpenField(pa, screen)) {
            best = count;
            where = pa;
        }
    }
    return best;
}

// Whether a badge object is showing.
bool Shown(const vex::Ref<vex::GameObject>& badge) { return badge && badge->activeInHierarchy(); }

// A power-up the wave record already allows is still locked: gems are saved for it rather
// than spent on tower-type levels, as its entry in the power-up panel shows.
bool SavingForAPowerUp() {
    GameController* game = GameController::instance;
    PowerUpController* powers = game ? game->powerUpController.Get() : nullptr;
    if (!powers) return false;
    for (const auto& ref : powers->powerUps)
        if (const UpgradablePowerUp* up = ref.Get(); up && !up->isUnlocked && game->lastReachedWave >= up->requaredLevel - 1)
            return true;
    return false;
}

// Taps the battlefield at a world point, when a finger could touch it there.
bool TapWorld(vex::Vector3 world) {
    vex::Vector2 screen;
    if (!OpenField(world, screen)) return false;
    vex::Input::Tap(screen);
    return true;
}

}  // namespace

// A pickup with its place in the walk, and where it stood in the gathered list.
struct AutoPlayer::KeyedPickup {
    WalkKey key;
    size_t index;
};

AutoPlayer::AutoPlayer() = default;
AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::Begin() {
    if (vex::GameObject::Find("AutoPlayer")) return;
    vex::GameObject* go = vex::GameObject::Create("AutoPlayer");
    vex::SceneManager::DontDestroyOnLoad(go);
    go->AddComponent<AutoPlayer>();
    vex::Log::Run("Autoplay: the built-in player is playing.");
}

void AutoPlayer::Did(std::string_view what, std::string_view detail) {
    didLine_.assign("Autoplay: ");
    didLine_ += what;
    didLine_ += detail;
    vex::Log::Info(didLine_);
}

bool AutoPlayer::ClosePanel(vex::GameObject* panel, const char* what) {
    vex::Transform* close = panel->transform()->Find("CloseButton");
    if (!close || !vex::UiAutomation::CanPress(close->gameObject())) return false;
    vex::UiAutomation::Press(close->gameObject());
    Did("close the ", what);
    return true;
}

void AutoPlayer::RefreshSceneBook() {
    vex::Scene* active = vex::SceneManager::GetActiveScene();
    vex::Scene* kept = vex::SceneManager::PersistentIfAny();
    const size_t keptRoots = kept ? kept->roots().size() : 0;
    GameController* game = GameController::instance;
    vex::GameObject* owner = game ? game->gameObject() : nullptr;
    if (active == bookScene_ && kept == bookPersistent_ && keptRoots == bookPersistentRoots_ && owner &&
        bookOwner_.Get() == owner)
        return;
    bookScene_ = active;
    bookPersistent_ = kept;
    bookPersistentRoots_ = keptRoots;
    bookOwner_ = owner;
    names_.clear();
    coinPools_.clear();
    gemPools_.clear();
    bookPickups_.clear();
    auto visit = [this](vex::GameObject* go) {
        auto it = names_.find(go->name());
        if (it == names_.end()) it = names_.emplace(std::string(go->name()), std::vector<vex::Ref<vex::GameObject>>{}).first;
        it->second.emplace_back(go);
        if (CoinPool* pool = go->GetComponent<CoinPool>()) coinPools_.emplace_back(pool);
        if (GemPool* pool = go->GetComponent<GemPool>()) gemPools_.emplace_back(pool);
        if (Pickup* pickup = go->GetComponent<Pickup>()) bookPickups_.emplace_back(pickup);
    };
    vex::Scene* scenes[] = {active, kept};
    for (vex::Scene* s : scenes) {
        if (!s) continue;
        for (vex::GameObject* root : s->roots()) WalkAll(root, visit);
    }
}

vex::GameObject* AutoPlayer::FindActive(std::string_view name) {
    RefreshSceneBook();
    auto it = names_.find(name);
    if (it == names_.end()) return nullptr;
    for (const vex::Ref<vex::GameObject>& ref : it->second)
        if (vex::GameObject* go = ref.Get(); go && go->activeInHierarchy() && go->name() == name) return go;
    return nullptr;
}

bool AutoPlayer::CanPress(std::string_view name) {
    vex::GameObject* go = FindActive(name);
    return go && vex::UiAutomation::CanPress(go);
}

void AutoPlayer::ShownPickups(std::vector<Pickup*>& out) {
    RefreshSceneBook();
    out.clear();
    // The pickups there were when the scene was read, and those the pools made since.
    auto take = [&out](Pickup* p) {
        if (p && p->isActive() && !p->isCollecting() && p->gameObject()->activeInHierarchy() &&
            std::find(out.begin(), out.end(), p) == out.end())
            out.push_back(p);
    };
    for (const vex::Ref<Pickup>& pickup : bookPickups_) take(pickup.Get());
    for (const vex::Ref<CoinPool>& pool : coinPools_)
        if (CoinPool* c = pool.Get())
            for (const vex::Ref<Coin>& coin : c->allCoins) take(coin.Get());
    for (const vex::Ref<GemPool>& pool : gemPools_)
        if (GemPool* g = pool.Get())
            for (const vex::Ref<Gem>& gem : g->allGems) take(gem.Get());
    if (out.size() < 2) return;
    // Each pickup's place in the walk is worked out once; ties keep the gathering order.
    keyed_.clear();
    for (size_t i = 0; i < out.size(); ++i) keyed_.push_back({WalkKey(out[i]->gameObject()), i});
    std::sort(keyed_.begin(), keyed_.end(), [](const KeyedPickup& a, const KeyedPickup& b) {
        if (a.key < b.key) return true;
        if (b.key < a.key) return false;
        return a.index < b.index;
    });
    sorted_.clear();
    for (const KeyedPickup& k : keyed_) sorted_.push_back(out[k.index]);
    out.swap(sorted_);
}

bool AutoPlayer::Press(const char* name) {
    vex::GameObject* go = FindActive(name);
    if (!go || !vex::UiAutomation::CanPress(go)) return false;
    vex::UiAutomation::Press(go);
    Did("press ", name);
    return true;
}

void AutoPlayer::Update() {
    vex::Scene* scene = vex::SceneManager::GetActiveScene();
    if (!scene || scene->name() != kGameSceneName || !GameController::instance) {
        menuIntent_ = -1;
        armedPowerUp_.clear();
        return;
    }
    ReportProgress();
    if (vex::Time::unscaledTime() < nextAction_) return;
    nextAction_ = vex::Time::unscaledTime() + kActionPeriod;
    Act();
}

void AutoPlayer::ReportProgress() {
    GameController* game = GameController::instance;
    if (reportedBoss_ < 0) {
        reportedBoss_ = game->bossIndex;
        reportedWave_ = game->waveIndex;
    }
    if (game->bossIndex > reportedBoss_) {
        vex::Log::Runf("Boss %d beaten: on to boss level %d (coins %d, gems %d)", game->bossIndex, game->bossIndex + 1,
                    CurrencyController::instance ? CurrencyController::instance->targetCoinCount : 0,
                    CurrencyController::instance ? CurrencyController::instance->targetGemCount : 0);
        reportedBoss_ = game->bossIndex;
        reportedWave_ = game->waveIndex;
    } else if (game->waveIndex > reportedWave_) {
        int towers = 0;
        if (TowerController* t = Towers()) towers = static_cast<int>(t->activeTowers.size());
        int hearts = game->baseTower ? game->baseTower->gemCount : 0;
        vex::Log::Runf("Wave %d completed (boss level %d): %d towers, hearts %d, coins %d, gems %d", reportedWave_ + 1,
                    game->bossIndex + 1, towers, hearts,
                    CurrencyController::instance ? CurrencyController::instance->targetCoinCount : 0,
                    CurrencyController::instance ? CurrencyController::instance->targetGemCount : 0);
        reportedWave_ = game->waveIndex;
    } else if (game->waveIndex < reportedWave_) {
        reportedWave_ = game->waveIndex;  // a restart from a checkpoint
    }
    if (game->gameOverFlag && !reportedLoss_) {
        vex::Log::Runf("Run lost at wave %d of boss level %d", game->waveIndex + 1, game->bossIndex + 1);
        reportedLoss_ = true;
    } else if (!game->gameOverFlag) {
        reportedLoss_ = false;
    }
}

bool AutoPlayer::Act() {
    // A gift bird is tapped the moment it can be, before it flies off.
    return CollectPrizePanels() || AnswerRatingPrompt() || RestartAfterLoss() || FollowTutorial() ||
           HandleOpenMenu() || Press("ExtraGiftBird") || TapPickup() || UnlockOrUpgradeTypes() ||
           UnlockOrUpgradePowerUps() || FirePowerUps() || BuyTower() || UpgradeTower();
}

bool AutoPlayer::CollectPrizePanels() { return Press("CollectButton") || Press("OkayButton"); }

// The rating prompt is answered as a player would: a tap on the star of the rating, then on
// the rate button (both only once the prompt has unfolded and they can be pressed).
bool AutoPlayer::AnswerRatingPrompt() {
    GameController* game = GameController::instance;
    RateUsController* prompt = game->rateUsController.Get();
    if (!prompt || !prompt->isOpen()) {
        ratingStars_ = 0;
        ratingSeenAt_ = -1.0f;
        return false;
    }
    // A player reads the prompt while its stars pop in before answering it.
    if (ratingSeenAt_ < 0) ratingSeenAt_ = vex::Time::unscaledTime();
    if (vex::Time::unscaledTime() < ratingSeenAt_ + kRatingReadSeconds) return true;
    if (!CanPress("RateButton")) return false;
    if (ratingStars_ == 0) {
        const int stars = vex::Random::Range(1, RateUsController::kStarCount + 1);
        char star[48];
        if (!Press(Numbered(star, "RateStar", stars))) return false;
        ratingStars_ = stars;
        return true;
    }
    if (!Press("RateButton")) return false;
    vex::Log::Runf("Rated the game %d stars for %d gems", ratingStars_, prompt->gemValue);
    ratingStars_ = 0;
    return true;
}

bool AutoPlayer::RestartAfterLoss() {
    GameController* game = GameController::instance;
    if (!game->gameOverFlag) return false;
    // The free choice: back to the checkpoint, no video.
    Press("returnToFirstLevel");
    return true;
}

bool AutoPlayer::FollowTutorial() {
    TutorialSystem* tutorial = TutorialSystem::instance;
    if (!tutorial || tutorial->tutorialState == 0) return false;
    using S = TutorialSystem::TutorialState;
    switch (static_cast<S>(tutorial->tutorialState)) {
        case S::ClickTowerPlacement:
        case S::ClickTowerPlacement2:
            Press("TowerPlacement0");
            break;
        case S::ClickTowerMenuBuyButton:
        case S::ClickTowerMenuBuyButton2:
            Press("BuyButton0");
            break;
        case S::UnlockFirstTower:
            Press("UpgradeTower0");
            break;
        default:
            break;
    }
    // While the tutorial runs nothing else is touched.
    return true;
}

// A tower menu is open: finish what it was opened for, then close it with the catcher.
bool AutoPlayer::HandleOpenMenu() {
    TowerEditor* menu = Menu();
    if (!menu || !menu->towerEditMenuIsActive) {
        menuIntent_ = -1;
        return false;
    }
    if (menuIntent_ >= 0 && menuIntent_ < kTowerTypes) {
        char button[48];
        Numbered(button, "BuyButton", menuIntent_);
        menuIntent_ = -1;
        if (Press(button)) return true;
    } else if (menuIntent_ == kUpgradeIntent && upgradesInMenu_ < kUpgradesPerVisit) {
        if (Press("towerEditBuyButton")) {
            ++upgradesInMenu_;
            return true;
        }
    }
    menuIntent_ = -1;
    Press("towerEditCancelPanel");
    return true;
}

bool AutoPlayer::TapPickup() {
    ShownPickups(pickups_);
    for (Pickup* p : pickups_) {
        // Only what shows on the screen, clear of the interface, can be touched.
        if (!TapWorld(p->transform()->position())) continue;
        Did("tap a pickup");
        return true;
    }
    return false;
}

// Opens the tower upgrade panel while a type can be unlocked or levelled, presses the best
// button there, and closes the panel again.
bool AutoPlayer::UnlockOrUpgradeTypes() {
    TowerController* towers = Towers();
    if (!towers) return false;
    vex::GameObject* panel = FindActive("TowerUpgradePanel");
    if (panel) {
        // Unlock a new type first, then raise the lowest unlocked one (unless the gems are
        // kept for a power-up).
        const bool saving = SavingForAPowerUp();
        int best = -1;
        char button[48];
        for (int i = 0; i < kTowerTypes && i < static_cast<int>(towers->towerUpgrades.size()); ++i) {
            TowerUpgrades* up = towers->towerUpgrades[i].Get();
            if (!up || !CanPress(Numbered(button, "UpgradeTower", i)) || (saving && up->isUnlocked)) continue;
            if (best < 0) best = i;
            TowerUpgrades* b = towers->towerUpgrades[best].Get();
            if (!up->isUnlocked && b->isUnlocked) best = i;
            else if (up->isUnlocked == b->isUnlocked && up->level < b->level) best = i;
        }
        if (best >= 0) return Press(Numbered(button, "UpgradeTower", best));
        if (vex::Time::unscaledTime() < panelOpenedAt_ + kPanelSettleSeconds) return true;
        // Nothing worth the gems now: look again a little later, not at every badge.
        nextTypesVisit_ = vex::Time::unscaledTime() + kRevisitSeconds;
        return ClosePanel(panel, "tower upgrade panel");
    }
    // The towers tab's badge says a type can be unlocked or levelled now.
    if (!Shown(towers->notifyObject) && !Shown(towers->notifyObjectWithCount)) return false;
    if (vex::Time::unscaledTime() < nextTypesVisit_) return false;
    if (!Press("TabButton0")) return false;
    panelOpenedAt_ = vex::Time::unscaledTime();
    return true;
}

// Opens the power-up panel when its mark says something can be unlocked, or between waves
// when the gems pay for a level, presses the best button there and closes the panel.
bool AutoPlayer::UnlockOrUpgradePowerUps() {
    GameController* game = GameController::instance;
    PowerUpController* powers = game->powerUpController.Get();
    CurrencyController* wallet = CurrencyController::instance;
    if (!powers || !wallet) return false;
    static constexpr const char* kButtons[] = {"UpgradeMeteor", "UpgradeArrowRain", "UpgradeLightning",
                                               "UpgradeTowerBoost"};
    if (vex::GameObject* panel = FindActive("PowerUpPanel")) {
        // A new power-up first, then the lowest level.
        int best = -1;
        for (int i = 0; i < static_cast<int>(powers->powerUps.size()) && i < 4; ++i) {
            UpgradablePowerUp* up = powers->powerUps[i].Get();
            // A locked entry's button is usable before the gems suffice: the purchase checks them.
            if (!up || !CanPress(kButtons[i]) || wallet->targetGemCount < up->NextPrice()) continue;
            if (best < 0) {
                best = i;
                continue;
            }
            UpgradablePowerUp* b = powers->powerUps[best].Get();
            if ((!up->isUnlocked && b->isUnlocked) || (up->isUnlocked == b->isUnlocked && up->level < b->level)) best = i;
        }
        if (best >= 0 && Press(kButtons[best])) return true;
        if (vex::Time::unscaledTime() < panelOpenedAt_ + kPanelSettleSeconds) return true;
        // Nothing to buy after all: not again at once, so towers get their turn.
        nextPowerUpsVisit_ = vex::Time::unscaledTime() + kRevisitSeconds;
        return ClosePanel(panel, "power-up panel");
    }
    if (FindActive("TowerUpgradePanel")) return false;
    if (vex::Time::unscaledTime() < nextPowerUpsVisit_) return false;
    bool worth = Shown(powers->notifyObject) || Shown(powers->notifyObjectWithCount);
    // Levels are bought between waves, and only while the tower types have nothing to unlock.
    TowerController* towers = Towers();
    if (!worth && towers && !towers->waveIsActive && !Shown(towers->notifyObject)) {
        for (auto& ref : powers->powerUps) {
            UpgradablePowerUp* up = ref.Get();
            if (up && up->isUnlocked && up->level - 1 < up->maxLevel && wallet->targetGemCount >= up->NextPrice() +
                                                                                     kGemReserve)
                worth = true;
        }
    }
    if (!worth || !Press("TabButton1")) return false;
    panelOpenedAt_ = vex::Time::unscaledTime();
    return true;
}

bool AutoPlayer::BuyTower() {
    TowerController* towers = Towers();
    TowerEditor* menu = Menu();
    CurrencyController* wallet = CurrencyController::instance;
    if (!towers || !menu || !wallet || !menu->towerPropertyEditor) return false;
    TowerPropertyEditor* props = menu->towerPropertyEditor.Get();

    // The type to buy: an unlocked type below its limit that is affordable, the rarest first
    // so the defence mixes slows, poison and blasts with the crossbows.
    int choice = -1;
    int fewest = 1 << 30;
    for (int k = 0; k < kTowerTypes; ++k) {
        const int i = (k + buyRotation_) % kTowerTypes;
        if (i >= static_cast<int>(towers->towerUpgrades.size())) continue;
        TowerUpgrades* up = towers->towerUpgrades[i].Get();
        const TowerProperties* row = props->GetTowerProperties(i);
        if (!up || !up->isUnlocked || !row) continue;
        const int count = towers->GetActiveTowerCount(i);
        if (count >= row->maxTowerCount || wallet->targetCoinCount < row->baseCost) continue;
        if (count < fewest) {
            fewest = count;
            choice = i;
        }
    }
    if (choice < 0) return false;
    // Where to build: the free placement nearest the middle of the field (towers there reach
    // the road both ways), on the side that has fewer towers, so both edges of the road are
    // covered.
    int left = 0, right = 0;
    for (auto& [index, ref] : towers->activeTowers)
        if (Tower* t = ref.Get()) (t->transform()->position().x < 0 ? left : right)++;
    int best = -1;
    float bestScore = 1e9f;
    for (int p = 0; p < static_cast<int>(menu->towerPlacementItems.size()); ++p) {
        if (towers->GetTowerWithIndex(p)) continue;
        const TowerPlacementItems& item = menu->towerPlacementItems[p];
        vex::SpriteRenderer* marker = item.placementSprite.Get();
        vex::Transform* spot = marker ? marker->transform() : item.towerButton.Get();
        if (!spot) continue;
        const vex::Vector3 at = spot->position();
        float score = std::abs(at.y - kBestTowerHeight);
        if ((at.x < 0 && left > right) || (at.x >= 0 && right > left)) score += kOtherSideBonus;
        if (score < bestScore) {
            bestScore = score;
            best = p;
        }
    }
    if (best < 0) return false;
    char name[48];
    if (!Press(Numbered(name, "TowerPlacement", best))) return false;
    menuIntent_ = choice;
    ++buyRotation_;
    return true;
}

bool AutoPlayer::UpgradeTower() {
    TowerController* towers = Towers();
    TowerEditor* menu = Menu();
    CurrencyController* wallet = CurrencyController::instance;
    if (!towers || !menu || !wallet) return false;
    int best = -1;
    int bestCost = 1 << 30;
    for (auto& [index, ref] : towers->activeTowers) {
        if (!ref) continue;
        const int cost = towers->GetTowerUpgradeCost(index);
        if (cost > 0 && cost < bestCost) {
            bestCost = cost;
            best = index;
        }
    }
    if (best < 0 || wallet->targetCoinCount < bestCost) return false;
    char name[48];
    if (!Press(Numbered(name, "TowerPlacement", best))) return false;
    menuIntent_ = kUpgradeIntent;
    upgradesInMenu_ = 0;
    return true;
}

bool AutoPlayer::FirePowerUps() {
    // An armed power-up waits for its aim: tap the thickest crowd.
    LivingEnemies(enemies_);
    const std::vector<Enemy*>& enemies = enemies_;
    if (!armedPowerUp_.empty()) {
        vex::Vector3 where;
        const std::string armed = armedPowerUp_;
        armedPowerUp_.clear();
        if (BestCrowd(enemies, kCrowdRadius, where) > 0 && TapWorld(where)) {
            Did("aim ", armed);
            return true;
        }
        // Nothing left to aim at: its button again puts it away, so a later tap on the
        // field does not set it off.
        return Press(armed.c_str());
    }
    GameController* game = GameController::instance;
    vex::Vector3 where;
    const int crowd = BestCrowd(enemies, kCrowdRadius, where);
    // The boss walks alone: everything goes at it.
    const bool bossOut = !enemies.empty() && game->waveController && game->waveController->bossMode;
    if (crowd >= 4 || bossOut) {
        if (Press("MeteorButton")) {
            armedPowerUp_ = "MeteorButton";
            return true;
        }
        if (Press("ArrowRainButton")) {
            armedPowerUp_ = "ArrowRainButton";
            return true;
        }
    }
    if (static_cast<int>(enemies.size()) >= 6 || bossOut) {
        if (Press("LightningButton") || Press("TowerBoostButton")) return true;
    }
    return false;
}

}  // namespace vexgame
