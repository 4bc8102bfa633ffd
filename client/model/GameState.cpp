/*
 * Supplies the default pay table, which each new GameState copies into its own changeable arrays,
 * and works out the credit divisor and the bet total.
 */
#include "model/GameState.h"

#include "proto/MessageText.h"

#include <numeric>

namespace Global {

double CreditDivisor(std::string_view value)
{
    const int32_t n = msg::RoundToInt(msg::Val(value));
    // The result is never below 1: "50" gives 1, "75" gives 1.5.
    return n > 50 ? n / 50.0 : 1.0;
}

} // namespace Global

const std::array<std::string_view, GameState::PayRows + 1> GameState::DefaultHandName = {
    "",       " ROYAL FLUSH", " 5 OF A KIND", " STR FLUSH",   " 4 OF A KIND", " FULL HOUSE",
    " FLUSH", " STRAIGHT",    " 3 OF A KIND", " 2 PAIR (10)", " ACE PAIR"};

const std::array<std::string_view, GameState::JackpotRows + 1> GameState::DefaultJackpotHandName = {
    "", "NROYAL FLUSH", "J5 OF A KIND", "XSTR FLUSH", "24 OF A KIND"};

// Lines up with DefaultHandName by index: row 5, the full house, pays 7. Index 0 is a filler.
const std::array<int, GameState::PayRows + 1> GameState::DefaultPayMultiplier = {0, 400, 200, 100, 50, 7,
                                                                                 5, 3,   2,   1,   1};

GameState::GameState()
{
    resetPayTable();
}

void GameState::resetPayTable()
{
    for (int i = 0; i <= PayRows; ++i) {
        HandName[static_cast<size_t>(i)] = std::string(DefaultHandName[static_cast<size_t>(i)]);
        PayMultiplier[static_cast<size_t>(i)] = DefaultPayMultiplier[static_cast<size_t>(i)];
    }
    for (int i = 0; i <= JackpotRows; ++i)
        JackpotHandName[static_cast<size_t>(i)] = std::string(DefaultJackpotHandName[static_cast<size_t>(i)]);
}

int GameState::totalBet() const
{
    // Skips the unused index 0. The int start value makes the sum an int, so four bets of 255 give
    // 1020 without wrapping.
    return std::accumulate(StepBet.begin() + 1, StepBet.end(), 0);
}
