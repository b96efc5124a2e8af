#pragma once
// How the power-up menu writes its figures: at most one decimal, none when it is whole
// ("125%", "1.2 m", "+0.5 sec").
#include <string>

namespace vexgame::powerupformat {

std::string OneDecimal(float value);

}  // namespace vexgame::powerupformat
