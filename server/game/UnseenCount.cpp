/*
 * Counts what the ways of filling the three hidden positions pay for one set of four shown cards,
 * and packs such sets and counts into keys and records. A PairWalk built from the shown cards
 * gives codes for the last card of a pair; countAll adds them, weighted, to a ShownCounts. Full
 * houses stay apart from the classes until forRank splits them for one rank. toRecord and
 * fromRecord depend on the same slot order.
 */
#include "game/UnseenCount.h"

#include "game/Unseen.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

namespace game {

const std::array<std::array<uint8_t, 4>, 24>& suitRenamings()
{
    // The order starts sorted, so 24 steps pass through every permutation; the step after the last
    // wraps round and is not used.
    static const std::array<std::array<uint8_t, 4>, 24> all = [] {
        std::array<std::array<uint8_t, 4>, 24> a{};
        std::array<uint8_t, 4> p{0, 1, 2, 3};
        for (auto& r : a) {
            r = p;
            std::next_permutation(p.begin(), p.end());
        }
        return a;
    }();
    return all;
}

uint8_t renamed(const std::array<uint8_t, 4>& renaming, int c)
{
    return static_cast<uint8_t>(
        card::isNatural(c) ? card::codeOf(renaming[static_cast<size_t>(card::suitOf(c))], card::rankOf(c))
                           : card::BlackJoker);
}

} // namespace game

