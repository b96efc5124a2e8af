/*
 * Keeps the templates in one map by name, which Register fills, Load reads and Clear empties.
 */
#include "engine/core/Prefabs.h"

#include <map>

#include "engine/core/Log.h"

namespace vex {
namespace {

// Leaked on purpose, like the component registries: templates outlive every scene.
std::map<std::string, Prefab, std::less<>>& Table() {
    static auto* table = new std::map<std::string, Prefab, std::less<>>();
    return *table;
}

}  // namespace

void Prefabs::Register(std::string name, Prefab prefab) { Table()[std::move(name)] = std::move(prefab); }

const Prefab* Prefabs::Load(std::string_view name) {
    auto& table = Table();
    auto it = table.find(name);
    // A name registered with an empty template counts as missing too.
    if (it == table.end() || !it->second) {
        Log::Warning("No object template named " + std::string(name));
        return nullptr;
    }
    // Points into the map, so it must not be used after Clear.
    return &it->second;
}

void Prefabs::Clear() { Table().clear(); }

}  // namespace vex
