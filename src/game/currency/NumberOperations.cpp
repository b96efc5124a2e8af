#include "game/currency/NumberOperations.h"

#include <charconv>
#include <cmath>

namespace vexgame {

std::string NumberOperations::roundNumber(double num1) {
    static constexpr const char* kSuffixes[] = {"", "k", "m", "b", "t", "q"};
    constexpr int kSuffixCount = 6;
    if (!std::isfinite(num1)) return "";

    double n = num1;
    int count = 0;
    while (n >= 1000) {
        n /= 1000;
        if (++count >= kSuffixCount) return "";
    }
    double v = std::floor(n * 10) / 10;
    if (v == 0) v = 0;  // no "-0" for a tiny negative fraction

    // The shortest fixed form that reads back as v: one decimal at most, as v was cut to
    // tenths, and independent of the process's locale.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    text += kSuffixes[count];
    return text;
}

}  // namespace vexgame
