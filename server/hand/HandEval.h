#pragma once
// The pay-table row of the best five cards out of up to seven, jokers wild.
// Rows: 1 royal flush, 2 five of a kind, 3 straight flush, 4 four of a kind, 5 full house,
// 6 flush, 7 straight (A-2-3-4-5 and 10-J-Q-K-A count), 8 three of a kind, 9 two pair whose
// higher pair is tens or better, 10 a pair of aces; 0 no win.
//
// A row is a few table lookups and no branch on the cards. Every row but the flushes and
// straight flushes follows from how many cards of each rank there are (and the jokers); every
// flush row from the one suit that can reach five; the row of the hand is the better of the
// two, which the tables hold at one place.

#include "proto/Cards.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hand {

enum Row : uint8_t
{
    NoWin = 0,
    RoyalFlush = 1,
    FiveKind = 2,
    StraightFlush = 3,
    FourKind = 4,
    FullHouse = 5,
    Flush = 6,
    Straight = 7,
    ThreeKind = 8,
    TwoPairTens = 9,
    AcePair = 10
};

namespace detail {

// Every count of ranks (at most four of each, the jokers at most two, seven cards at most) has a
// sum of these weights of its own: deuce to ace, then the joker.
inline constexpr std::array<uint32_t, 14> RankWeights{0x1,     0x5,      0x18,     0x70,    0x209,
                                                      0x8c7,   0x241c,   0x7867,   0x1929a, 0x3d12a,
                                                      0xa2f3d, 0x174a57, 0x34b250, 0x730235};
// A sum goes to the table of rows by a perfect hash: its row of 2^RowShift sums (sum >>
// RowShift) has an offset that places it among the others so that no two sums with different
// rows share a place.
inline constexpr int RowShift = 9;
// Where a row of sums may start: below this (the placement packs them into less).
inline constexpr uint32_t RowStarts = 30 * 1024;
// Offsets for every sum seven codes can make, repeats included, so that no input reads outside.
inline constexpr size_t OffsetCount = ((7 * size_t{0x730235}) >> RowShift) + 1;
// The suit counters of Cards::key: a byte per suit from this bit on (the weights sum to less).
inline constexpr int CounterShift = 32;

// Places of the rank rows: where rows of sums may start, and one row of sums more.
inline constexpr size_t RankPlaces = RowStarts + (size_t{1} << RowShift);
// The flush rows by kind (kind 0: no flush).
inline constexpr int FlushKinds = 4;
inline constexpr std::array<uint8_t, FlushKinds> FlushRowOfKind{NoWin, Flush, StraightFlush, RoyalFlush};

// The seven-card path (rowOf7) sums its own words: the rank weights in bits 0..31 of the low
// word as in Cards::key, and a 16-bit lane per suit in bits 32..63 of both words (suits 0 and 1
// in bits 32 and 48 of the low word, suits 2 and 3 in the same bits of the high one). A lane holds the suit's
// ranks in bits 0..12 (deuce 0 .. ace 12) and in bits 13..15 a count that starts at 3 and takes one for each
// card of the suit and each joker: it wraps past 7 from the fifth, so a suit that can reach five reads below
// NoFlush (its count 0..2 is the cards beyond five), every other suit at NoFlush or above. Only that suit's
// carry leaves its lane; it lands in the lane above, which then has at most four and only its ranks change,
// which no one reads.
struct SuitLanes
{
    static constexpr uint64_t Lane = 0x2000; // one card in a lane's count
    static constexpr uint64_t BothLanes = (Lane << 32) | (Lane << 48);
    static constexpr uint64_t Empty = 3 * BothLanes;
    // Lanes below this are the suit that can reach five.
    static constexpr uint32_t NoFlush = 0x6000 - 1;
    // What lifts NoFlush to 0xFFFF: added with saturation, every other lane reads 0xFFFF and the
    // suit that can reach five stays below, also as a signed 16-bit number.
    static constexpr uint32_t Lift = 0xFFFF - NoFlush;
};
inline constexpr size_t SuitLaneCount = SuitLanes::NoFlush + 1;

struct Tables
{
    // Per card code (zero for codes that are no card): what it adds to Cards::key and mask.
    struct alignas(16) CardWords
    {
        uint64_t key = 0;
        uint64_t mask = 0;
    };
    std::array<CardWords, 256> cards{};
    // The same with Cards::Empty added: the first card of a hand starts the sums.
    std::array<CardWords, 256> firstCards{};
    std::array<uint32_t, OffsetCount> offsets{};
    // Per place: the row of the rank counts whose sums land there (each row of sums starts below
    // RowStarts and is 2^RowShift wide); then the same places again for each kind of flush, each
    // holding the better of that row and the flush.
    std::array<uint8_t, FlushKinds * RankPlaces> rows{};
    // Per suit field of the mask (ranks in bits 0..12, the jokers in 13 and 14; bit 15 only from
    // repeated codes): where the places of the kind of flush it makes start (0 for no flush).
    std::array<uint32_t, size_t{1} << 16> flushPlaces{};
    // The seven-card path's words per card code (SuitLanes), and the same with SuitLanes::Empty
    // added for the first card.
    struct alignas(16) LaneWords
    {
        uint64_t low = 0;
        uint64_t high = 0;
    };
    std::array<LaneWords, 256> laneCards{};
    std::array<LaneWords, 256> laneFirstCards{};
    // Per suit lane below SuitLanes::NoFlush: where the places of the kind of flush it makes
    // start; 0 at NoFlush.
    std::array<uint32_t, SuitLaneCount> laneFlushPlaces{};
};

// Works the tables out (a tenth of a second); the program's own are worked out at build time
// (kelvira-hand-tables) and are constant data.
Tables buildTables();
extern const Tables tableData;

inline const Tables& tables()
{
    return tableData;
}

} // namespace detail

