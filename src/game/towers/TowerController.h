#pragma once
// TowerController: owns the towers of the battle. It keeps the placed towers by placement,
// places a tower of a type and level on a placement, prices upgrades and sales, computes a
// level's damage, upgrades and sells, switches every tower on for a wave and off between
// waves, hands the tower boost's speed to every tower, refreshes towers when their type is
// upgraded, shows the badge of tower types ready to unlock, and saves and restores the record
// "TowerLevelDatas" of type levels and placed towers. The tower menu is its front end; the
// game and wave controllers switch the towers and ask for saving and resetting. Every
// purchase, upgrade and sale saves the record at once, inside the purchase's transaction
// when the menu opened one, so the coins and the towers they paid for are stored as one.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/TowerType.h"

namespace vex {
class GameObject;
class Transform;
}  // namespace vex

namespace vexgame {

class Tower;
class TowerEditor;
class TowerPropertyEditor;
class TowerUpgrades;

// One placed tower in the saved record.
struct ActiveTowerProperty {
    int towerIndex = 0;
    int towerLevel = 0;
    std::string towerType;
    ActiveTowerProperty() = default;
    ActiveTowerProperty(int _towerIndex, int _towerLevel, std::string _towerType)
        : towerIndex(_towerIndex), towerLevel(_towerLevel), towerType(std::move(_towerType)) {}
};

// The upgrade level of one unlocked tower type in the saved record.
struct TowerLevelData {
    std::string ID;
    int towerLevel = 0;
    TowerLevelData() = default;
    TowerLevelData(std::string id, int _towerLevel) : ID(std::move(id)), towerLevel(_towerLevel) {}
};

// The saved record "TowerLevelDatas".
struct TowerLevelDatas {
    std::vector<ActiveTowerProperty> activeTowerProperties;
    std::vector<TowerLevelData> towerLevelDataList;
    void AddActiveTowerProperty(int _towerIndex, int _towerLevel, std::string _towerUnitName) {
        activeTowerProperties.emplace_back(_towerIndex, _towerLevel, std::move(_towerUnitName));
    }
    void AddTowerLevelData(TowerLevelData towerLevelData) { towerLevelDataList.push_back(std::move(towerLevelData)); }
};

class TowerController : public vex::Component {
public:
    // Highest level a saved tower is restored at.
    static constexpr int kMaxTowerLevel = 1000;

    // Raised by the tower boost with the new attack-speed factor (1 = normal).
    static inline vex::Event<float> TowerSpeedChanged;
    // Raised when a type's upgrade level rises / crosses into a new visual tier.
    static inline vex::Event<TowerType> TowerUpgraded;
    static inline vex::Event<TowerType> TowerUpgradedWithLevelUp;

    vex::Ref<vex::Transform> activeTowersTransform;
    vex::Ref<TowerEditor> towerEditor;
    // One upgrade record per tower type, in TowerType order.
    std::vector<vex::Ref<TowerUpgrades>> towerUpgrades;
    std::map<int, vex::Ref<Tower>> activeTowers;
    vex::Ref<Tower> currentTower;
    float towerCooldownParameter = 1.0f;
    vex::Ref<vex::GameObject> notifyObject;
    vex::Ref<vex::GameObject> notifyObjectWithCount;
    bool notifyAnimationIsActive = false;
    float notifyIconTimePeriod = 0.0f;
    bool waveIsActive = false;
    TowerLevelDatas towerLevelDatas;

    Tower* GetTowerWithIndex(int index);
    int GetActiveTowerCount(int towerTypeIndex);
    void PlaceNewTower(int towerTypeIndex, int towerLevel, int towerIndex, int _towerDamage);
    int GetTowerUpgradeCost(int index);
    int GetTowerSalePrize(int index);
    int GetTowerDamage(int _baseDamage, int _level, float _damageMultiplier);
    int GetTowerDamageForMultipleLevel(const std::string& _activeTowerName, int _activeTowerLevel);
    void UpgradeTower(Tower* _activeTower);
    void SellTower(int activeTowerIndex, Tower* _activeTower, int salePrize);
    void TowerAttackActivation(bool _waveIsActive);
    void OnTowerSpeedChanged(float speedValue);
    void SetActiveTowerSpeeds();
    void OnTowerUpgraded(TowerType towerType);
    void OnTowerUpgradedWithLevelUp(TowerType towerType);
    void TowerUnlockCheck();
    void SaveTowerLevelDatas();
    void GetTowerLevelDatas();
    // Forgets the placed towers (their objects go with the scene reload that follows).
    void ResetTowerDatas();

    // The property table on this object, looked up on first use.
    TowerPropertyEditor* PropertyEditor();
    // The tower controller of the running scene (the game controller's, else the object
    // named "TowerController"), or none.
    static TowerController* InScene();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Gives every placed tower of the type its new damage scaler (and, withTier, its tier object).
    void RefreshTypeDamage(TowerType towerType, bool withTier);
    vex::Ref<TowerPropertyEditor> _towerPropertyEditor;
    std::vector<vex::Connection> connections_;
    // Placing the saved towers: nothing has changed that needs saving.
    bool restoringTowers_ = false;
    // The tower whose upgrade cost was last written to the log: asking again about the same
    // tower at the same level (the menu and the price tags ask often) writes nothing new.
    vex::Ref<Tower> costLoggedFor_;
    int costLoggedLevel_ = -1;
};

}  // namespace vexgame
