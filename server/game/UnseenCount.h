#pragma once
// The counting behind game::Completions, apart so that the build's table program can count
// every set of shown cards once and the server only looks the counts up (game/UnseenTable.h).
// Nothing outside Unseen.cpp and that program uses it.

#include "hand/HandEval.h"
#include "proto/Cards.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game::unseen {

inline constexpr size_t Classes = 11 * 4;
inline constexpr std::array<int, 4> ShownAt{0, 2, 4, 5};

inline int classOf(int row, bool murni, bool bonus)
{
    return row * 4 + (murni ? 2 : 0) + (bonus ? 1 : 0);
}

// What a completion pays as one number: its class without the full-house bonus, or for a full
// house FullHouseCode with the ranks its three of a kind can take (bit r - 1 for rank r).
using Code = uint16_t;
inline constexpr Code FullHouseCode = 0x8000;
inline constexpr size_t RankKeys = 14; // the thirteen ranks and the jokers

// The 50 cards not shown, ascending.
std::vector<uint8_t> notShown(const std::array<uint8_t, 7>& cards);

// The completions of one set of shown cards, a pair at a time: the codes of the cards left for
// position 6. When no suit can reach five with the last card, its suit changes nothing and
// neither do the pair's: the codes then follow from the ranks alone and are worked out once
// per two ranks of the pair and rank of the last card. Otherwise a card of a suit that can
// reach five (or a joker) is worked out on its own, a card of another suit once per rank.
class PairWalk
{
  public:
    explicit PairWalk(const std::array<uint8_t, 7>& cards);

    size_t size() const { return n_; }
    uint8_t card(size_t c) const { return rest_[c]; }
    size_t key(size_t c) const { return keys_[c]; }
    // How many of the cards left for position 6 have the rank key k, a and b taken out.
    uint32_t left(size_t k, size_t a, size_t b) const
    {
        return ofKey_[k] - (keys_[a] == k ? 1 : 0) - (keys_[b] == k ? 1 : 0);
    }

    // The codes of pair (a, b): the row of codes per rank key, or null with perCard filled (per
    // card of rest, a and b left out).
    const std::array<Code, RankKeys>* codes(size_t a, size_t b, std::array<Code, card::DeckSize>& perCard);

  private:
    const hand::detail::Tables& t_ = hand::detail::tables();
    std::vector<uint8_t> rest_; // the cards not shown, ascending
    size_t n_ = 0;
    std::array<uint8_t, card::DeckSize> keys_{}; // the rank key of each card of rest_
    std::array<int8_t, card::DeckSize> suits_{}; // and its suit, -1 for a joker
    std::array<uint32_t, RankKeys> ofKey_{};     // cards of each rank key in rest_
    std::array<std::array<uint8_t, 4>, RankKeys> cardsOfKey_{};
    hand::Cards shown_, shownFirst_;
    std::array<bool, RankKeys * RankKeys> known_;
    std::array<std::array<Code, RankKeys>, RankKeys * RankKeys> byRanks_;
};

// The counts of one set of shown cards, the full houses apart: all of them, those whose three of
// a kind can take some rank, and per rank.
struct ShownCounts
{
    std::array<uint32_t, Classes> classes{};
    uint32_t fullHouses = 0;
    uint32_t fullHousesAnyRank = 0;
    std::array<uint32_t, 13> fullHousesOfRank{};

    void add(Code code, uint32_t times);
    // The counts of every class for a full-house rank (1 ace .. 13 king; 0 any rank).
    std::array<uint32_t, Classes> forRank(int fullHouseRank) const;

    bool operator==(const ShownCounts&) const = default;
};

// Every completion of the shown cards walked and counted.
ShownCounts countAll(const std::array<uint8_t, 7>& cards);

// The shown cards with suits renamed so that every renaming of one set, and every order of
// positions 0, 2 and 4, gives the same key: the least over the 24 renamings of positions 0, 2
// and 4 sorted and then position 5, the jokers alike. 70,525 keys in all.
uint32_t shownKey(const std::array<uint8_t, 7>& cards);

// Shown cards of a key (positions 1, 3 and 6 left 0), the jokers told apart again.
std::array<uint8_t, 7> cardsOfKey(uint32_t key);

// The kept counts as stored: one 16-bit number per slot (no class holds more than the 58,800
// completions of a set). Every class a completion can fall in without its full-house bonus (the
// full houses and MURNI beyond four of a kind never are), then the full houses: all, of any
// rank, per rank.
inline constexpr size_t PlainSlots = 10, MurniSlots = 4;
inline constexpr size_t Slots = PlainSlots + MurniSlots + 2 + 13;
using Record = std::array<uint16_t, Slots>;
// False when a count does not fit the record (the table program stops).
bool toRecord(const ShownCounts& counts, Record& out);
ShownCounts fromRecord(const Record& record);

} // namespace game::unseen
