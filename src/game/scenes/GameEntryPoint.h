#pragma once
// The game's hand-over to the command line: its scenes, start-up and autoplay.
#include "engine/app/Cli.h"

namespace vexgame {

vex::GameEntry MakeGameEntry();

}  // namespace vexgame
