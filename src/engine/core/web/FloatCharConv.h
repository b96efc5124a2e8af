#pragma once
// Floating-point std::from_chars and std::to_chars in the browser build, whose standard
// library has them for integers only. Included into every file of that build; with a library
// that has them (the desktop's) only the vex::web functions are defined, and its tests hold
// them to the library's results. Same results as the standard's: C locale, no
// leading blanks or plus sign when reading; the shortest text that reads back to the same
// number when writing without a precision, fixed or scientific, whichever is shorter.
#include <algorithm>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <string>
#include <system_error>

namespace vex::web {

template <class T, class Parse>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value, Parse parse) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    // "0x1p3" is read by from_chars as the number 0 followed by other text.
    std::string text(first, last);
    if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) text.resize(static_cast<std::size_t>(p - first) + 1);
    char* end = nullptr;
    errno = 0;
    const T parsed = parse(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

// printf's text of one number with a precision, whatever its length.
inline std::string Printed(const char* form, int precision, double value) {
    std::string text(64, '\0');
    int n = std::snprintf(text.data(), text.size(), form, precision, value);
    if (n < 0) return std::string();
    if (static_cast<std::size_t>(n) >= text.size()) {
        text.assign(static_cast<std::size_t>(n) + 1, '\0');
        n = std::snprintf(text.data(), text.size(), form, precision, value);
        if (n < 0) return std::string();
    }
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// The shortest decimal digits that read back to value (finite, not zero), and the power of
// ten of the first digit: value = d.ddd x 10^exponent.
template <class T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    constexpr int kMaxDigits = sizeof(T) == 4 ? 9 : 17;
    char buf[64];
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        if (std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value)) <= 0) buf[0] = '\0';
        const T back = sizeof(T) == 4 ? static_cast<T>(std::strtof(buf, nullptr)) : static_cast<T>(std::strtod(buf, nullptr));
        if (back == value || precision == kMaxDigits) break;
    }
    const char* p = buf;
    if (*p == '-') ++p;
    digits.clear();
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// The fixed form with the fewest decimals that reads back to value (|value|, no sign): as
// printf's %.Nf writes it, so a large whole number shows all of its exact digits.
inline std::string FixedFrom(double magnitude, const std::string& digits, int exponent) {
    const int decimals = std::max(0, static_cast<int>(digits.size()) - 1 - exponent);
    return Printed("%.*f", decimals, magnitude);
}

inline std::string ScientificFrom(const std::string& digits, int exponent) {
    std::string out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char e[16];
    const int n = std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return out + std::string(e, n > 0 ? static_cast<std::size_t>(n) : 0u);
}

inline std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// Without a precision: the shortest round trip, in `format` (general: the shorter of fixed
// and scientific, fixed on a tie).
template <class T>
std::to_chars_result ShortestToChars(char* first, char* last, T value, std::chars_format format) {
    if (std::isnan(value)) return Put(first, last, std::signbit(value) ? "-nan" : "nan");
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return Put(first, last, sign + "inf");
    if (value == 0) return Put(first, last, sign + (format == std::chars_format::scientific ? "0e+00" : "0"));
    std::string digits;
    int exponent = 0;
    ShortestDigits(value, digits, exponent);
    const std::string fixed = FixedFrom(std::fabs(static_cast<double>(value)), digits, exponent);
    const std::string scientific = ScientificFrom(digits, exponent);
    if (format == std::chars_format::fixed) return Put(first, last, sign + fixed);
    if (format == std::chars_format::scientific) return Put(first, last, sign + scientific);
    return Put(first, last, sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

// With a precision, as printf's %f, %e and %g write it.
inline std::to_chars_result PrecisionToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    const char* form = format == std::chars_format::fixed ? "%.*f" : format == std::chars_format::scientific ? "%.*e" : "%.*g";
    return Put(first, last, Printed(form, precision, value));
}

}  // namespace vex::web

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
    return vex::web::ShortestToChars(first, last, value, chars_format::general);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return vex::web::ShortestToChars(first, last, value, chars_format::general);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    return vex::web::ShortestToChars(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    return vex::web::ShortestToChars(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    return vex::web::PrecisionToChars(first, last, static_cast<double>(value), format, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    return vex::web::PrecisionToChars(first, last, value, format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return vex::web::FloatFromChars(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return vex::web::FloatFromChars(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}
}  // namespace std

#endif
