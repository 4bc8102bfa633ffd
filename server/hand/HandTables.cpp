#include "hand/HandEval.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <utility>
#include <vector>

namespace hand {

namespace detail {

namespace {

// For a 13-bit rank mask (deuce 0 .. ace 12) and 0..2 jokers: the top bit of the best straight
// + 1, 0 for none. An ace-high straight gives AceTop.
constexpr int AceTop = 13;

int straightTop(uint32_t mask, int jokers)
{
    for (int top = 12; top >= 3; --top) {
        // The five ranks ending at top; the wheel's ace sits below the deuce.
        int have = 0;
        for (int k = 0; k < 5; ++k) {
            const int bit = top - k >= 0 ? top - k : 12;
            have += static_cast<int>((mask >> bit) & 1);
        }
        if (have + jokers >= 5)
            return top + 1;
    }
    return 0;
}

// The row that the rank counts (deuce first) and the jokers make without a flush.
uint8_t rowOfRanks(const std::array<int, 13>& count, int jokers)
{
    uint32_t any = 0, two = 0, three = 0;
    int most = 1; // as many as one card even of none: only the jokers count then
    for (int b = 0; b < 13; ++b) {
        const int n = count[static_cast<size_t>(b)];
        any |= (n >= 1 ? 1u : 0u) << b;
        two |= (n >= 2 ? 1u : 0u) << b;
        three |= (n >= 3 ? 1u : 0u) << b;
        most = std::max(most, n);
    }
    constexpr uint32_t AceBit = 1u << 12;
    constexpr uint32_t TenBit = 1u << 8;
    if (most + jokers >= 5)
        return FiveKind;
    if (most + jokers >= 4)
        return FourKind;
    const bool twoPairs = std::popcount(two) >= 2;
    if (twoPairs && (jokers == 1 || three))
        return FullHouse;
    if (straightTop(any, jokers))
        return Straight;
    if (most + jokers >= 3)
        return ThreeKind;
    if (jokers == 0) {
        if (twoPairs)
            return two >= TenBit ? TwoPairTens : NoWin; // the higher pair decides
        return (two & AceBit) ? AcePair : NoWin;
    }
    // One joker and no pair: it pairs the ace when there is one.
    return (any & AceBit) ? AcePair : NoWin;
}

// The flush row of one suit's field (its ranks in bits 0..12, a joker in each of bits 13, 14).
uint8_t flushRowOf(uint32_t field)
{
    const int jokers = std::popcount(field >> 13);
    const uint32_t ranks = field & 0x1FFF;
    if (std::popcount(ranks) + jokers < 5)
        return NoWin;
    const int top = straightTop(ranks, jokers);
    return top == AceTop ? RoyalFlush : top ? StraightFlush : Flush;
}

uint8_t flushKindOf(uint8_t row)
{
    return static_cast<uint8_t>(std::find(FlushRowOfKind.begin(), FlushRowOfKind.end(), row) -
                                FlushRowOfKind.begin());
}

struct RankEntry
{
    uint32_t sum;
    uint8_t row;
};

// Every count of ranks (at most four of each) with 0..2 jokers, seven cards at most.
void allRankCounts(std::array<int, 13>& count, int bit, int cards, std::vector<RankEntry>& out)
{
    if (bit == 13) {
        uint32_t sum = 0;
        for (size_t b = 0; b < 13; ++b)
            sum += static_cast<uint32_t>(count[b]) * RankWeights[b];
        for (int jokers = 0; jokers <= 2 && cards + jokers <= 7; ++jokers)
            out.push_back({sum + static_cast<uint32_t>(jokers) * RankWeights[13], rowOfRanks(count, jokers)});
        return;
    }
    for (int n = 0; n <= 4 && cards + n <= 7; ++n) {
        count[static_cast<size_t>(bit)] = n;
        allRankCounts(count, bit + 1, cards + n, out);
    }
    count[static_cast<size_t>(bit)] = 0;
}

// Places each row of sums at the first offset where every one of its sums finds its place free
// or holding the same row (the fullest rows first). Aborts when two counts with different rows
// share a sum (the weights above never do).
void placeRows(std::vector<RankEntry> entries, Tables& t)
{
    constexpr uint32_t Slots = RowStarts;
    constexpr uint32_t Width = 1u << RowShift;
    std::fill(t.rows.begin(), t.rows.begin() + RankPlaces, NoWin); // places no count reaches
    std::sort(entries.begin(), entries.end(),
              [](const RankEntry& x, const RankEntry& y) { return x.sum < y.sum; });
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].sum == entries[i - 1].sum && entries[i].row != entries[i - 1].row)
            std::abort();
    std::vector<std::vector<RankEntry>> rows(OffsetCount);
    for (const RankEntry& e : entries)
        rows[e.sum >> RowShift].push_back(e);
    std::vector<uint32_t> order(rows.size());
    for (uint32_t r = 0; r < order.size(); ++r)
        order[r] = r;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t x, uint32_t y) { return rows[x].size() > rows[y].size(); });
    std::vector<bool> used(Slots + Width, false);
    // A place already holding each row: a row of sums with one sum goes there.
    std::array<int64_t, 16> holding;
    holding.fill(-1);
    for (const uint32_t r : order) {
        const std::vector<RankEntry>& row = rows[r];
        // Where the row's first sum (r * Width) lands: the first place that fits, from the start.
        uint32_t at = 0;
        if (row.size() == 1 && holding[row[0].row] >= row[0].sum % Width)
            at = static_cast<uint32_t>(holding[row[0].row] - row[0].sum % Width);
        const auto fits = [&](const RankEntry& e) {
            const uint32_t slot = e.sum % Width + at;
            return !used[slot] || t.rows[slot] == e.row;
        };
        for (uint32_t tried = 0; !std::all_of(row.begin(), row.end(), fits); ++tried) {
            if (tried == Slots)
                std::abort();
            at = at + 1 == Slots ? 0 : at + 1;
        }
        for (const RankEntry& e : row) {
            const uint32_t slot = e.sum % Width + at;
            used[slot] = true;
            t.rows[slot] = e.row;
            holding[e.row] = slot;
        }
        t.offsets[r] = at - r * Width; // sum + offset = sum % Width + at (modulo 2^32)
    }
}

