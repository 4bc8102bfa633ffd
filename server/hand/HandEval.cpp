#include "hand/HandEval.h"

#include <algorithm>
#include <cstdlib>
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

// The flush row of one suit's field: its ranks in bits 0..12, a joker in each of bits 13, 14.
uint8_t rowOfFlushField(uint32_t field)
{
    const int jokers = std::popcount(field >> 13);
    const uint32_t ranks = field & 0x1FFF;
    if (std::popcount(ranks) + jokers < 5)
        return NoWin;
    const int top = straightTop(ranks, jokers);
    return top == AceTop ? RoyalFlush : top ? StraightFlush : Flush;
}

uint32_t hashOf(uint64_t ranks)
{
    return static_cast<uint32_t>((ranks * HashMul) >> 32);
}

struct RankEntry
{
    uint32_t hash;
    uint8_t row;
};

// Every count of ranks (at most four of each) with 0..2 jokers, seven cards at most.
void allRankCounts(std::array<int, 13>& count, int bit, int cards, std::vector<RankEntry>& out)
{
    if (bit == 13) {
        for (int jokers = 0; jokers <= 2 && cards + jokers <= 7; ++jokers) {
            uint64_t ranks = uint64_t(jokers) << 39;
            for (int b = 0; b < 13; ++b)
                ranks += uint64_t(count[static_cast<size_t>(b)]) << (3 * b);
            out.push_back({hashOf(ranks), rowOfRanks(count, jokers)});
        }
        return;
    }
    for (int n = 0; n <= 4 && cards + n <= 7; ++n) {
        count[static_cast<size_t>(bit)] = n;
        allRankCounts(count, bit + 1, cards + n, out);
    }
    count[static_cast<size_t>(bit)] = 0;
}

// Places each bucket of rank counts at the first offset where every one of its hashes finds its
// place free or holding the same row (the fullest buckets first). Aborts when the hash cannot
// tell apart two counts of one bucket with different rows (the constants above can).
void placeBuckets(const std::vector<RankEntry>& entries, Tables& t)
{
    constexpr uint32_t Slots = 1u << SlotBits;
    std::vector<std::vector<RankEntry>> buckets(size_t{1} << BucketBits);
    for (const RankEntry& e : entries)
        buckets[e.hash >> (32 - BucketBits)].push_back(e);
    for (const std::vector<RankEntry>& bucket : buckets)
        for (size_t i = 0; i < bucket.size(); ++i)
            for (size_t k = i + 1; k < bucket.size(); ++k)
                if (((bucket[i].hash ^ bucket[k].hash) & (Slots - 1)) == 0 && bucket[i].row != bucket[k].row)
                    std::abort();
    std::vector<uint32_t> order(buckets.size());
    for (uint32_t b = 0; b < order.size(); ++b)
        order[b] = b;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t x, uint32_t y) { return buckets[x].size() > buckets[y].size(); });
    std::vector<bool> used(Slots, false);
    for (const uint32_t b : order) {
        const std::vector<RankEntry>& bucket = buckets[b];
        uint32_t offset = 0;
        const auto fits = [&](const RankEntry& e) {
            const uint32_t at = (e.hash + offset) & (Slots - 1);
            return !used[at] || t.rankRows[at] == e.row;
        };
        while (!std::all_of(bucket.begin(), bucket.end(), fits))
            if (++offset == Slots)
                std::abort();
        for (const RankEntry& e : bucket) {
            const uint32_t at = (e.hash + offset) & (Slots - 1);
            used[at] = true;
            t.rankRows[at] = e.row;
        }
        t.offsets[b] = offset;
    }
}

Tables buildTables()
{
    Tables t;
    for (int code = 1; code <= 52; ++code) {
        const int suit = card::suitOf(code);
        const int bit = card::highBitOf(card::rankOf(code));
        t.cards[static_cast<size_t>(code)] = {(uint64_t{1} << (16 + 3 * bit)) + (uint64_t{1} << (4 * suit)),
                                              uint64_t{1} << (16 * suit + bit)};
    }
    constexpr uint64_t Jokers = (uint64_t{1} << 55) + 0x1111;
    t.cards[card::RedJoker] = {Jokers, 0x2000200020002000ull};
    t.cards[card::BlackJoker] = {Jokers, 0x4000400040004000ull};
    for (uint32_t field = 0; field < t.flushRows.size(); ++field)
        t.flushRows[field] = rowOfFlushField(field);
    std::vector<RankEntry> entries;
    std::array<int, 13> count{};
    allRankCounts(count, 0, 0, entries);
    placeBuckets(entries, t);
    return t;
}

} // namespace

const Tables& tables()
{
    static const Tables t = buildTables();
    return t;
}

} // namespace detail

Row rowOf(const uint8_t* cards, int n)
{
    const detail::Tables& t = detail::tables();
    Cards c;
    for (int i = 0; i < n; ++i)
        c.add(cards[i], t);
    return rowOf(c, t);
}

uint16_t fullHouseTripsRanks(const uint8_t* cards, int n)
{
    std::array<int, 14> count{};
    int jokers = 0;
    for (int i = 0; i < n; ++i) {
        if (card::isJoker(cards[i]))
            ++jokers;
        else if (card::isCard(cards[i]))
            ++count[static_cast<std::size_t>(card::rankOf(cards[i]))];
    }
    uint16_t ranks = 0;
    for (int r = 1; r <= 13; ++r) {
        const int missing =
            count[static_cast<std::size_t>(r)] >= 3 ? 0 : 3 - count[static_cast<std::size_t>(r)];
        if (missing > jokers || count[static_cast<std::size_t>(r)] == 0)
            continue;
        const int left = jokers - missing;
        for (int p = 1; p <= 13; ++p) {
            if (p != r && count[static_cast<std::size_t>(p)] + left >= 2 &&
                count[static_cast<std::size_t>(p)] > 0) {
                ranks = static_cast<uint16_t>(ranks | (1u << (r - 1)));
                break;
            }
        }
    }
    return ranks;
}

int multiplier(int row)
{
    static constexpr std::array<int, 11> table{0, 400, 200, 100, 50, 7, 5, 3, 2, 1, 1};
    return row >= 0 && row <= 10 ? table[static_cast<std::size_t>(row)] : 0;
}

} // namespace hand
