#pragma once
// Prefabs: object templates reachable by resource name ("Towers/Tower"), the way a scene
// loads a template from its resources at run time. Game code registers its templates once at
// start-up; Load finds them again. Used from the main thread.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace vex {

class Prefabs {
public:
    // Registers (or replaces) the template under `name`.
    static void Register(std::string name, Prefab prefab);
    // The template registered under `name`; nullptr (logged) when there is none.
    static const Prefab* Load(std::string_view name);
    // Forgets every template (tests).
    static void Clear();
};

}  // namespace vex