// The seven-card path's words (SuitLanes) and the flush places of its lanes, from the flush
// places of the mask fields.
void buildLanes(Tables& t)
{
    for (int code = 1; code <= 52; ++code) {
        const int suit = card::suitOf(code);
        const int bit = card::highBitOf(card::rankOf(code));
        const uint64_t lane = (SuitLanes::Lane | (uint64_t{1} << bit)) << (32 + 16 * (suit % 2));
        t.laneCards[static_cast<size_t>(code)] = {
            RankWeights[static_cast<size_t>(bit)] + (suit < 2 ? lane : 0), suit < 2 ? 0 : lane};
    }
    for (const int joker : {card::RedJoker, card::BlackJoker})
        t.laneCards[static_cast<size_t>(joker)] = {RankWeights[13] + SuitLanes::BothLanes,
                                                   SuitLanes::BothLanes};
    for (size_t code = 0; code < t.laneCards.size(); ++code)
        t.laneFirstCards[code] = {t.laneCards[code].low + SuitLanes::Empty,
                                  t.laneCards[code].high + SuitLanes::Empty};
    // A lane below NoFlush: five cards of the suit and its count more, the jokers among them.
    for (uint32_t lane = 0; lane < SuitLanes::NoFlush; ++lane) {
        const uint32_t ranks = lane & 0x1FFFu;
        const int jokers = static_cast<int>(lane >> 13) + 5 - std::popcount(ranks);
        if (jokers < 0 || jokers > 2)
            continue; // no seven cards make it
        const uint32_t field = ranks | (jokers >= 1 ? 0x2000u : 0u) | (jokers == 2 ? 0x4000u : 0u);
        t.laneFlushPlaces[lane] = t.flushPlaces[field];
    }
}

} // namespace

Tables buildTables()
{
    Tables t;
    for (int code = 1; code <= 52; ++code) {
        const int suit = card::suitOf(code);
        const int bit = card::highBitOf(card::rankOf(code));
        t.cards[static_cast<size_t>(code)] = {RankWeights[static_cast<size_t>(bit)] +
                                                  (uint64_t{1} << (CounterShift + 8 * suit)),
                                              uint64_t{1} << (16 * (3 - suit) + bit)};
    }
    for (const int joker : {card::RedJoker, card::BlackJoker}) {
        t.cards[static_cast<size_t>(joker)].key = RankWeights[13] + (uint64_t{0x01010101} << CounterShift);
        t.cards[static_cast<size_t>(joker)].mask =
            joker == card::RedJoker ? 0x2000200020002000ull : 0x4000400040004000ull;
    }
    for (uint32_t field = 0; field < t.flushPlaces.size(); ++field)
        t.flushPlaces[field] = static_cast<uint32_t>(flushKindOf(flushRowOf(field)) * RankPlaces);
    for (uint32_t code = 0; code < t.cards.size(); ++code)
        t.firstCards[code] = {t.cards[code].key + Cards::Empty, t.cards[code].mask};
    buildLanes(t);
    std::vector<RankEntry> entries;
    std::array<int, 13> count{};
    allRankCounts(count, 0, 0, entries);
    placeRows(std::move(entries), t);
    for (size_t kind = 1; kind < FlushKinds; ++kind) {
        const uint8_t flush = FlushRowOfKind[kind];
        for (size_t place = 0; place < RankPlaces; ++place) {
            // The flush row unless the rank row is a better (smaller) win.
            const uint8_t ranks = t.rows[place];
            t.rows[kind * RankPlaces + place] = ranks != NoWin && ranks < flush ? ranks : flush;
        }
    }
    return t;
}

} // namespace detail

} // namespace hand
