// The browser build's floating-point from_chars and to_chars stand in for the standard
// library's: here they are held to the desktop library's own results for the same numbers,
// the shortest round-trip texts, the fixed forms with and without a precision, the
// refusals, the out-of-range answers and the stop positions.
#include "engine/core/web/FloatCharConv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vex {
namespace {

// For the shortest general text this calls the overload without a format, which picks the shorter
// of fixed and scientific. That differs from passing general: 100000 comes out as 1e+05 rather
// than in full. The precision is used only when shortest is false.
template <class T>
std::string Standard(T v, std::chars_format format, bool shortest, int precision = 0) {
    // Large enough for the longest text here: 4.9e-324 in fixed form needs 326 characters.
    char buf[512];
    auto r = shortest ? (format == std::chars_format::general ? std::to_chars(buf, buf + sizeof buf, v)
                                                              : std::to_chars(buf, buf + sizeof buf, v, format))
                      : std::to_chars(buf, buf + sizeof buf, v, format, precision);
    return std::string(buf, r.ptr);
}

template <class T>
std::string Ours(T v, std::chars_format format, bool shortest, int precision = 0) {
    char buf[512];
    // The type is kept for shortest texts, because the digits depend on it: 0.1f is 0.1 as a float
    // but 0.10000000149011612 once widened. With a given precision, widening to double is exact
    // and changes no digit.
    auto r = shortest ? web::ShortestToChars(buf, buf + sizeof buf, v, format)
                      : web::PrecisionToChars(buf, buf + sizeof buf, static_cast<double>(v), format, precision);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

// Covers both signs of zero, the smallest subnormal double, numbers on either side of the switch
// to an exponent, and fractions without a finite binary form.
const std::vector<double> kNumbers = {
    0.0,   -0.0,   1.0,    -1.0,    0.1,      0.5,       2.5,        1.0 / 3.0, 100.0,   1e5,    123456.0,
    1e16,  1e21,   1e-5,   1.5e-7,  3.14159,  2.0 / 3.0, 1234.5678,  0.001,     99.99,   1e300,  4.9e-324,
    1e-20, 7e22,   65536,  0.3,     -2.75e-3, 1.0e7,     12345678.9, 5e-5,      1.25e10, 0.0625,
};

TEST(FloatCharConv, ShortestTextsMatchTheLibrary) {
    for (double d : kNumbers) {
        const float f = static_cast<float>(d);
        for (auto format : {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific}) {
            EXPECT_EQ(Ours(d, format, true), Standard(d, format, true)) << d;
            EXPECT_EQ(Ours(f, format, true), Standard(f, format, true)) << f;
        }
    }
    for (double special : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(Ours(special, std::chars_format::general, true), Standard(special, std::chars_format::general, true));
}

TEST(FloatCharConv, TextsWithAPrecisionMatchTheLibrary) {
    for (double d : kNumbers) {
        // Of the list, this leaves out only 1e300, which is beyond the range of a float.
        if (std::fabs(d) > 1e30) continue;
        for (int precision : {0, 1, 2, 6}) {
            const float f = static_cast<float>(d);
            EXPECT_EQ(Ours(f, std::chars_format::fixed, false, precision), Standard(f, std::chars_format::fixed, false, precision)) << f;
            EXPECT_EQ(Ours(d, std::chars_format::scientific, false, precision),
                      Standard(d, std::chars_format::scientific, false, precision)) << d;
        }
    }
}

TEST(FloatCharConv, ATooSmallBufferIsRefused) {
    char buf[3];
    // 1234.5 needs six characters and there is room for three. The refusal points at the end of
    // the buffer, as the standard functions do.
    auto r = web::ShortestToChars(buf, buf + sizeof buf, 1234.5, std::chars_format::general);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(FloatCharConv, ReadingMatchesTheLibrary) {
    // Several of these are read differently by strtod, which skips the space in " 1", takes the
    // sign of "+1" and reads "0x1p3" as 8. from_chars refuses the first two and, for the third,
    // reads 0 and stops at the x. In "1e" it reads 1 and stops before the e.
    const std::vector<std::string> texts = {
        "0",    "1.5",  "-2.25", "1e3",  "1E-3",   ".5",     "5.",    "12abc", "3.0.1", "inf",  "-inf", "nan",
        "1e",   "1e+",  " 1",    "+1",   "",       "-",      "abc",   "0x1p3", "1e400", "-1e400", "1e-400",
        "0.1f", "7e22", "1,5",   "123456789012345678901234567890", "-0", "00012.50",
    };
    for (const std::string& text : texts) {
        const char* b = text.data();
        const char* e = text.data() + text.size();
        // None of the texts reads as -7, so finding it afterwards shows that the value was not
        // written.
        double mine = -7, theirs = -7;
        auto a = web::FloatFromChars(b, e, mine, [](const char* s, char** end) { return std::strtod(s, end); });
        auto z = std::from_chars(b, e, theirs);
        EXPECT_EQ(a.ec, z.ec) << "'" << text << "'";
        // The stop position is compared as an offset from the start, for refused texts as well as
        // for those that were read.
        EXPECT_EQ(a.ptr - b, z.ptr - b) << "'" << text << "'";
        // NaN is unequal even to itself, so for it only the error code and the stop position are
        // compared.
        if (z.ec == std::errc() && !std::isnan(theirs)) {
            EXPECT_EQ(mine, theirs) << "'" << text << "'";
        }
        if (z.ec != std::errc()) {
            EXPECT_EQ(mine, -7) << "'" << text << "' leaves the value alone";
        }

        float mineF = -7, theirsF = -7;
        // strtof rounds the text straight to float. Going through double would round twice and
        // could miss the nearest float.
        auto af = web::FloatFromChars(b, e, mineF, [](const char* s, char** end) { return std::strtof(s, end); });
        auto zf = std::from_chars(b, e, theirsF);
        EXPECT_EQ(af.ec, zf.ec) << "'" << text << "' as float";
        EXPECT_EQ(af.ptr - b, zf.ptr - b) << "'" << text << "' as float";
        if (zf.ec == std::errc() && !std::isnan(theirsF)) {
            EXPECT_EQ(mineF, theirsF) << "'" << text << "'";
        }
    }
}

}  // namespace
}  // namespace vex
