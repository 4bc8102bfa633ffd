/*
 * Gets a row by summing per-card table words, but finds full house trips by counting ranks, since
 * a row alone doesn't tell which ranks form it.
 */
#include "hand/HandEval.h"

namespace hand {

Row rowOf(const uint8_t* cards, int n)
{
    const detail::Tables& t = detail::tables();
    Cards c;
    // Card order doesn't matter: keys are added and masks ORed.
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
        // Jokers not spent on the three can fill the pair: with K K K A and one joker, kings need
        // none, so the ace pairs with it.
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
    // Rows outside 0 to 10 give 0 instead of reading past the table.
    return row >= 0 && row <= 10 ? table[static_cast<std::size_t>(row)] : 0;
}

} // namespace hand
