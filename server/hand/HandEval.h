#pragma once
// The pay-table row of the best five cards out of up to seven, jokers wild.
// Rows: 1 royal flush, 2 five of a kind, 3 straight flush, 4 four of a kind, 5 full house,
// 6 flush, 7 straight (A-2-3-4-5 and 10-J-Q-K-A count), 8 three of a kind, 9 two pair whose
// higher pair is tens or better, 10 a pair of aces; 0 no win.
//
// A row is two table lookups and no branch on the cards. Every row but the flushes and
// straight flushes follows from how many cards of each rank there are (and the jokers); every
// flush row from the one suit that can reach five. The rows are numbered so that the better
// row has the smaller number, so the row of a hand is the smaller of the two, no win counted
// as the worst.

#include "proto/Cards.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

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

// What a card adds to a hand (see Cards below).
struct CardBits
{
    uint64_t key = 0;
    uint64_t mask = 0;
};

// The rank part of a key goes to a perfect hash: the upper bits of (rank part) * HashMul pick a
// bucket whose offset places it in the table of rows, so that no two rank counts with
// different rows share a place.
inline constexpr uint64_t HashMul = 0x9E3779B97F4A7C15ull;
inline constexpr int BucketBits = 14;
inline constexpr int SlotBits = 17;

struct Tables
{
    // Per card code; zero for codes that are no card.
    std::array<CardBits, 256> cards{};
    std::array<uint32_t, size_t{1} << BucketBits> offsets{};
    std::array<uint8_t, size_t{1} << SlotBits> rankRows{};
    // Per suit field of the mask (ranks in bits 0..12, the jokers in 13 and 14): the flush row it
    // makes, 0 when it holds fewer than five.
    std::array<uint8_t, size_t{1} << 15> flushRows{};
};

// Built on first use (a few milliseconds).
const Tables& tables();

} // namespace detail

// Up to seven cards as two words, the sums of the cards' own. The key: suit counters in bits
// 0..15 (a nibble per suit starting at 3, so that bit 3 of a nibble is set from the fifth card,
// each joker counting in every suit), 3 bits per rank count from bit 16 (deuce first, ace
// last), the jokers' count at bit 55. The mask: a 16-bit field per suit with a bit per rank
// (deuce 0 .. ace 12), the red joker's bit 13 and the black joker's bit 14 in every field.
struct Cards
{
    uint64_t key = 0x3333;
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
    int jokers() const { return static_cast<int>(key >> 55) & 3; }
    // Cards of the suit, the jokers included.
    int ofSuitWithJokers(int suit) const { return static_cast<int>((key >> (4 * suit)) & 0xF) - 3; }
    // Natural cards of the rank (bit b: deuce 0 .. ace 12).
    int ofRankBit(int bit) const { return static_cast<int>((key >> (16 + 3 * bit)) & 7); }
};

// The row of cards that take part in full (at most seven from one deck: a joker never hurts,
// and at most one suit can reach a flush).
inline Row rowOf(const Cards& c, const detail::Tables& t)
{
    const uint64_t ranks = c.key >> 16;
    const uint32_t h = static_cast<uint32_t>((ranks * detail::HashMul) >> 32);
    const uint32_t slot = (h + t.offsets[h >> (32 - detail::BucketBits)]) & ((1u << detail::SlotBits) - 1);
    const uint8_t byRanks = t.rankRows[slot];
    // The suit whose counter reached 8 (suit 3 when none did: then its field holds fewer than
    // five and is masked off anyway, so that the no-flush lookup stays on one cache line).
    const uint32_t flushBits = static_cast<uint32_t>(c.key) & 0x8888u;
    const int shift = 16 * (std::countr_zero(flushBits | 0x8000u) >> 2);
    const uint32_t field =
        static_cast<uint32_t>(c.mask >> shift) & 0x7FFFu & (0u - (flushBits != 0 ? 1u : 0u));
    const uint8_t byFlush = t.flushRows[field];
    // 0 (no win) wraps to the largest before the smaller is taken.
    return static_cast<Row>(static_cast<uint8_t>(
        std::min<uint8_t>(static_cast<uint8_t>(byRanks - 1), static_cast<uint8_t>(byFlush - 1)) + 1));
}

// The row of the best five of seven cards (codes 1..54, all different). The hot path.
inline Row rowOf7(const uint8_t* cards)
{
    const detail::Tables& t = detail::tables();
    const detail::CardBits* b = t.cards.data();
    const Cards c{0x3333 + b[cards[0]].key + b[cards[1]].key + b[cards[2]].key + b[cards[3]].key +
                      b[cards[4]].key + b[cards[5]].key + b[cards[6]].key,
                  b[cards[0]].mask | b[cards[1]].mask | b[cards[2]].mask | b[cards[3]].mask |
                      b[cards[4]].mask | b[cards[5]].mask | b[cards[6]].mask};
    return rowOf(c, t);
}

// The row of the best five of n cards (n from 5 to 7, all different).
Row rowOf(const uint8_t* cards, int n);

// For a hand whose row is a full house: the ranks (bit r - 1 for rank r, ace 1 .. king 13) that
// the three of a kind of a best full house can have. 0 when no full house can be made.
uint16_t fullHouseTripsRanks(const uint8_t* cards, int n);

// Multiplier of a row (0 for no win).
int multiplier(int row);

} // namespace hand
