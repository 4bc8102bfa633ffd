/*
 * Pairs column names with BookFigures members at compile time and describes selections of them as
 * bit sets. A column's place, counted through Wholes and then Reals, is its bit number, so code
 * that builds SQL and code that reads results agree as long as both walk the arrays in that order.
 */
#pragma once
// The books' columns, each a figure of BookFigures: the one list that the writes, the rebuild
// and the reports follow.

#include "store/Books.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace store::bookcolumns {

struct Whole
{
    const char* column;
    int64_t BookFigures::*field;
};
// The order sets the bit numbers and the order of columns in generated queries; a new entry also
// needs the array size raised.
inline constexpr std::array<Whole, 17> Wholes{{
    {"rounds", &BookFigures::rounds},
    {"bets", &BookFigures::bets},
    {"wins", &BookFigures::wins},
    {"prizes", &BookFigures::prizes},
    {"bonuses", &BookFigures::bonuses},
    {"murni", &BookFigures::murni},
    {"guesses", &BookFigures::guesses},
    {"gamble_won", &BookFigures::gambleWon},
    {"gamble_lost", &BookFigures::gambleLost},
    {"deposits", &BookFigures::deposits},
    {"withdrawals", &BookFigures::withdrawals},
    {"withdrawals_returned", &BookFigures::withdrawalsReturned},
    {"withdrawals_paid", &BookFigures::withdrawalsPaid},
    {"transfers_in", &BookFigures::transfersIn},
    {"transfers_out", &BookFigures::transfersOut},
    {"bonus_granted", &BookFigures::bonusGranted},
    {"bonus_moved", &BookFigures::bonusMoved},
}};

struct Real
{
    const char* column;
    double BookFigures::*field;
};
inline constexpr std::array<Real, 3> Reals{{
    {"sq_bet", &BookFigures::sqBet},
    {"sq_win", &BookFigures::sqWin},
    {"bet_win", &BookFigures::betWin},
}};

// 17 whole and 3 real columns make 20, which must stay within the 32 bits of Columns.
inline constexpr size_t Count = Wholes.size() + Reals.size();

// A set of columns by their place in Wholes then Reals.
using Columns = uint32_t;
// "bets" stands at place 1 and gives 2; "sq_bet" is the first real column and gives 1 << 17. A
// name found in neither array adds no bit.
constexpr Columns named(std::initializer_list<std::string_view> names)
{
    Columns set = 0;
    for (const std::string_view name : names) {
        for (size_t i = 0; i < Wholes.size(); ++i)
            if (name == Wholes[i].column)
                set |= 1u << i;
        for (size_t i = 0; i < Reals.size(); ++i)
            if (name == Reals[i].column)
                set |= 1u << (Wholes.size() + i);
    }
    return set;
}
constexpr bool has(Columns set, size_t column)
{
    return (set >> column) & 1u;
}
// A round's and a guess's figures, the bank's, and both.
inline constexpr Columns Squares = named({"sq_bet", "sq_win", "bet_win"});
inline constexpr Columns Games =
    named({"rounds", "bets", "wins", "prizes", "bonuses", "murni", "guesses", "gamble_won", "gamble_lost"}) |
    Squares;
inline constexpr Columns Bank = named({"deposits", "withdrawals", "withdrawals_returned", "withdrawals_paid",
                                       "transfers_in", "transfers_out", "bonus_granted", "bonus_moved"});
// Games has 12 columns and Bank the other 8, with no overlap.
inline constexpr Columns All = Games | Bank;

} // namespace store::bookcolumns
