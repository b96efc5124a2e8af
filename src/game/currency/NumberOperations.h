#pragma once
// NumberOperations: the short number form every currency counter shows (1999 -> "1.9k").
// Used by the wallet's counters and by any caption that shows a price or a prize.
#include <string>

namespace vexgame {

class NumberOperations {
public:
    // `num1` divided by 1000 while it is at least 1000, cut (not rounded) to one decimal,
    // then followed by "k", "m", "b", "t" or "q" for each division; empty from 10^18 on
    // (and for a value that is not a finite number). Always "." as the decimal mark, no
    // group separators, no trailing zeros: 0, 999, 1k, 1.9k, 12.3k, 2.1b.
    static std::string roundNumber(double num1);
    // A figure as the upgrade panels write it ("0.#", "0.##"): rounded half away from zero
    // to at most `decimals` places, trailing zeros and a trailing "." dropped, "." as the
    // decimal mark, never "-0" (112.5, 110, 87.56, 0).
    static std::string FormatDecimals(double value, int decimals);
};

}  // namespace vexgame
