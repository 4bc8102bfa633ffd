#include "HandEvalBefore.h"

#include "proto/Cards.h"

#include <array>
#include <bit>
#include <cstddef>

namespace handbefore {

namespace {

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

struct Tables
{
    // Per card code: one bit at suit * 16 + high-bit rank; 0 for jokers and invalid codes.
    std::array<uint64_t, 256> cardBits{};
    // Per card code: 1 in the suit's nibble (bits 4 * suit) for natural cards, 1 << 16 for a joker.
    std::array<uint32_t, 256> cardCount{};
    // For a 13-bit rank mask and 0..2 jokers: the top high-bit of the best straight + 1, 0 for none.
    std::array<std::array<uint8_t, 8192>, 3> straightTop{};
};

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

namespace detail {

Tables buildTables()
{
    Tables t;
    for (int code = 1; code <= 52; ++code)
        t.cardBits[static_cast<std::size_t>(code)] =
            uint64_t{1} << (card::suitOf(code) * 16 + card::highBitOf(card::rankOf(code)));
    for (int code = 1; code <= 52; ++code)
        t.cardCount[static_cast<std::size_t>(code)] = 1u << (4 * card::suitOf(code));
    t.cardCount[card::BlackJoker] = 1u << 16;
    t.cardCount[card::RedJoker] = 1u << 16;
    for (int jokers = 0; jokers <= 2; ++jokers) {
        for (uint32_t mask = 0; mask < 8192; ++mask) {
            uint8_t best = 0;
            for (int top = 12; top >= 3 && best == 0; --top) {
                // The five ranks ending at top; the wheel's ace sits below the deuce.
                int have = 0;
                for (int k = 0; k < 5; ++k) {
                    const int bit = top - k >= 0 ? top - k : 12;
                    have += (mask >> bit) & 1;
                }
                if (have + jokers >= 5)
                    best = static_cast<uint8_t>(top + 1);
            }
            t.straightTop[static_cast<std::size_t>(jokers)][mask] = best;
        }
    }
    return t;
}

const Tables& tables()
{
    static const Tables t = buildTables();
    return t;
}

} // namespace detail

} // namespace

int rowOf(const uint8_t* cards, int n)
{
    const detail::Tables& t = detail::tables();
    return detail::rowOf(detail::masksOf(cards, n, t), t);
}

} // namespace handbefore
