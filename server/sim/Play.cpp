#include "sim/Play.h"

#include "game/GambleDeal.h"
#include "game/Jackpot.h"
#include "game/SeededDeal.h"
#include "game/Settle.h"
#include "game/Unseen.h"
#include "hand/HandEval.h"
#include "sim/Sure.h"

#include <algorithm>
#include <vector>

namespace sim {

namespace {

constexpr int FullHouseRank = 1; // the player's "n:" choice; any rank pays the same bonus
constexpr int StakeLimit = 10000;

// The cards seen before the bet of step s (2 to 4).
std::vector<uint8_t> seenBefore(int step, const std::array<uint8_t, 7>& cards)
{
    std::vector<uint8_t> seen{cards[0], cards[2]};
    if (step >= 3)
        seen.push_back(cards[4]);
    if (step >= 4)
        seen.push_back(cards[5]);
    return seen;
}

bool bets(const Strategy& s, int step, const std::array<uint8_t, 7>& cards)
{
    switch (s.bets) {
    case Strategy::Bets::All:
        return true;
    case Strategy::Bets::Open:
        return false;
    case Strategy::Bets::Sure:
        return sureWin(seenBefore(step, cards));
    }
    return false;
}

// One guess on the whole win, the row from the round's seed: what the stake pays.
int gamble(int win, const game::Seed& seed, int rtpPercent, game::Dealer& dealer)
{
    store::Round r;
    r.seed = game::hexOf(seed);
    r.rtpPercent = rtpPercent;
    game::dealGambleRow(r, dealer);
    return game::guessWins('b', r.gambleHidden) ? 2 * win : 0;
}

} // namespace

Played play(const rooms::Room& room, const Strategy& strategy, int64_t rounds, const game::DealInputs& inputs,
            game::Dealer& dealer)
{
    Played out;
    game::JackpotFigures figures{jackpot::Seed, 0, 0};
    game::Seed seed = game::randomSeed();
    for (int64_t i = 0; i < rounds; ++i) {
        seed = game::hashOf(seed); // a chain read the other way: as good a stream of seeds
        std::array<uint8_t, 7> cards = game::deal(seed, dealer);
        game::DealInputs in = inputs;
        in.fullHouseRank = FullHouseRank;
        in.figures = figures.figure;
        in.fullBet = game::fullBetOf(room);
        const game::Completions all(cards, FullHouseRank);
        int total = room.maxBet;
        game::feed(figures, room.maxBet);
        for (int step = 2; step <= 4 && bets(strategy, step, cards); ++step) {
            total += room.maxBet;
            game::feed(figures, room.maxBet);
        }
        const game::Settled s = game::settle(cards, total, in, figures, seed, dealer, &all);
        int paid = s.pay.total();
        double expected = game::meanAtBet(all, s.weights, in, total) * total;
        const bool gambleable = s.pay.hitRow != 0 || s.pay.row >= hand::FourKind;
        int staked = 0; // a stake is a bet of the win paid
        if (strategy.doubleUp && gambleable && s.pay.win > 0 && s.pay.win <= StakeLimit) {
            staked = s.pay.win;
            paid += gamble(staked, seed, in.rtpPercent, dealer);
            expected += in.rtpPercent / 100.0 * staked; // a guess wins with half the return's chance
        }
        out.rtp.add(paid, total + staked);
        out.expected.add(expected, total + staked);
        out.largestShownMean = std::max(out.largestShownMean, s.weights.mean);
        ++out.rows[s.pay.row];
        out.hits += s.pay.hitRow != 0;
        out.murni += s.pay.murni;
        ++out.rounds;
    }
    return out;
}

} // namespace sim
