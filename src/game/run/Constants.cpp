#include "game/run/Constants.h"

namespace vexgame {

vex::SeededRandom& Constants::rng() {
    static vex::SeededRandom generator;
    return generator;
}

void Constants::ReplaceRng() { rng() = vex::SeededRandom(); }

}  // namespace vexgame
