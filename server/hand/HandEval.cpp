/*
 * Evaluates hands by table lookup and bit operations. The tables are built once, on first use;
 * each card then adds its rank bit and suit count to a pair of masks, from which the row or the
 * poker class is read. The ranks a full house can have are counted card by card instead, as jokers
 * must be shared out between the three and the pair.
 */
#include "hand/HandEval.h"

namespace hand {

namespace detail {

namespace {

Tables buildTables()
{
    Tables t;
    // The ace of hearts, code 14, gets bit 1 * 16 + 12 = 28. Codes not filled here stay 0 and add
    // no rank.
    for (int code = 1; code <= 52; ++code)
        t.cardBits[static_cast<std::size_t>(code)] =
            uint64_t{1} << (card::suitOf(code) * 16 + card::highBitOf(card::rankOf(code)));
    // Seven cards at most keep each nibble from carrying into the next, even with the 3 and the
    // jokers that the flush test adds.
    for (int code = 1; code <= 52; ++code)
        t.cardCount[static_cast<std::size_t>(code)] = 1u << (4 * card::suitOf(code));
    t.cardCount[card::BlackJoker] = 1u << 16;
    t.cardCount[card::RedJoker] = 1u << 16;
    for (int jokers = 0; jokers <= 2; ++jokers) {
        for (uint32_t mask = 0; mask < 8192; ++mask) {
            uint8_t best = 0;
            // Going down from the ace, the first fit is the highest straight. Top 3 is the five,
            // whose run wraps to the ace at bit 12. Ten to king with one joker gives 12 + 1 = 13.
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
    return detail::rowOf(detail::masksOf(cards, n, t), t);
}

Category categoryOf(const uint8_t* cards, int n)
{
    const detail::Tables& t = detail::tables();
    const detail::Masks m = detail::masksOf(cards, n, t);
    const uint32_t s = detail::suitMask(m.bits, 0), h = detail::suitMask(m.bits, 1),
                   d = detail::suitMask(m.bits, 2), c = detail::suitMask(m.bits, 3);
    const uint32_t any = s | h | d | c;
    const uint32_t two = (s & (h | d | c)) | (h & (d | c)) | (d & c);
    const uint32_t three = (s & h & (d | c)) | ((s | h) & d & c);
    const uint32_t four = s & h & d & c;
    uint32_t flushMask = 0;
    for (uint32_t suit : {s, h, d, c})
        if (std::popcount(suit) >= 5)
            flushMask = suit;
    // The straight is looked up in the flush suit's own mask, so a straight that needs a card of
    // another suit does not count.
    if (flushMask && t.straightTop[0][flushMask])
        return Category::StraightFlush;
    if (four)
        return Category::Quads;
    // The rank held three times is also in two, so a second bit there means another rank to pair;
    // two sets of three qualify as well.
    if (three && std::popcount(two) >= 2)
        return Category::FullHouse;
    if (flushMask)
        return Category::Flush;
    if (t.straightTop[0][any])
        return Category::Straight;
    if (three)
        return Category::Trips;
    if (std::popcount(two) >= 2)
        return Category::TwoPair;
    if (two)
        return Category::OnePair;
    return Category::HighCard;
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
        // Jokers fill up the three first, and only those left over may help the pair. K K 9 9 with
        // one joker gives both kings and nines, as either can take the joker.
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
    // A row outside the table pays 0 instead of reading past its end.
    return row >= 0 && row <= 10 ? table[static_cast<std::size_t>(row)] : 0;
}

} // namespace hand