namespace game::unseen {

namespace {

// 0..12 for the ranks (deuce first), 13 for the jokers.
size_t rankKey(uint8_t c)
{
    return card::isNatural(c) ? static_cast<size_t>(card::highBitOf(card::rankOf(c))) : 13;
}

// hand::fullHouseTripsRanks of seven cards from their words: the ranks (bit r - 1 for rank r)
// that the three of a kind of a full house can take.
uint16_t tripsRanks(const hand::Cards& all)
{
    // Rank masks (deuce 0 .. ace 12) of the ranks held once, twice and three times or more.
    const auto field = [&](int suit) { return static_cast<uint32_t>(all.mask >> (16 * suit)) & 0x1FFFu; };
    const uint32_t s = field(0), h = field(1), d = field(2), c = field(3);
    const uint32_t one = s | h | d | c;
    const uint32_t two = (s & (h | d | c)) | (h & (d | c)) | (d & c);
    const uint32_t three = (s & h & (d | c)) | ((s | h) & d & c);
    const int jokers = all.jokers();
    // A rank can be the three of a kind when the jokers fill it up; what they leave must pair
    // another rank held: any other rank when one joker is left over, else another pair.
    const bool twoRanks = (one & (one - 1)) != 0;
    uint32_t ranks = 0;
    const auto withPairBesides = [&](uint32_t candidates) {
        uint32_t out = 0;
        // The candidate's own bit is taken out of two, because a rank held three times is in two
        // as well and would otherwise serve as its own pair.
        for (uint32_t m = candidates; m; m &= m - 1) {
            const uint32_t bit = m & (0u - m);
            if (two & ~bit)
                out |= bit;
        }
        return out;
    };
    if (jokers == 0) {
        ranks = withPairBesides(three);
    } else if (jokers == 1) {
        // With K K Q Q and one joker, either rank can take the joker while the other stays the
        // pair, so both bits come out.
        ranks = (twoRanks ? three : 0) | withPairBesides(two & ~three);
    } else {
        ranks = (twoRanks ? two : 0) | withPairBesides(one & ~two);
    }
    // From deuce 0 .. ace 12 to ace 0, deuce 1 .. king 12.
    return static_cast<uint16_t>(((ranks << 1) & 0x1FFEu) | ((ranks >> 12) & 1u));
}

// The rows whose plain class has a slot, and those with a MURNI slot.
constexpr std::array<int, PlainSlots> PlainRows{0, 1, 2, 3, 4, 6, 7, 8, 9, 10};
constexpr std::array<int, MurniSlots> MurniRows{1, 2, 3, 4};

} // namespace

// Only the shown positions are compared, so what stands at 1, 3 and 6, such as the zeros from
// cardsOfKey, takes no card out.
std::vector<uint8_t> notShown(const std::array<uint8_t, 7>& cards)
{
    std::vector<uint8_t> rest;
    rest.reserve(50);
    for (int c = 1; c <= card::DeckSize; ++c)
        if (std::none_of(ShownAt.begin(), ShownAt.end(),
                         [&](int p) { return cards[static_cast<size_t>(p)] == c; }))
            rest.push_back(static_cast<uint8_t>(c));
    return rest;
}

// From here on cards are addressed by their index in rest_, not by their code. ofKey_ is the fill
// position while cardsOfKey_ is built and ends as the count per rank.
PairWalk::PairWalk(const std::array<uint8_t, 7>& cards) : rest_(notShown(cards))
{
    n_ = rest_.size();
    for (size_t c = 0; c < n_; ++c) {
        keys_[c] = static_cast<uint8_t>(rankKey(rest_[c]));
        suits_[c] = static_cast<int8_t>(card::suitOf(rest_[c]));
        cardsOfKey_[keys_[c]][ofKey_[keys_[c]]++] = static_cast<uint8_t>(c);
    }
    for (int p : ShownAt)
        shown_.add(cards[static_cast<size_t>(p)], t_);
    // Position 5 is the sixth card, so it stays out: MURNI compares the row of the first five
    // cards with that of all seven.
    for (int p : {0, 2, 4})
        shownFirst_.add(cards[static_cast<size_t>(p)], t_);
    known_.fill(false);
}

// Needs two different indices. A returned row belongs to the walk; after null, perCard at a and b
// keeps whatever it held, so the caller must skip both.
const std::array<Code, RankKeys>* PairWalk::codes(size_t a, size_t b,
                                                  std::array<Code, card::DeckSize>& perCard)
{
    const hand::Cards withPair = shown_.with(rest_[a], t_).with(rest_[b], t_);
    // Tested before the kept rows are looked at, because two pairs of the same ranks can differ in
    // whether a suit reaches five.
    uint32_t flushSuits = 0;
    for (int suit = 0; suit < 4; ++suit)
        if (withPair.ofSuitWithJokers(suit) + 1 >= 5)
            flushSuits |= 1u << suit;
    // The smaller key goes first so that both orders share one row: keys 12 and 3 give 3 * 14 + 12
    // = 54.
    const size_t ka = std::min(keys_[a], keys_[b]), kb = std::max(keys_[a], keys_[b]);
    const size_t at = ka * RankKeys + kb;
    if (flushSuits == 0 && known_[at])
        return &byRanks_[at];
    const hand::Row firstFive = hand::rowOf(shownFirst_.with(rest_[a], t_).with(rest_[b], t_), t_);
    const auto codeWith = [&](size_t c) -> Code {
        const hand::Cards all = withPair.with(rest_[c], t_);
        const hand::Row row = hand::rowOf(all, t_);
        if (row == hand::FullHouse)
            return static_cast<Code>(FullHouseCode | tripsRanks(all));
        const bool murni = row != hand::NoWin && row <= hand::FourKind && firstFive == row;
        return static_cast<Code>(classOf(row, murni, false));
    };
    if (flushSuits != 0) {
        // -1 marks a rank not worked out yet; it lies outside the 16-bit codes, hence the wider
        // type.
        std::array<int32_t, RankKeys> ofRank;
        ofRank.fill(-1);
        for (size_t c = 0; c < n_; ++c) {
            if (c == a || c == b)
                continue;
            const int suit = suits_[c];
            if (suit >= 0 && !((flushSuits >> suit) & 1)) {
                int32_t& known = ofRank[keys_[c]];
                if (known < 0)
                    known = codeWith(c);
                perCard[c] = static_cast<Code>(known);
            } else {
                perCard[c] = codeWith(c);
            }
        }
        return nullptr;
    }
    std::array<Code, RankKeys>& row = byRanks_[at];
    for (size_t k = 0; k < RankKeys; ++k) {
        // 0 is also the code of row 0 without MURNI, so a caller must check left before using an
        // entry.
        row[k] = 0;
        if (left(k, a, b) == 0)
            continue;
        // A card of the rank other than the pair's: among the first three there is one.
        size_t c = cardsOfKey_[k][0];
        for (size_t e = 1; (c == a || c == b) && e < 3; ++e)
            c = cardsOfKey_[k][e];
        row[k] = codeWith(c);
    }
    known_[at] = true;
    return &row;
}

// A full house counts once in the totals but under each rank it can take: code 0x9800 with times 2
// adds 2 to fullHouses and 2 each to ranks 12 and 13, so the ranks can sum to more than the total.
void ShownCounts::add(Code code, uint32_t times)
{
    if (!(code & FullHouseCode)) {
        classes[code] += times;
        return;
    }
    fullHouses += times;
    uint32_t ranks = code & 0x1FFFu;
    if (ranks)
        fullHousesAnyRank += times;
    for (; ranks; ranks &= ranks - 1)
        fullHousesOfRank[static_cast<size_t>(std::countr_zero(ranks))] += times;
}

std::array<uint32_t, Classes> ShownCounts::forRank(int fullHouseRank) const
{
    std::array<uint32_t, Classes> c = classes;
    uint32_t bonus = 0;
    if (fullHouseRank == 0)
        bonus = fullHousesAnyRank;
    else if (fullHouseRank >= 1 && fullHouseRank <= 13)
        bonus = fullHousesOfRank[static_cast<size_t>(fullHouseRank - 1)];
    // Set rather than added to, since add never puts full houses in classes: of 100 with 30 for
    // the rank, 70 land here and 30 in the bonus class.
    c[static_cast<size_t>(classOf(hand::FullHouse, false, false))] = fullHouses - bonus;
    c[static_cast<size_t>(classOf(hand::FullHouse, false, true))] = bonus;
    return c;
}

// Each unordered pair comes once: 50 cards give 1,225 pairs, and 48 last cards for each make
// 58,800 completions.
ShownCounts countAll(const std::array<uint8_t, 7>& cards)
{
    PairWalk walk(cards);
    ShownCounts counts;
    std::array<Code, card::DeckSize> perCard{};
    const size_t n = walk.size();
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            if (const std::array<Code, RankKeys>* row = walk.codes(a, b, perCard)) {
                for (size_t k = 0; k < RankKeys; ++k)
                    if (const uint32_t m = walk.left(k, a, b))
                        counts.add((*row)[k], m);
            } else {
                for (size_t c = 0; c < n; ++c)
                    if (c != a && c != b)
                        counts.add(perCard[c], 1);
            }
        }
    return counts;
}

