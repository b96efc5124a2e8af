/*
 * Keeps two maps, by list index and by name, whose values point straight into the rows vector. The
 * lookups first check that the maps still match the rows and rebuild them if not, so a row pointer
 * must not be kept across a change to the list.
 */
#include "game/towers/TowerPropertyEditor.h"

#include "engine/core/Log.h"

namespace vexgame {

void TowerPropertyEditor::Awake() {
    if (!parsed_) ParseTowerProperties();
}

void TowerPropertyEditor::EnsureParsed() {
    // Rows given or replaced after set-up are indexed again before use.
    auto& rows = allProperties.allTowerProperties;
    // A different size or a moved first row means the stored pointers are stale. The size test has
    // to come first: once it passes with rows present, index 0 exists, and operator[] does not
    // insert a null entry.
    if (!parsed_ || towerDictionary.size() != rows.size() || (!rows.empty() && towerDictionary[0] != &rows[0]))
        ParseTowerProperties();
}

void TowerPropertyEditor::ParseTowerProperties() {
    towerDictionary.clear();
    towerDictionaryString.clear();
    cachedTowerProperties = nullptr;
    auto& rows = allProperties.allTowerProperties;
    for (size_t i = 0; i < rows.size(); ++i) {
        towerDictionary[static_cast<int>(i)] = &rows[i];
        // Names are unique by authoring; a repeated one would shadow the earlier row.
        if (!towerDictionaryString.emplace(rows[i].unitName, &rows[i]).second)
            vex::Log::Warning("Tower property row " + rows[i].unitName + " is listed twice; the first one is used");
    }
    parsed_ = true;
}

TowerProperties* TowerPropertyEditor::GetTowerProperties(int towerIndex) {
    EnsureParsed();
    auto it = towerDictionary.find(towerIndex);
    // A miss also clears the cached row, so it reflects the latest lookup.
    cachedTowerProperties = it == towerDictionary.end() ? nullptr : it->second;
    return cachedTowerProperties;
}

TowerProperties* TowerPropertyEditor::GetTowerProperties(const std::string& towerName) {
    EnsureParsed();
    auto it = towerDictionaryString.find(towerName);
    cachedTowerProperties = it == towerDictionaryString.end() ? nullptr : it->second;
    return cachedTowerProperties;
}

std::string TowerPropertyEditor::GetTowerName(int towerIndex) {
    if (TowerProperties* row = GetTowerProperties(towerIndex)) return row->unitName;
    vex::Log::Info("Tower name is empty");
    return "";
}

int TowerPropertyEditor::GetTowerCost(int towerIndex) {
    if (TowerProperties* row = GetTowerProperties(towerIndex)) return row->baseCost;
    vex::Log::Info("Tower base cost is empty");
    return 0;
}

}  // namespace vexgame
