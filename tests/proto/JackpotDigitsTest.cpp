/*
 * Checks that four figures are packed into nine base 79 digits, three for the first and two for
 * each of the others, and are read back from them.
 */
#include "proto/JackpotDigits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JackpotDigits, EncodesEachFigureInItsOwnWidthAndReadsItBack)
{
    struct Case
    {
        std::array<int, 4> figures;
        std::string digits;
        std::array<int16_t, 4> back;
    };
    // In the first row 20000 is 3 * 6241 + 16 * 79 + 13, which gives "3@=", and 5000 is 63 * 79 +
    // 23, which gives "oG". back differs from figures only where encode had to clamp.
    const Case cases[] = {
        {{20000, 5000, 2000, 500}, "3@=oGII6J", {20000, 5000, 2000, 500}}, // the seeds
        {{0, 0, 0, 0}, "000000000", {0, 0, 0, 0}},
        {{1, 2, 3, 4}, "001020304", {1, 2, 3, 4}},                           // padded with "0"
        {{32767, 6240, 6240, 6240}, "5Cm~~~~~~", {32767, 6240, 6240, 6240}}, // the caps
        {{99999, 7000, -5, 6241}, "5Cm~~00~~", {32767, 6240, 0, 6240}},      // clamped to the caps
    };
    for (const Case& c : cases) {
        const std::string digits = jackpot::encode(c.figures);
        EXPECT_EQ(digits, c.digits);
        EXPECT_EQ(digits.size(), jackpot::DigitsLength);
        EXPECT_EQ(jackpot::decode(digits), c.back) << c.digits;
    }
}

TEST(JackpotDigits, ReadsOnlyTheFrontAndTreatsMissingPartsAsZero)
{
    using F = std::array<int16_t, 4>;
    EXPECT_EQ(jackpot::decode("3@=oGII6J12|7"), (F{20000, 5000, 2000, 500})); // cards follow
    // The text ends after the second figure, so the last two read as 0.
    EXPECT_EQ(jackpot::decode("3@=oG"), (F{20000, 5000, 0, 0}));
    EXPECT_EQ(jackpot::decode(""), (F{0, 0, 0, 0}));
}

} // namespace