// Renaming the input first only reorders the 24 candidates, so their least stays the same. Sorted
// codes 5, 9 and 20 with 7 at position 5 pack to 0x05091407.
uint32_t shownKey(const std::array<uint8_t, 7>& cards)
{
    uint32_t best = std::numeric_limits<uint32_t>::max();
    for (const auto& r : suitRenamings()) {
        std::array<uint8_t, 3> first{renamed(r, cards[0]), renamed(r, cards[2]), renamed(r, cards[4])};
        std::sort(first.begin(), first.end());
        best = std::min(best, uint32_t{first[0]} << 24 | uint32_t{first[1]} << 16 | uint32_t{first[2]} << 8 |
                                  renamed(r, cards[5]));
    }
    return best;
}

// Gives one set that has this key, not necessarily the one the key was made from.
std::array<uint8_t, 7> cardsOfKey(uint32_t key)
{
    const auto byte = [key](int at) { return static_cast<uint8_t>(key >> (8 * at)); };
    std::array<uint8_t, 7> cards{byte(3), 0, byte(2), 0, byte(1), byte(0), 0};
    // Both jokers stand as the black one in a key: the second is the red one.
    bool joker = false;
    // Left alike, the two jokers would be one card to notShown, and 51 cards would remain instead
    // of 50.
    for (int p : ShownAt) {
        uint8_t& c = cards[static_cast<size_t>(p)];
        if (c == card::BlackJoker && std::exchange(joker, true))
            c = card::RedJoker;
    }
    return cards;
}

bool toRecord(const ShownCounts& counts, Record& out)
{
    // Every class outside the slots must be empty.
    std::array<uint32_t, Classes> rest = counts.classes;
    size_t at = 0;
    bool fits = true;
    // A value too large is still stored, cut to 16 bits, so out may be used only when the result
    // is true.
    const auto put = [&](uint32_t v) {
        fits = fits && v <= std::numeric_limits<uint16_t>::max();
        out[at++] = static_cast<uint16_t>(v);
    };
    // The exchange empties each class as it is stored, so whatever is left in rest has no slot, as
    // with row 5, and makes the result false.
    for (int row : PlainRows)
        put(std::exchange(rest[static_cast<size_t>(classOf(row, false, false))], 0));
    for (int row : MurniRows)
        put(std::exchange(rest[static_cast<size_t>(classOf(row, true, false))], 0));
    put(counts.fullHouses);
    put(counts.fullHousesAnyRank);
    for (uint32_t v : counts.fullHousesOfRank)
        put(v);
    return fits && std::all_of(rest.begin(), rest.end(), [](uint32_t v) { return v == 0; });
}

// Classes without a slot stay 0, so a record that toRecord accepted gives back equal counts.
ShownCounts fromRecord(const Record& record)
{
    ShownCounts counts;
    size_t at = 0;
    for (int row : PlainRows)
        counts.classes[static_cast<size_t>(classOf(row, false, false))] = record[at++];
    for (int row : MurniRows)
        counts.classes[static_cast<size_t>(classOf(row, true, false))] = record[at++];
    counts.fullHouses = record[at++];
    counts.fullHousesAnyRank = record[at++];
    for (uint32_t& v : counts.fullHousesOfRank)
        v = record[at++];
    return counts;
}

} // namespace game::unseen
