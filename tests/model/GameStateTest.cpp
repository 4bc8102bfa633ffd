/*
 * Checks value rules of the game state that need neither a window nor a connection: the divisor
 * taken from a room value, the split of a card code, and the pay table with its reset and bet
 * total.
 */
#include "model/GameState.h"

#include <gtest/gtest.h>

namespace {

TEST(GameState, CreditDivisorOfRoomValues)
{
    // From 50 up the divisor is value / 50, so "75" gives 1.5; lower or unreadable values give 1.
    const struct
    {
        const char* value;
        double divisor;
    } cases[] = {{"500", 10}, {"250", 5}, {"100", 2}, {"50", 1},     {"25", 1},  {"10", 1},
                 {"75", 1.5}, {"", 1},    {"abc", 1}, {" 500x", 10}, {"-100", 1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Global::CreditDivisor(c.value), c.divisor) << '"' << c.value << '"';
}

TEST(GameState, CardCode)
{
    // Codes 1 to 52 give suit (code - 1) / 13, rank (code - 1) % 13 + 1 and cell code - 1, so 27
    // gives 2, 1 and 26. Codes 53 and 54 have a cell but no suit or rank.
    const struct
    {
        int code, suit, rank, cell;
    } cases[] = {{1, 0, 1, 0},    {13, 0, 13, 12}, {14, 1, 1, 13}, {27, 2, 1, 26}, {52, 3, 13, 51},
                 {53, -1, 0, 52}, {54, -1, 0, 53}, {0, -1, 0, -1}, {55, -1, 0, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(card::suitOf(c.code), c.suit) << c.code;
        EXPECT_EQ(card::rankOf(c.code), c.rank) << c.code;
        EXPECT_EQ(card::cellOf(c.code), c.cell) << c.code;
    }
}

TEST(GameState, PayTableComesBackToItsDefaults)
{
    GameState s;
    EXPECT_EQ(s.HandName[1], " ROYAL FLUSH");
    EXPECT_EQ(s.HandName[10], " ACE PAIR");
    EXPECT_EQ(s.JackpotHandName[4], "24 OF A KIND");
    // Spoils one number and one name, so the reset has to restore both arrays.
    s.PayMultiplier[3] = 999;
    s.HandName[2].assign(1, 'X'); // (assigning a literal trips a false -Wrestrict in GCC 12)
    s.resetPayTable();
    const int expected[] = {0, 400, 200, 100, 50, 7, 5, 3, 2, 1, 1};
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(s.PayMultiplier[static_cast<size_t>(i)], expected[i]) << i;
    EXPECT_EQ(s.HandName[2], " 5 OF A KIND");
    s.StepBet = {0, 50, 30, 30, 10};
    EXPECT_EQ(s.totalBet(), 120);
}

} // namespace