// Up to seven cards as two words, the sums of the cards' own. The key: the sum of the rank
// weights in bits 0..31; suit counters from bit 32 on (a byte per suit, suit 0 lowest, starting
// at 3 so that bit 3 of the byte is set from the fifth card, each joker counting in every suit). The mask: a
// 16-bit field per suit (suit 0 highest) with a bit per rank (deuce 0
// .. ace 12), the red joker's bit 13 and the black joker's bit 14 in every field.
struct Cards
{
    static constexpr uint64_t Empty = uint64_t{0x03030303} << detail::CounterShift;
    static constexpr uint64_t FlushBits = uint64_t{0x08080808} << detail::CounterShift;
    uint64_t key = Empty;
    uint64_t mask = 0;

    void add(uint8_t code, const detail::Tables& t)
    {
        key += t.cards[code].key;
        mask |= t.cards[code].mask;
    }
    Cards with(uint8_t code, const detail::Tables& t) const
    {
        Cards c = *this;
        c.add(code, t);
        return c;
    }
    int jokers() const { return static_cast<int>(((mask >> 13) & 1) + ((mask >> 14) & 1)); }
    // Cards of the suit, the jokers included.
    int ofSuitWithJokers(int suit) const
    {
        return static_cast<int>((key >> (detail::CounterShift + 8 * suit)) & 0xF) - 3;
    }
    // Natural cards of the rank (bit b: deuce 0 .. ace 12).
    int ofRankBit(int bit) const
    {
        const uint64_t m = mask >> bit;
        return static_cast<int>((m & 1) + ((m >> 16) & 1) + ((m >> 32) & 1) + ((m >> 48) & 1));
    }
};

namespace detail {

// The row from the sum of the rank weights, and the field of the suit that can reach five.
inline Row rowOf(uint32_t sum, uint32_t field, const Tables& t)
{
    // One place decides: the rank row's, among the places of the flush the suit makes.
    return static_cast<Row>(t.rows[sum + t.offsets[sum >> RowShift] + t.flushPlaces[field & 0xFFFFu]]);
}

// The field of the suit whose counter reached 8, or 0 (no flush) when none did. The counter's
// bit taken down to bit 8 * suit, squared, is 2^(16 * suit): the product with the mask has that
// suit's field on top (suit 0's field is the highest). A multiply, not a branch or a bit scan.
inline uint32_t flushField(uint64_t key, uint64_t mask)
{
    const uint64_t bit = (key >> (CounterShift + 3)) & 0x01010101u;
    return static_cast<uint32_t>((mask * (bit * bit)) >> 48);
}

} // namespace detail

