#include "game/run/Constants.h"

namespace vexgame {

vex::SeededRandom& Constants::rng() {
    // A fixed seed here: every shuffle replaces it first, and making it must not use up one
    // of the run seed's clock seeds (that would make the first run's shuffles differ).
    static vex::SeededRandom generator(0);
    return generator;
}

void Constants::ReplaceRng() { rng() = vex::SeededRandom(); }

}  // namespace vexgame
