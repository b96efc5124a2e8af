#include "game/currency/NumberOperations.h"

#include <charconv>
#include <cmath>
#include <cstdio>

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

std::string NumberOperations::FormatDecimals(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    // Rounded half away from zero, as the panel always showed it.
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0.0) rounded = 0.0;  // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text;
}

}  // namespace vexgame
