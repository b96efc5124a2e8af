/*
 * Runs the placed towers of a level: it puts them on placements, prices and raises them, sells
 * them and keeps them in a saved record. A map from placement index to tower is the shared state
 * behind nearly all of it. Awake parses the upgrade data, then reads the record back and has the
 * towers placed again; placing, upgrading and selling write the record anew, as do pausing and
 * quitting. Signals for tower speed and type upgrades are passed on to the towers standing, while
 * gem and boss signals recount the tower types ready to unlock and drive the pulsing badge.
 */
#include "game/towers/TowerController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/io/Prefs.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/currency/CurrencyController.h"
#include "game/run/Constants.h"
#include "game/run/GameController.h"
#include "game/run/GameData.h"
#include "game/run/GameDataController.h"
#include "game/run/Storage.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerEditor.h"
#include "game/towers/TowerLayerSystem.h"
#include "game/towers/TowerPropertyEditor.h"
#include "game/towers/TowerUpgrades.h"
#include "game/ui/TextIndicator.h"

namespace vexgame {

// The saved record keeps these keys in this order.
VEXGAME_RECORD(ActiveTowerProperty, towerIndex, towerLevel, towerType)
VEXGAME_RECORD(TowerLevelData, ID, towerLevel)
VEXGAME_RECORD(TowerLevelDatas, activeTowerProperties, towerLevelDataList)

namespace {

// Saving and loading share this name; a changed name would leave existing records unread.
constexpr const char* kRecordName = "TowerLevelDatas";
constexpr const char* kTowerResource = "Towers/Tower";

// Falls back to the default in a fresh GameData when no data controller exists, so a price can
// still be worked out.
float UpgradeMultiplier() {
    if (GameDataController::instance) return GameDataController::instance->gameData.towerUpgradeMultiplier;
    return GameData{}.towerUpgradeMultiplier;
}

// Killing a tween midway leaves the badge at whatever size it had reached, so the scale is put
// back to 1 afterwards.
void StopPulse(vex::GameObject* badge) {
    if (!badge) return;
    vex::Tweens::KillAll(badge->transform());
    badge->transform()->SetLocalScale({1, 1, 1});
}

}  // namespace

// Prefers the reference wired into the game controller and searches the scene by object name only
// when that is missing. The result is null when neither finds one.
TowerController* TowerController::InScene() {
    if (GameController::instance)
        if (TowerController* wired = GameController::instance->towerController.Get()) return wired;
    vex::GameObject* object = vex::GameObject::Find("TowerController");
    return object ? object->GetComponent<TowerController>() : nullptr;
}

// The component is looked up on first use and kept. A failed lookup is not remembered, so the next
// call tries again; callers have to handle null.
TowerPropertyEditor* TowerController::PropertyEditor() {
    if (!_towerPropertyEditor) _towerPropertyEditor = GetComponent<TowerPropertyEditor>();
    return _towerPropertyEditor.Get();
}

void TowerController::Awake() {
    // Parsing comes before the record is read, because reading it calls SetLevel on these same
    // upgrade objects.
    for (vex::Ref<TowerUpgrades>& upgrades : towerUpgrades)
        if (TowerUpgrades* u = upgrades.Get()) u->ParseLevelUpgradeDatas();
    GetTowerLevelDatas();
}

void TowerController::Start() { TowerUnlockCheck(); }

// The handlers capture this, so their connections are kept for OnDisable to cut. Clearing the list
// there also keeps a disable and enable cycle from connecting a handler twice.
void TowerController::OnEnable() {
    connections_.push_back(TowerSpeedChanged.Connect([this](float speed) { OnTowerSpeedChanged(speed); }));
    connections_.push_back(TowerUpgraded.Connect([this](TowerType type) { OnTowerUpgraded(type); }));
    connections_.push_back(TowerUpgradedWithLevelUp.Connect([this](TowerType type) { OnTowerUpgradedWithLevelUp(type); }));
    connections_.push_back(CurrencyController::GemOperation.Connect([this] { TowerUnlockCheck(); }));
    connections_.push_back(GameController::BossKilled.Connect([this] { TowerUnlockCheck(); }));
}

void TowerController::OnDisable() {
    for (vex::Connection& c : connections_) c.Disconnect();
    connections_.clear();
}

void TowerController::OnApplicationPause(bool paused) {
    if (paused) SaveTowerLevelDatas();
}

void TowerController::OnApplicationQuit() { SaveTowerLevelDatas(); }

// A lookup with a side effect: the result, null included, becomes currentTower. The two price
// queries below go through here as well, so they move it too, and UpgradeTower takes its property
// row from it. Look up the tower to be upgraded last.
Tower* TowerController::GetTowerWithIndex(int index) {
    auto it = activeTowers.find(index);
    currentTower = it == activeTowers.end() ? nullptr : it->second.Get();
    return currentTower.Get();
}

int TowerController::GetActiveTowerCount(int towerTypeIndex) {
    int count = 0;
    for (auto& [index, ref] : activeTowers)
        if (Tower* tower = ref.Get(); tower && static_cast<int>(tower->towerType) == towerTypeIndex) ++count;
    return count;
}

// All checks on the row and the placement come before the prefab is instantiated, so a refused
// call leaves no object behind. A map entry whose tower is gone does not block its placement; it
// is overwritten further down. _towerDamage counts only above level 1.
void TowerController::PlaceNewTower(int towerTypeIndex, int towerLevel, int towerIndex, int _towerDamage) {
    const TowerType type = static_cast<TowerType>(towerTypeIndex);
    vex::Log::Info("Instantiate : Towers/" + std::string(TowerTypeName(type)));
    TowerPropertyEditor* properties = PropertyEditor();
    TowerProperties* row = properties ? properties->GetTowerProperties(towerTypeIndex) : nullptr;
    TowerEditor* editor = towerEditor.Get();
    if (!row || !editor || towerIndex < 0 || towerIndex >= static_cast<int>(editor->towerPlacementItems.size())) {
        vex::Log::Warning("Tower " + std::to_string(towerTypeIndex) + " cannot stand on placement " +
                          std::to_string(towerIndex));
        return;
    }
    // A placement holds one tower; the menu never offers a taken one.
    if (auto taken = activeTowers.find(towerIndex); taken != activeTowers.end() && taken->second) {
        vex::Log::Warning("Placement " + std::to_string(towerIndex) + " already holds a tower");
        return;
    }
    const vex::Prefab* prefab = vex::Prefabs::Load(kTowerResource);
    if (!prefab) return;
    vex::GameObject* object = vex::Instantiate(*prefab, activeTowersTransform.Get());
    if (!object) return;
    Tower* tower = object->GetComponent<Tower>();
    if (!tower) tower = object->GetComponentInChildren<Tower>(true);
    if (!tower) {
        vex::Log::Warning("Towers/Tower has no Tower");
        vex::Destroy(object);
        return;
    }

    // The tower stands on the placement's marker, right under its button.
    const TowerPlacementItems& placement = editor->towerPlacementItems[static_cast<size_t>(towerIndex)];
    if (vex::SpriteRenderer* marker = placement.placementSprite.Get())
        object->transform()->SetPosition(marker->transform()->position());
    else if (vex::Transform* button = placement.towerButton.Get())
        object->transform()->SetPosition(button->position());

    // The upgrade record wired into the property row wins; the controller's own list, indexed by
    // type, is the fallback. With neither, the damage bonus is a neutral 1.
    TowerUpgrades* upgrades = row->towerUpgrades.Get();
    if (!upgrades && towerTypeIndex >= 0 && towerTypeIndex < static_cast<int>(towerUpgrades.size()))
        upgrades = towerUpgrades[static_cast<size_t>(towerTypeIndex)].Get();
    // Set ahead of Init, as Tower requires.
    tower->towerUpgrades = upgrades;
    const float damageScaler = upgrades ? upgrades->damageBonus : 1.0f;

    // A level 1 tower takes the row's damage, cut to a whole number. That agrees with
    // GetTowerDamage, whose sum for level 1 is one step of the base damage.
    int damage = static_cast<int>(row->damage);
    if (towerLevel > 1) {
        damage = _towerDamage;
        vex::Log::Info("Set Tower Damage to : " + std::to_string(_towerDamage));
    }
    tower->Init(type, row->unitName, towerLevel, row->baseCost, row->range, row->cooldown, static_cast<float>(damage),
                damageScaler, waveIsActive);
    // Gives the newcomer the speed setting already in force; the speed signal reaches only towers
    // that are in the map when it fires.
    tower->RefreshTowerCooldownParatemer(towerCooldownParameter);
    activeTowers[towerIndex] = tower;

    // Towers lower on the screen draw over those above.
    if (object->transform()->childCount() > 0) {
        // The sorting order comes from the placement's button and is 0 when that has no sorting
        // group. layerIndex has to be set before SetObjectLayer is called.
        vex::Transform* body = object->transform()->GetChild(0);
        if (auto* layers = body->gameObject()->GetComponent<TowerLayerSystem>()) {
            int order = 0;
            if (vex::Transform* button = placement.towerButton.Get())
                if (auto* group = button->gameObject()->GetComponent<vex::SortingGroup>()) order = group->sortingOrder();
            layers->layerIndex = order;
            layers->SetObjectLayer(layers->transform());
        }
    }
    // A bought tower is stored with its coins (the menu's transaction).
    if (!restoringTowers_) SaveTowerLevelDatas();
}

// The price is base cost x multiplier ^ level x the type's cost factor. With base cost 100,
// multiplier 1.5, level 2 and factor 1 that is 100 x 2.25 = 225. It returns 0 when the tower or
// its row is missing, so 0 does not mean a free upgrade.
int TowerController::GetTowerUpgradeCost(int index) {
    Tower* tower = GetTowerWithIndex(index);
    if (!tower) return 0;
    TowerPropertyEditor* properties = PropertyEditor();
    TowerProperties* row = properties ? properties->GetTowerProperties(tower->unitName()) : nullptr;
    if (!row) return 0;
    // Logs once per tower and level in a row, not on every poll.
    if (costLoggedFor_.Get() != tower || costLoggedLevel_ != tower->level()) {
        // Built on the stack: the built-in player polls towers in turn, and each turn's line
        // must not touch the heap.
        char line[160];
        const int n = std::snprintf(line, sizeof line, "Tower Type: %s", row->unitName.c_str());
        // snprintf returns the length the full text would need, or a negative value on error. A
        // 200 character name gives 212, which is clamped to the 159 characters the buffer really
        // holds.
        vex::Log::Info(std::string_view(line, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof line) - 1))));
        costLoggedFor_ = vex::Ref<Tower>(tower);
        costLoggedLevel_ = tower->level();
    }
    TowerUpgrades* upgrades = row->towerUpgrades.Get();
    if (!upgrades) upgrades = tower->towerUpgrades.Get();
    const float factor = upgrades ? upgrades->levelUpCost : 1.0f;
    const float cost = static_cast<float>(row->baseCost) *
                       (std::pow(UpgradeMultiplier(), static_cast<float>(tower->level())) * factor);
    // Written as a negated comparison so that infinity and NaN also end at the int limit.
    // Converting a float outside the int range would be undefined behaviour.
    if (!(cost < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(cost);
}

// Base cost times level: 50 at level 3 sells for 150. The product is formed in 64 bits and then
// capped, since two ints can overflow their own type.
int TowerController::GetTowerSalePrize(int index) {
    Tower* tower = GetTowerWithIndex(index);
    if (!tower) return 0;
    const int64_t prize = static_cast<int64_t>(tower->baseCost()) * tower->level();
    return static_cast<int>(std::min<int64_t>(prize, std::numeric_limits<int>::max()));
}

// Base damage 5 at level 12 gives nine steps of 5 and three of 10, together 75. A level of 0 or
// less gives 0.
int TowerController::GetTowerDamage(int _baseDamage, int _level, float /*_damageMultiplier*/) {
    // Each level adds the base damage up to level 9, twice it from 10 to 29, four times
    // from 30 to 49, and doubles again every twenty levels; the sum stops at the int limit.
    int64_t sum = 0;
    constexpr int64_t kLimit = std::numeric_limits<int>::max();
    for (int i = 0; i < _level && sum < kLimit; ++i) {
        // i is the level minus one, and k is the number of doublings. i = 8 gives 0, i = 9 gives
        // 1, i = 28 still gives 1 and i = 29 gives 2, so the steps change at levels 10 and 30.
        const int k = i <= 9 ? (i + 1) / 10 : (i - 9) / 20 + 1;
        // From k = 32 the shift is skipped and the step is simply the limit. Below that, an int
        // times at most 2^31 fits in 64 bits, and so does the sum it is added to.
        const int64_t step = k >= 32 ? kLimit : static_cast<int64_t>(_baseDamage) * (int64_t{1} << k);
        sum = std::min(sum + step, kLimit);
    }
    vex::Log::Info("Damage Value: " + std::to_string(sum));
    return static_cast<int>(sum);
}

// Finds the base damage by unit name and returns 0 when no row has that name.
int TowerController::GetTowerDamageForMultipleLevel(const std::string& _activeTowerName, int _activeTowerLevel) {
    TowerPropertyEditor* properties = PropertyEditor();
    TowerProperties* row = properties ? properties->GetTowerProperties(_activeTowerName) : nullptr;
    if (!row) return 0;
    return GetTowerDamage(static_cast<int>(row->damage), _activeTowerLevel, 0.0f);
}

void TowerController::UpgradeTower(Tower* _activeTower) {
    if (!_activeTower) return;
    // The row of the tower the menu has just looked up: this one.
    Tower* named = currentTower ? currentTower.Get() : _activeTower;
    TowerPropertyEditor* properties = PropertyEditor();
    TowerProperties* row = properties ? properties->GetTowerProperties(named->unitName()) : nullptr;
    if (!row) return;
    // Worked out for the level above the present one, so it must run before Upgrade. Going from
    // level 9 to 10 with base damage 10 gives 9 x 10 + 20 = 110.
    const int newDamage = GetTowerDamage(static_cast<int>(row->damage), _activeTower->level() + 1, 0.0f);
    _activeTower->Upgrade(newDamage);

    // A bump: a running one is finished first, so the tower comes back to its own size.
    vex::Transform* t = _activeTower->transform();
    if (vex::Tweens::IsTweening(t)) vex::Tweens::KillAll(t, true);
    // The change is relative, and two yoyo loops go out and back: a scale of 1 grows to 1.1 and
    // returns to 1. An odd loop count would leave the tower enlarged.
    vex::TransformTweens::Scale(t, vex::Vector3{0.1f, 0.1f, 0.0f}, 0.2f).SetRelative().SetLoops(2, vex::LoopType::Yoyo);

    TextIndicator::LevelUp.Invoke("Level Up", t->position() + vex::Vector3{0.0f, 0.5f, 0.0f});
    // The new level is stored with the coins the menu charged for it.
    SaveTowerLevelDatas();
}

void TowerController::SellTower(int activeTowerIndex, Tower* _activeTower, int salePrize) {
    // The tower leaves the record as its price reaches the wallet: stored as one.
    Storage::Transaction sale;
    // The entry goes first, so the save below no longer lists this tower. The price is passed in
    // by the caller and is not checked against GetTowerSalePrize.
    activeTowers.erase(activeTowerIndex);
    if (currentTower == _activeTower) currentTower = nullptr;
    if (_activeTower) _activeTower->Sell();
    if (CurrencyController::instance) CurrencyController::instance->AddCoin(salePrize);
    SaveTowerLevelDatas();
    // Committed only after both the coins and the tower record have been handled, so the two
    // belong to one transaction.
    sale.Commit();
}

void TowerController::TowerAttackActivation(bool _waveIsActive) {
    vex::Log::Info(std::string("Tower attack activation: ") + (_waveIsActive ? "true" : "false"));
    // Remembered as well as passed on, because PlaceNewTower hands it to Init: a tower placed
    // during a wave starts out active.
    waveIsActive = _waveIsActive;
    for (auto& [index, ref] : activeTowers)
        if (Tower* tower = ref.Get()) tower->SetState(_waveIsActive);
}

void TowerController::OnTowerSpeedChanged(float speedValue) {
    towerCooldownParameter = speedValue;
    SetActiveTowerSpeeds();
}

void TowerController::SetActiveTowerSpeeds() {
    for (auto& [index, ref] : activeTowers)
        if (Tower* tower = ref.Get()) tower->RefreshTowerCooldownParatemer(towerCooldownParameter);
}

// Passes a type's damage bonus to its standing towers. Only the scaler changes; totalDamage stays,
// and the two are multiplied at each hit. withTier also lets a tower rebuild its object if the
// visual tier moved.
void TowerController::RefreshTypeDamage(TowerType towerType, bool withTier) {
    const std::string name(TowerTypeName(towerType));
    TowerPropertyEditor* properties = PropertyEditor();
    TowerProperties* row = properties ? properties->GetTowerProperties(name) : nullptr;
    if (!row) return;
    TowerUpgrades* upgrades = row->towerUpgrades.Get();
    const int typeIndex = static_cast<int>(towerType);
    if (!upgrades && typeIndex >= 0 && typeIndex < static_cast<int>(towerUpgrades.size()))
        upgrades = towerUpgrades[static_cast<size_t>(typeIndex)].Get();
    if (!upgrades) return;
    vex::Log::Info("Refresh " + name + " Tower Damages with " + std::to_string(upgrades->damageBonus));
    for (auto& [index, ref] : activeTowers) {
        Tower* tower = ref.Get();
        // Towers are matched by unit name, so a row's unitName has to equal the type's name. The
        // saved record relies on the same equality: it stores unitName and reads it back through
        // TowerTypeFromName.
        if (!tower || tower->unitName() != name) continue;
        tower->damageScaler = upgrades->damageBonus;
        if (withTier) tower->CheckAndInstantiateTowerObject();
    }
}

void TowerController::OnTowerUpgraded(TowerType towerType) { RefreshTypeDamage(towerType, false); }

void TowerController::OnTowerUpgradedWithLevelUp(TowerType towerType) {
    vex::Log::Info("<color=green>OnTowerUpgradedWithLevelUp</color>");
    RefreshTypeDamage(towerType, true);
}

// Shows the plain badge for one ready type and the numbered one for two or more, never both. The
// countdown is reset only when nothing is ready, so repeated checks do not disturb the pulse
// rhythm, and a badge that returns later pulses on the next fixed step.
void TowerController::TowerUnlockCheck() {
    int ready = 0;
    for (vex::Ref<TowerUpgrades>& upgrades : towerUpgrades)
        if (TowerUpgrades* u = upgrades.Get(); u && u->isReadyToUnlock()) ++ready;
    vex::Log::Info("TowerUnlockCheck Ready Tower Count: " + std::to_string(ready));
    vex::GameObject* single = notifyObject.Get();
    vex::GameObject* counted = notifyObjectWithCount.Get();
    if (ready == 0) {
        if (single) single->SetActive(false);
        if (counted) counted->SetActive(false);
        StopPulse(single);
        StopPulse(counted);
        notifyAnimationIsActive = false;
        notifyIconTimePeriod = 0.0f;
    } else if (ready == 1) {
        if (single) single->SetActive(true);
        if (counted) counted->SetActive(false);
        notifyAnimationIsActive = true;
    } else {
        if (single) single->SetActive(false);
        if (counted) {
            counted->SetActive(true);
            if (auto* text = counted->GetComponentInChildren<vex::Text>(true)) text->SetText(std::to_string(ready));
        }
        notifyAnimationIsActive = true;
    }
}

void TowerController::FixedUpdate() {
    if (!notifyAnimationIsActive) return;
    if (notifyIconTimePeriod > 0.0f) {
        notifyIconTimePeriod -= vex::Time::deltaTime();
        return;
    }
    // The next pulse follows after a random wait of 5 to 10 seconds; one countdown serves both
    // badges.
    notifyIconTimePeriod = vex::Random::Range(5.0f, 10.0f);
    for (vex::GameObject* badge : {notifyObject.Get(), notifyObjectWithCount.Get()}) {
        // A badge still pulsing is skipped, since a second tween would start from an enlarged
        // scale and return to that.
        if (!badge || !badge->activeInHierarchy() || vex::Tweens::IsTweening(badge->transform())) continue;
        // Four loops of 0.1 s go 1, 1.4, 1, 1.4, 1. The even count brings the badge back to its
        // own size, and unscaled time keeps it moving when game time is slowed or stopped.
        vex::TransformTweens::Scale(badge->transform(), 1.4f, 0.1f).SetLoops(4, vex::LoopType::Yoyo).SetUnscaled();
    }
}

// Rebuilds both lists from the live objects and writes them out. With no unlocked type and an
// empty map it returns early and leaves the stored record as it was.
void TowerController::SaveTowerLevelDatas() {
    bool anyUnlocked = false;
    for (vex::Ref<TowerUpgrades>& upgrades : towerUpgrades)
        if (TowerUpgrades* u = upgrades.Get(); u && u->isUnlocked) anyUnlocked = true;
    if (!anyUnlocked && activeTowers.empty()) {
        vex::Log::Info("No tower datas to save");
        return;
    }

    // Cleared before refilling, otherwise each save would append the same types again. Types still
    // locked are left out.
    towerLevelDatas.towerLevelDataList.clear();
    for (vex::Ref<TowerUpgrades>& upgrades : towerUpgrades)
        if (TowerUpgrades* u = upgrades.Get(); u && u->isUnlocked) towerLevelDatas.AddTowerLevelData(TowerLevelData(u->ID, u->level));

    towerLevelDatas.activeTowerProperties.clear();
    // After a boss kill the next level starts without towers.
    if (vex::Prefs::GetInt(Constants::bossKilled, 0) == 1) activeTowers.clear();
    for (auto& [index, ref] : activeTowers)
        if (Tower* tower = ref.Get()) towerLevelDatas.AddActiveTowerProperty(index, tower->level(), tower->unitName());
    Storage::SaveData(towerLevelDatas, kRecordName);
    vex::Log::Info("Save Tower Datas to Local");
}

// Restores upgrade levels first and towers second, so a tower is placed with its type's saved
// level already applied. Without a record every type goes to level 0.
void TowerController::GetTowerLevelDatas() {
    std::optional<TowerLevelDatas> saved = Storage::GetData(towerLevelDatas, kRecordName);
    if (!saved) {
        towerLevelDatas = TowerLevelDatas{};
        for (vex::Ref<TowerUpgrades>& upgrades : towerUpgrades)
            if (TowerUpgrades* u = upgrades.Get()) u->SetLevel(0);
        return;
    }
    towerLevelDatas = std::move(*saved);
    for (vex::Ref<TowerUpgrades>& upgrades : towerUpgrades) {
        TowerUpgrades* u = upgrades.Get();
        if (!u) continue;
        // The first entry with a matching ID counts, and later duplicates are ignored. A type with
        // no entry keeps the level it has.
        for (const TowerLevelData& data : towerLevelDatas.towerLevelDataList)
            if (data.ID == u->ID) {
                u->SetLevel(data.towerLevel);
                break;
            }
    }
    TowerEditor* editor = towerEditor.Get();
    if (!editor) return;
    // While this is set, PlaceNewTower does not save. A save would clear and refill
    // activeTowerProperties, the very list the loop below is walking, and would store a half
    // restored set of towers.
    restoringTowers_ = true;
    for (const ActiveTowerProperty& entry : towerLevelDatas.activeTowerProperties) {
        std::optional<TowerType> type = TowerTypeFromName(entry.towerType);
        // A name the game does not know is skipped rather than guessed.
        if (!type) {
            vex::Log::Warning("TowerLevelDatas: unknown tower type " + entry.towerType);
            continue;
        }
        // A level no purse could have bought is a tampered file: read as the highest level.
        const int level = std::clamp(entry.towerLevel, 1, kMaxTowerLevel);
        // Damage is not part of the record. It is computed again from the level, so a changed base
        // damage also reaches towers saved earlier.
        const int damage = GetTowerDamageForMultipleLevel(entry.towerType, level);
        editor->PlaceNewTowerWithProperties(static_cast<int>(*type), level, entry.towerIndex, damage);
    }
    restoringTowers_ = false;
}

// Empties the map and nothing more: tower objects, upgrade levels and the stored record are not
// touched here.
void TowerController::ResetTowerDatas() {
    vex::Log::Info("Tower datas reset");
    activeTowers.clear();
}

}  // namespace vexgame
