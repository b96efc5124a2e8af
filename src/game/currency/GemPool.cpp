/*
 * Writes the log line for a gem drop request before the shared pool code splits the amount.
 */
#include "game/currency/GemPool.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"

namespace vexgame {
namespace {

// Two decimals with "." whatever the locale.
void AppendCoordinate(std::string& out, float value) {
    char buffer[64];
    // The longest finite float needs 43 characters here (sign, 39 digits, point, two decimals), so
    // 64 always suffice.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    out.append(buffer, result.ptr);
}

}  // namespace

void GemPool::BeforeDrop(int value, vex::Vector3 position) {
    // A negative amount is still logged, although it makes no pickups.
    if (value == 0) return;
    std::string line = "Gem Dropped: " + std::to_string(value) + " Position: (";
    AppendCoordinate(line, position.x);
    line += ", ";
    AppendCoordinate(line, position.y);
    line += ", ";
    AppendCoordinate(line, position.z);
    line += ")";
    vex::Log::Info(line);
}

}  // namespace vexgame
