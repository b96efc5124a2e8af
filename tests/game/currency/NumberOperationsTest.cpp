// The short number form of the currency counters: thousands cut (never rounded) to one
// decimal with their suffix, nothing from 10^18 on, and "." whatever the locale says.
#include "engine/io/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <string>

#include "game/currency/NumberOperations.h"

namespace vexgame::test {
namespace {

struct Case {
    double input;
    const char* shown;
};

TEST(NumberOperations, ShortensByThousandsAndCutsToOneDecimal) {
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1k"},
        {1099, "1k"},  // cut, not rounded
        {1999, "1.9k"},
        {12345, "12.3k"},
        {999999, "999.9k"},
        {1000000, "1m"},
        {1250000, "1.2m"},
        {2147483647, "2.1b"},
        {3.5e12, "3.5t"},
        {999.99e15, "999.9q"},
        {1e18, ""},
        {4.2e30, ""},
        {-5, "-5"},     // what a balance driven below zero shows
        {-2500, "-2500"},  // only values of 1000 and more are shortened
        {0.04, "0"},
        {12.75, "12.7"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberOperations::roundNumber(c.input), c.shown) << "input " << c.input;
}

TEST(NumberOperations, ValuesThatAreNotNumbersShowNothing) {
    EXPECT_EQ(NumberOperations::roundNumber(std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(NumberOperations::roundNumber(std::numeric_limits<double>::quiet_NaN()), "");
}

// A number facet with a decimal comma, as a German locale has.
class CommaDecimal : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(NumberOperations, WritesAPointUnderALocaleWithADecimalComma) {
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(NumberOperations::roundNumber(1999), "1.9k");
    EXPECT_EQ(NumberOperations::roundNumber(123456789), "123.4m");
    std::locale::global(saved);
}

TEST(NumberOperations, WritesAPointUnderACLibraryLocaleWithADecimalComma) {
    const vex::test::ScopedCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma is available";
    EXPECT_EQ(std::strtod("112.5", nullptr), 112.0) << "the comma locale is in force";
    EXPECT_EQ(NumberOperations::roundNumber(12345), "12.3k");
}

}  // namespace
}  // namespace vexgame::test
