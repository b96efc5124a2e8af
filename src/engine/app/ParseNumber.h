#pragma once
// ParseNumber: the command lines' reading of a number argument, whole text or nothing.
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <type_traits>

namespace vex {

// A whole number, or a finite floating-point one (never "nan" or "inf"); false, with `out`
// untouched, for anything else.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    T value{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace vex
