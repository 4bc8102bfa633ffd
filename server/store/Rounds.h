#pragma once
// Rounds: the open round a player may resume, and every finished round as a history row.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace store {

class Db;

enum class RoundState : int
{
    Betting = 1,    // steps being answered
    Result = 2,     // result known, the win not yet collected
    GambleOpen = 3, // a double-up row is out, a guess is due
    GambleWon = 4,  // a guess won; the stake may be gambled again or collected
    Closed = 9
};

struct Round
{
    int64_t id = 0;
    int64_t accountId = 0;
    int64_t tableNo = 0;
    int room = 0;
    RoundState state = RoundState::Betting;
    int step = 1;
    std::array<uint8_t, 7> cards{};
    std::array<int, 4> bets{}; // table credits
    int fullHouseRank = 1;
    int64_t creditBefore = 0; // coins
    int64_t startedAt = 0;
    int64_t finishedAt = 0;
    int handRow = 0;
    std::string spare; // one-based positions "a|b", as the result carries them
    bool murni = false;
    int hitRow = 0;
    int fullHouseBonus = 0;  // table credits
    int prize = 0;           // table credits
    int maxBetBonus = 0;     // table credits
    int win = 0;             // the hand's win, table credits
    int64_t payout = 0;      // coins
    int64_t creditAfter = 0; // coins: at the result, then as the last double-up guess left it
    std::string answer;      // the answer to the last step request
    int64_t stake = 0;       // coins; moved only through the ledger
    std::string gambleRow;
    int gambleHidden = 0;
    std::string gambleRequest;
    std::string gambleAnswer;
    // Coins: the win once double-up guesses were made, a won stake counted as collected; none
    // while the payout stands.
    std::optional<int64_t> finalWin;
    // What the round was dealt from (0 and empty for rounds dealt before seeds): the table's
    // seed chain and the seed's place in it, the seed (hex), the jackpot figures and the return
    // to player when the round opened.
    int64_t chainId = 0;
    int chainIndex = 0;
    std::string seed;
    std::array<int, 4> figuresAtStart{};
    int rtpPercent = 0;
    int gambles = 0; // double-up rows dealt in the round (the next one's number)

    int totalBet() const { return bets[0] + bets[1] + bets[2] + bets[3]; }
    // The win the player ended the round with: the payout, or what the double-up made of it.
    int64_t shownWin() const { return finalWin.value_or(payout); }
    bool open() const { return state != RoundState::Closed; }
};

// One migration step: the win a double-up leaves (rounds.final_win).
void addRoundOutcome(Db& db);
// One migration step: each round's seed and what it opened with, and the tables' seed chains.
void addRoundSeeds(Db& db);

// "a|b|c|d" for four jackpot figures, and back (missing or bad entries are 0).
std::string figuresText(const std::array<int, 4>& figures);
std::array<int, 4> parseFigures(const std::string& text);

std::string cardsText(const uint8_t* cards, size_t n);
// Parses "a|b|..." into up to n codes; missing or bad entries are 0.
void parseCards(const std::string& text, uint8_t* cards, size_t n);

// The player's latest round, open or not.
std::optional<Round> latestRound(Db& db, int64_t accountId);
// Its read sent ahead of its need (Stmt::ahead).
void latestRoundAhead(Db& db, int64_t accountId);
// Inserts the round and returns its id (on PostgreSQL the row goes out with the next round
// trip, its failure reported there).
int64_t insertRound(Db& db, const Round& round);
// On PostgreSQL the next round's id sent ahead (Stmt::aheadOnce), for the request's insertRound.
void roundIdAhead(Db& db);
// Writes everything but the stake, which only the ledger moves.
void updateRound(Db& db, const Round& round);
// A round with a result dealt from a seed, by its id.
std::optional<Round> seededRound(Db& db, int64_t id);
// The rounds with a result dealt from one seed chain, the latest first.
std::vector<Round> seededRoundsOfChain(Db& db, int64_t chainId, int limit);
// The player's last finished rounds (with a result), newest first.
std::vector<Round> history(Db& db, int64_t accountId, int limit);

} // namespace store
