#pragma once
// The game state record of the table: one instance, program-wide, read and changed by the
// round flow, the controls, the win transfer, attract mode, the double-up and the board
// drawing. Arrays keep their given index ranges: index 0 of a 1-based array is unused.
//
// Balance, TableCredit, WinPending and Busy belong to this record too but live in Globals
// (app/Globals.h), which the lobby and the login answer share.

#include "proto/Cards.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Global {

// The divisor of server amounts at a table of the given room value text: n / 50 (not
// rounded) when the value n is above 50, else 1. Rooms 100, 250, 500 give 2, 5, 10.
double CreditDivisor(std::string_view value);

} // namespace Global

class GameState
{
  public:
    static constexpr int PayRows = 10;
    static constexpr int JackpotRows = 4;
    static constexpr int Positions = 7;
    static constexpr int Steps = 4;

    // The default pay table: names and multipliers of rows 1..10, and the marker names of
    // rows 1..4 drawn for a MURNI hand.
    static const std::array<std::string_view, PayRows + 1> DefaultHandName;
    static const std::array<std::string_view, JackpotRows + 1> DefaultJackpotHandName;
    static const std::array<int, PayRows + 1> DefaultPayMultiplier;

    GameState();

    // Pay-table names, jackpot names and multipliers back to their defaults.
    void resetPayTable();
    // Sum of StepBet(1..4).
    int totalBet() const;

    // Pay table (rows 1..10; row = hand code sent by the server).
    std::array<std::string, PayRows + 1> HandName;
    std::array<std::string, JackpotRows + 1> JackpotHandName;
    std::array<int, PayRows + 1> PayMultiplier{};

    // Cards.
    uint8_t CardStyle = 0; // 0 standard faces, 1 sport figures

    // Money.
    int32_t PendingBalance = 0;
    int32_t PendingCredit = 0;
    std::string CoinValue; // room value as the lobby shows it: "10" .. "500"
    int16_t MaxBet = 0;
    int32_t WinCounter = 0;

    // Round.
    uint8_t Step = 1;
    std::array<uint8_t, Steps + 1> StepBet{};
    std::array<uint8_t, Steps + 1> LastRoundBet{};
    uint8_t LastRoundSteps = 0;
    bool ShowLastRound = false;
    std::array<uint8_t, Positions> TableCards{};
    std::array<bool, Steps + 1> StepAnswered{};
    uint8_t HandCode = 0;                      // 0 no win, 1..10 pay-table row
    std::array<uint8_t, 3> SpareCard{0, 7, 7}; // (1..2): zero-based positions, 7 = none
    bool DimPending = false;
    uint8_t ResultState = 0; // 0 none, 1 received, 2 applied
    bool PureHand = false;
    bool ShowHandPanel = false;
    uint8_t FullHouseRank = 1; // 1..13
    char FullHouseBonus = '0';
    bool JackpotHit = false;
    uint8_t JackpotTargetRow = 0;
    int16_t JackpotAfter = 0;
    std::array<int16_t, JackpotRows + 1> Jackpot{};
    int32_t TotalBetX10 = 0;

    // Flow flags.
    bool AtTable = false;
    bool RoundActive = false;
    bool NewRoundPending = true;
    bool AwaitingCards = false;
    bool CardsReady = false;
    bool Dealing = false;
    bool PlayMode = false;
    bool Resuming = false;
    bool Rejoining = false;
    int16_t IdleDelayTicks = 1;
    std::string LastStepRequest;
    int16_t StepWaitTicks = 0;
    bool ResultReceived = false;

    // Win transfer phases (kept by the win transfer, read by the board).
    bool PayingWin = false;
    bool PayingJackpot = false;
    bool PayingFullHouseBonus = false;
    bool PayingMaxBetBonus = false;
    bool MaxBetBonusDone = false;
    bool WinCounted = false;
    bool RedrawAfterTransfer = false;
    int32_t FullHouseBonusAmount = 0; // 10 x the bet total, written by the pay-table drawing

    // Jackpot run (kept by attract mode and effects, read by the board).
    uint8_t HighlightRow = 10; // row under the highlight bar, 11 = run not started
    bool JackpotPayMode = false;

    // Double-up (kept by the gamble, read by the board).
    bool GambleActive = false;
    bool GambleWon = false;
    bool GambleEnded = false;
    int32_t GambleStake = 0;
    int32_t GambleKept = 0;
    std::string GambleChoice; // "BIG", "SMALL" or empty
};
