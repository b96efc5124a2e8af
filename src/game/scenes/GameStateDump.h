#pragma once
// GameStateDump: the "game" object of every headless dump: the run's numbers (wave index,
// record, boss level, hardness, hearts, game over), the wave (running or not, the countdown
// left) and the enemies (name, health, position, aggressive, attacking, fallen, health bar
// shown), the barriers (position, health, damage stage, standing), and, as later issues
// build them, the wallet, the open panel, the tutorial and the towers. A field whose subsystem is not built yet is null; the whole
// object is null outside the game scene. Registered by the game's entry point; read by scripts and the
// end-to-end tests.
#include <nlohmann/json_fwd.hpp>

namespace vexgame {

class GameStateDump {
public:
    // Adds the "game" provider to the headless runner's dumps.
    static void Register();
    // The "game" object as it stands now.
    static nlohmann::ordered_json Build();
};

}  // namespace vexgame
