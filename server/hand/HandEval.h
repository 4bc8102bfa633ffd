#pragma once
// The pay-table row of the best five cards out of up to seven, jokers wild.
// Rows: 1 royal flush, 2 five of a kind, 3 straight flush, 4 four of a kind, 5 full house,
// 6 flush, 7 straight (A-2-3-4-5 and 10-J-Q-K-A count), 8 three of a kind, 9 two pair whose
// higher pair is tens or better, 10 a pair of aces; 0 no win.

#include "proto/Cards.h"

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

// The usual poker classes (straight flush includes the royal), plus five of a kind.
enum class Category : uint8_t
{
    HighCard,
    OnePair,
    TwoPair,
    Trips,
    Straight,
    Flush,
    FullHouse,
    Quads,
    StraightFlush,
    FiveKind
};

namespace detail {

struct Tables
{
    // Per card code: one bit at suit * 16 + high-bit rank; 0 for jokers and invalid codes.
    std::array<uint64_t, 256> cardBits{};
    // Per card code: 1 in the suit's nibble (bits 4 * suit) for natural cards, 1 << 16 for a joker.
    std::array<uint32_t, 256> cardCount{};
    // For a 13-bit rank mask and 0..2 jokers: the top high-bit of the best straight + 1, 0 for none.
    std::array<std::array<uint8_t, 8192>, 3> straightTop{};
};

const Tables& tables();

constexpr uint32_t AceBit = 1u << 12;
constexpr uint32_t TenBit = 1u << 8;
constexpr int AceTop = 13; // straightTop value of an ace-high straight

struct Masks
{
    uint64_t bits;   // the four 13-bit suit masks at 16-bit strides
    uint32_t counts; // cards per suit in nibbles 0..3, jokers in nibble 4
};

inline uint32_t suitMask(uint64_t bits, int suit)
{
    return static_cast<uint32_t>(bits >> (16 * suit)) & 0x1FFF;
}

// The row for at most seven cards, all of which take part (a joker never hurts): at most one
// suit can reach a flush.
inline Row rowOf(const Masks& m, const Tables& t)
{
    const uint32_t j = (m.counts >> 16) & 0xF;
    if (j > 2)
        return NoWin; // not a hand from one deck
    const uint32_t s = suitMask(m.bits, 0), h = suitMask(m.bits, 1), d = suitMask(m.bits, 2),
                   c = suitMask(m.bits, 3);
    const uint32_t any = s | h | d | c;
    const uint32_t two = (s & (h | d | c)) | (h & (d | c)) | (d & c);
    const uint32_t three = (s & h & (d | c)) | ((s | h) & d & c);
    const uint32_t four = s & h & d & c;
    // A suit holds a flush when its count plus the jokers reaches 5: add 3 more and test bit 3.
    const uint32_t flushNibbles = ((m.counts & 0xFFFF) + j * 0x1111u + 0x3333u) & 0x8888u;
    const int sf = flushNibbles ? t.straightTop[j][suitMask(m.bits, std::countr_zero(flushNibbles) / 4)] : 0;
    if (sf == AceTop)
        return RoyalFlush;
    const uint32_t maxCount = four ? 4 : three ? 3 : two ? 2 : 1;
    if (maxCount + j >= 5)
        return FiveKind;
    if (sf)
        return StraightFlush;
    if (maxCount + j >= 4)
        return FourKind;
    const bool twoPairs = (two & (two - 1)) != 0;
    if (twoPairs && (j == 1 || three))
        return FullHouse;
    if (flushNibbles)
        return Flush;
    if (t.straightTop[j][any])
        return Straight;
    if (maxCount + j >= 3)
        return ThreeKind;
    if (j == 0) {
        if (twoPairs)
            return two >= TenBit ? TwoPairTens : NoWin; // the higher pair decides
        return (two & AceBit) ? AcePair : NoWin;
    }
    // One joker and no pair: it pairs the ace when there is one.
    return (any & AceBit) ? AcePair : NoWin;
}

inline Masks masksOf(const uint8_t* cards, int n, const Tables& t)
{
    Masks m{0, 0};
    for (int i = 0; i < n; ++i) {
        m.bits |= t.cardBits[cards[i]];
        m.counts += t.cardCount[cards[i]];
    }
    return m;
}

} // namespace detail

// The row of the best five of seven cards (codes 1..54, all different). The hot path.
inline Row rowOf7(const uint8_t* cards)
{
    const detail::Tables& t = detail::tables();
    const detail::Masks m{
        t.cardBits[cards[0]] | t.cardBits[cards[1]] | t.cardBits[cards[2]] | t.cardBits[cards[3]] |
            t.cardBits[cards[4]] | t.cardBits[cards[5]] | t.cardBits[cards[6]],
        t.cardCount[cards[0]] + t.cardCount[cards[1]] + t.cardCount[cards[2]] + t.cardCount[cards[3]] +
            t.cardCount[cards[4]] + t.cardCount[cards[5]] + t.cardCount[cards[6]]};
    return detail::rowOf(m, t);
}

// The row of the best five of n cards (n from 5 to 7).
Row rowOf(const uint8_t* cards, int n);

// The usual poker class of the best five of n natural cards (no jokers), n from 5 to 7.
Category categoryOf(const uint8_t* cards, int n);

// For a hand whose row is a full house: the ranks (bit r - 1 for rank r, ace 1 .. king 13) that
// the three of a kind of a best full house can have. 0 when no full house can be made.
uint16_t fullHouseTripsRanks(const uint8_t* cards, int n);

// Multiplier of a row (0 for no win).
int multiplier(int row);

} // namespace hand