// The row of cards that take part in full (at most seven from one deck: a joker never hurts,
// and at most one suit can reach a flush).
inline Row rowOf(const Cards& c, const detail::Tables& t)
{
    return detail::rowOf(static_cast<uint32_t>(c.key), detail::flushField(c.key, c.mask), t);
}

namespace detail {

// The lane of the suit that can reach five, or NoFlush: the smallest lane, each taken down to
// NoFlush at most.
inline uint32_t flushLane(uint64_t low, uint64_t high)
{
    uint32_t lane = SuitLanes::NoFlush;
    for (const uint64_t word : {low, high})
        for (const int shift : {32, 48})
            lane = std::min(lane, static_cast<uint32_t>(word >> shift) & 0xFFFFu);
    return lane;
}

inline Row rowOfLanes(uint32_t ranks, uint64_t lane, const Tables& t)
{
    return static_cast<Row>(t.rows[ranks + t.offsets[ranks >> RowShift] + t.laneFlushPlaces[lane]]);
}

// rowOf7 without vector instructions: the same sums in two 64-bit words, the same row for every
// input.
inline Row rowOf7Plain(const uint8_t* cards, const Tables& t)
{
    uint64_t low = t.laneFirstCards[cards[0]].low;
    uint64_t high = t.laneFirstCards[cards[0]].high;
    for (int i = 1; i < 7; ++i) {
        low += t.laneCards[cards[i]].low;
        high += t.laneCards[cards[i]].high;
    }
    return rowOfLanes(static_cast<uint32_t>(low), flushLane(low, high), t);
}

} // namespace detail

// The row of the best five of seven cards (codes 1..54, all different; other codes give some
// row). The hot path: seven 128-bit adds of the cards' words (detail::SuitLanes), the rank
// weights' sum straight from the low word, the suit lanes reduced to the one that can reach five
// by two signed minimums.
inline Row rowOf7(const uint8_t* cards)
{
    const detail::Tables& t = detail::tables();
#if defined(__SSE2__)
    const auto at = [](const detail::Tables::LaneWords& w) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(&w));
    };
    // One chain of adds: each takes its card's words straight from the table.
    __m128i sum = at(t.laneFirstCards[cards[0]]);
    for (int i = 1; i < 7; ++i) {
        sum = _mm_add_epi64(sum, at(t.laneCards[cards[i]]));
#if defined(__GNUC__)
        // Kept as one chain (the compiler would split it in two and add the halves: one
        // instruction more for a hand whose adds overlap with the next hand's anyway).
        __asm__("" : "+x"(sum));
#endif
    }
    // The rank weights' sum leaves first, so that its lookups need not wait for the lanes.
    const auto ranks = static_cast<uint32_t>(_mm_cvtsi128_si32(sum));
#if defined(__GNUC__)
    // The sum is not needed after the lift: the lift may take its register.
    __asm__("" : "+x"(sum));
#endif
    constexpr auto lift = static_cast<short>(detail::SuitLanes::Lift);
    __m128i lanes = _mm_adds_epu16(sum, _mm_set_epi16(lift, lift, 0, 0, lift, lift, 0, 0));
    // The high word's lanes against the low word's (the rank sum against itself), then the two
    // that are left against each other: the smallest lane ends in bits 48..63 of the low word.
    lanes = _mm_min_epi16(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(3, 3, 3, 0)));
    lanes = _mm_min_epi16(lanes, _mm_shufflelo_epi16(lanes, _MM_SHUFFLE(2, 3, 1, 0)));
    // (In 64 bits, so that taking the lift off folds into the table's address.)
    const uint64_t lane = (static_cast<uint64_t>(_mm_cvtsi128_si64(lanes)) >> 48) - detail::SuitLanes::Lift;
    return detail::rowOfLanes(ranks, lane, t);
#else
    return detail::rowOf7Plain(cards, t);
#endif
}

// The row of the best five of n cards (n from 5 to 7, all different).
Row rowOf(const uint8_t* cards, int n);

// For a hand whose row is a full house: the ranks (bit r - 1 for rank r, ace 1 .. king 13) that
// the three of a kind of a best full house can have. 0 when no full house can be made.
uint16_t fullHouseTripsRanks(const uint8_t* cards, int n);

// Multiplier of a row (0 for no win).
int multiplier(int row);

} // namespace hand
