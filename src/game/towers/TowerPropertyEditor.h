#pragma once
// TowerPropertyEditor: the per-type property table of the towers (price, range, cooldown,
// base damage and how many may stand at once), authored in the scene in TowerType order
// and sitting on the tower controller's object. The controller and the tower menu look
// rows up by type index or by the type's name.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vexgame {

class TowerUpgrades;

// One tower type's properties.
struct TowerProperties {
    // Exactly the TowerType name ("Arrow" ... "Magnetic"): saved records and type events
    // match towers by it.
    std::string unitName;
    vex::Ref<TowerUpgrades> towerUpgrades;
    // Purchase price in coins.
    int baseCost = 0;
    // Search radius in world units.
    float range = 0.0f;
    // Seconds between attacks.
    float cooldown = 0.0f;
    // Damage of one hit at level 1.
    float damage = 0.0f;
    // Most towers of this type standing at once.
    int maxTowerCount = 0;
};

struct AllTowerProperties {
    std::vector<TowerProperties> allTowerProperties;
};

class TowerPropertyEditor : public vex::Component {
public:
    AllTowerProperties allProperties;
    std::map<int, TowerProperties*> towerDictionary;
    std::map<std::string, TowerProperties*> towerDictionaryString;
    TowerProperties* cachedTowerProperties = nullptr;

    // Indexes the rows by list index and by name (run at set-up; again after the rows change).
    void ParseTowerProperties();
    // The row, or nullptr.
    TowerProperties* GetTowerProperties(int towerIndex);
    TowerProperties* GetTowerProperties(const std::string& towerName);
    // The row's unitName, or "" (logged "Tower name is empty").
    std::string GetTowerName(int towerIndex);
    // The row's baseCost, or 0 (logged "Tower base cost is empty").
    int GetTowerCost(int towerIndex);

protected:
    void Awake() override;

private:
    void EnsureParsed();
    bool parsed_ = false;
};

}  // namespace vexgame
