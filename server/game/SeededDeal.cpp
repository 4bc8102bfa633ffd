/*
 * Draws a round's seven cards, its double-up rows and its jackpot hit from the seed. dealFrom
 * gives all seven cards, then chooseUnseen overwrites three of them under the deal weights. Each
 * kind of draw opens its own labelled stream, so how many numbers one uses never shifts another.
 */
#include "game/SeededDeal.h"

#include "game/Jackpot.h"
#include "proto/Cards.h"

#include <algorithm>

#include <optional>
#include <utility>

namespace game {

std::string gambleLabel(const char* part, int k)
{
    return std::string("gamble-") + part + "-" + std::to_string(k);
}

Deck shuffledBy(SeedStream& s)
{
    Deck d = orderedDeck();
    for (uint32_t i = static_cast<uint32_t>(d.size()) - 1; i > 0; --i)
        std::swap(d[i], d[s.uniform(i + 1)]);
    return d;
}

std::array<uint8_t, 7> dealFrom(const Seed& seed)
{
    SeedStream s(seed, DealLabel);
    std::array<uint8_t, 7> cards{};
    do {
        // A new try goes on along the same stream; starting it afresh would give the same deck and
        // loop forever.
        const Deck d = shuffledBy(s);
        std::copy_n(d.begin(), cards.size(), cards.begin());
    } while (!canLose(cards));
    return cards;
}

uint32_t hiddenWeight(int code, int rtpPercent)
{
    // With R held to 1 to 100 the total stays 4800: at 96, 48 cards weigh 96 and six weigh 32. At
    // 100 those six weigh 0 and are never picked.
    const int r = std::clamp(rtpPercent, 1, 100);
    const int rank = card::rankOf(code); // 0 for a joker
    return static_cast<uint32_t>(rank == 0 || rank == 7 ? 8 * (100 - r) : r);
}

GambleCards gambleFrom(const Seed& seed, int k, int rtpPercent)
{
    GambleCards g;
    SeedStream hidden(seed, gambleLabel("hidden", k));
    uint32_t total = 0;
    for (int c = 1; c <= card::DeckSize; ++c)
        total += hiddenWeight(c, rtpPercent);
    uint32_t u = hidden.uniform(total);
    for (int c = 1; c <= card::DeckSize; ++c) {
        const uint32_t w = hiddenWeight(c, rtpPercent);
        if (u < w) {
            g.hidden = static_cast<uint8_t>(c);
            break;
        }
        u -= w;
    }
    SeedStream row(seed, gambleLabel("row", k));
    const Deck d = shuffledBy(row);
    std::copy_n(d.begin(), g.row.size(), g.row.begin());
    return g;
}

DealWeights chooseUnseen(std::array<uint8_t, 7>& cards, const DealInputs& in, const Seed& seed,
                         const Completions* ready)
{
    std::optional<Completions> here;
    // Worked out from the cards before three of them are replaced below.
    const Completions& all = ready ? *ready : here.emplace(cards, in.fullHouseRank);
    const DealWeights w = dealWeights(all, in);
    uint64_t total = 0;
    for (size_t c = 0; c < Completions::Classes; ++c)
        total += w.perCompletion[c] * all.counts()[c];
    SeedStream s(seed, UnseenLabel);
    uint64_t u = s.uniform64(total);
    int cls = 0;
    uint32_t j = 0;
    for (size_t c = 0; c < Completions::Classes; ++c) {
        // With shares of 8 and 15 and a weight of 5 in the second class, u = 20 leaves 12 after
        // the first, so j = 12 / 5 = 2. A class with no share is passed over, so the division
        // never meets a zero weight.
        const uint64_t share = w.perCompletion[c] * all.counts()[c];
        if (u < share) {
            cls = static_cast<int>(c);
            j = static_cast<uint32_t>(u / w.perCompletion[c]);
            break;
        }
        u -= share;
    }
    std::array<uint8_t, 3> c = all.pick(cls, j);
    if (s.uniform(2) == 1)
        std::swap(c[0], c[1]);
    cards[1] = c[0];
    cards[3] = c[1];
    cards[6] = c[2];
    return w;
}

int hitFrom(const Seed& seed)
{
    SeedStream s(seed, HitLabel);
    return drawHit(s);
}

} // namespace game
