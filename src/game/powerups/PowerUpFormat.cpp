#include "game/powerups/PowerUpFormat.h"

#include <cmath>
#include <cstdio>

namespace vexgame::powerupformat {

std::string OneDecimal(float value) {
    // Tenths, rounded half away from zero; a value that rounds to nothing shows as 0.
    const long tenths = std::lround(static_cast<double>(value) * 10.0);
    if (tenths == 0) return "0";
    char buffer[32];
    if (tenths % 10 == 0)
        std::snprintf(buffer, sizeof buffer, "%ld", tenths / 10);
    else
        std::snprintf(buffer, sizeof buffer, "%s%ld.%ld", tenths < 0 ? "-" : "", std::labs(tenths) / 10,
                      std::labs(tenths) % 10);
    return buffer;
}

}  // namespace vexgame::powerupformat
