// Vexmoor: the program. Hands the command line to the engine with the game's scenes.
#include "engine/app/Cli.h"
#include "game/scenes/GameEntryPoint.h"

int main(int argc, char** argv) { return vex::CliMain(argc, argv, vexgame::MakeGameEntry()); }
