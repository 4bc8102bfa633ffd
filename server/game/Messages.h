#pragma once
// The texts the server sends, composed from the game's records. Every text fits one frame:
// lists are trimmed to msg::MaxPayload characters.

#include "game/Jackpot.h"
#include "store/Rounds.h"
#include "store/Tables.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game::out {

// The four figures in base-79 digits: three for the royal, two for each other ("0"-padded).
std::string jackpotDigits(const std::array<int, 4>& figures);

// "d": the figures, the cards of step 1 (positions 0 and 2), 2 (position 4) or 3 (position 5),
// then one character whose code is the step.
std::string stepCards(const std::array<int, 4>& figures, int step, const std::array<uint8_t, 7>& cards);

struct ResultFields
{
    int handRow = 0;
    std::string spare; // one-based "a|b"
    std::array<int, 4> figures{};
    int64_t credit = 0; // coins, everything won included
    int64_t balance = 0;
    bool fullHouseBonus = false;
    int prize = 0;
    bool murni = false;
    int hitRow = 0;
    int step = 4; // the step the result answers
    std::array<uint8_t, 7> cards{};
};

// "e": 17 fields; field 14 carries the cards the client has not seen at that step.
std::string result(const ResultFields& r);

// "a:" + the room's list, one line per table; mark codes are trimmed first, then rows, to fit.
std::string tableList(const std::vector<store::ListEntry>& entries);

// "c:" + the special hands, records separated by ";", trimmed to fit.
std::string specialHands(const std::vector<store::SpecialHand>& hands);

// "his:" + the rounds, rows separated by "*", trimmed to fit. A round's win and credit after are
// the ones its double-up left, if any.
std::string history(const std::vector<store::Round>& rounds);

// Date and time texts of the lists (local time).
std::string timeText(int64_t epochSeconds);

struct TableFigures
{
    int64_t tableNo = 0;
    int room = 0;
    std::array<int, 4> figures{};
    int64_t credit = 0; // coins
    int64_t balance = 0;
    std::string announcement;
};

// "j": a round in its betting steps; only the cards the client has been dealt are sent.
std::string resumeBetting(const store::Round& round, const TableFigures& t);
// "pg": a round whose result is known and whose win has not been collected.
std::string resumeResult(const store::Round& round, const TableFigures& t);
// "k": a double-up waiting for its guess.
std::string resumeGamble(const store::Round& round, const TableFigures& t);

} // namespace game::out
