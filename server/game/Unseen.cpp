#include "game/Unseen.h"

#include "game/Jackpot.h"
#include "game/Payout.h"
#include "hand/HandEval.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <mutex>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace game {

namespace {

constexpr std::array<int, 4> ShownAt{0, 2, 4, 5};

// The 50 cards not shown.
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

int classOf(int row, bool murni, bool bonus)
{
    return row * 4 + (murni ? 2 : 0) + (bonus ? 1 : 0);
}

// 0..12 for the ranks (deuce first), 13 for the jokers.
size_t rankKey(uint8_t c)
{
    return card::isNatural(c) ? static_cast<size_t>(card::highBitOf(card::rankOf(c))) : 13;
}

} // namespace

double expectedPayout(const hand::BestHand& best, const PayBasis& basis)
{
    const int t = basis.totalBet;
    const int rank = basis.fullHouseRank;
    if (best.row == hand::NoWin)
        return 0;
    if (best.row <= hand::FourKind) {
        const JackpotFigures j{basis.figures, 0, 0};
        return payoutOf(best, t, rank, 0, prizeFor(j, best.row, t)).total();
    }
    const double plain = payoutOf(best, t, rank, 0, 0).total();
    const int weights = std::accumulate(HitWeights.begin(), HitWeights.end(), 0);
    double hit = 0;
    for (int row = 1; row <= 4; ++row)
        hit += HitWeights[static_cast<size_t>(row - 1)] * payoutOf(best, t, rank, row, 0).total();
    hit /= weights;
    return (plain * (HitChance - 1) + hit) / HitChance;
}

namespace {

// What a completion pays as one number: its class without the full-house bonus, or for a full
// house FullHouseCode with the ranks its three of a kind can take (bit r - 1 for rank r).
using Code = uint16_t;
constexpr Code FullHouseCode = 0x8000;
constexpr size_t RankKeys = 14; // the thirteen ranks and the jokers

bool bonusRank(uint16_t ranks, int fullHouseRank)
{
    if (fullHouseRank == 0)
        return ranks != 0;
    return fullHouseRank >= 1 && fullHouseRank <= 13 && ((ranks >> (fullHouseRank - 1)) & 1) != 0;
}

int classOfCode(Code code, int fullHouseRank)
{
    if (!(code & FullHouseCode))
        return code;
    return classOf(hand::FullHouse, false, bonusRank(code & 0x1FFF, fullHouseRank));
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
        ranks = (twoRanks ? three : 0) | withPairBesides(two & ~three);
    } else {
        ranks = (twoRanks ? two : 0) | withPairBesides(one & ~two);
    }
    // From deuce 0 .. ace 12 to ace 0, deuce 1 .. king 12.
    return static_cast<uint16_t>(((ranks << 1) & 0x1FFEu) | ((ranks >> 12) & 1u));
}

// The completions of one set of shown cards, a pair at a time: the codes of the cards left for
// position 6. When no suit can reach five with the last card, its suit changes nothing and
// neither do the pair's: the codes then follow from the ranks alone and are worked out once
// per two ranks of the pair and rank of the last card. Otherwise a card of a suit that can
// reach five (or a joker) is worked out on its own, a card of another suit once per rank.
class PairWalk
{
  public:
    explicit PairWalk(const std::array<uint8_t, 7>& cards) : rest_(notShown(cards))
    {
        n_ = rest_.size();
        for (size_t c = 0; c < n_; ++c) {
            keys_[c] = static_cast<uint8_t>(rankKey(rest_[c]));
            suits_[c] = static_cast<int8_t>(card::suitOf(rest_[c]));
            cardsOfKey_[keys_[c]][ofKey_[keys_[c]]++] = static_cast<uint8_t>(c);
        }
        for (int p : ShownAt)
            shown_.add(cards[static_cast<size_t>(p)], t_);
        for (int p : {0, 2, 4})
            shownFirst_.add(cards[static_cast<size_t>(p)], t_);
        known_.fill(false);
    }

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
    const std::array<Code, RankKeys>* codes(size_t a, size_t b, std::array<Code, card::DeckSize>& perCard)
    {
        const hand::Cards withPair = shown_.with(rest_[a], t_).with(rest_[b], t_);
        uint32_t flushSuits = 0;
        for (int suit = 0; suit < 4; ++suit)
            if (withPair.ofSuitWithJokers(suit) + 1 >= 5)
                flushSuits |= 1u << suit;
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
    std::array<uint32_t, Completions::Classes> classes{};
    uint32_t fullHouses = 0;
    uint32_t fullHousesAnyRank = 0;
    std::array<uint32_t, 13> fullHousesOfRank{};

    void add(Code code, uint32_t times)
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
    std::array<uint32_t, Completions::Classes> forRank(int fullHouseRank) const
    {
        std::array<uint32_t, Completions::Classes> c = classes;
        uint32_t bonus = 0;
        if (fullHouseRank == 0)
            bonus = fullHousesAnyRank;
        else if (fullHouseRank >= 1 && fullHouseRank <= 13)
            bonus = fullHousesOfRank[static_cast<size_t>(fullHouseRank - 1)];
        c[static_cast<size_t>(classOf(hand::FullHouse, false, false))] = fullHouses - bonus;
        c[static_cast<size_t>(classOf(hand::FullHouse, false, true))] = bonus;
        return c;
    }
};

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

// The shown cards with suits renamed so that every renaming of one set, and every order of
// positions 0, 2 and 4, gives the same key: the least over the 24 renamings of positions 0, 2
// and 4 sorted and then position 5, the jokers alike.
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

// The counts of the shown cards, worked out once per key and kept: 70,525 keys in all, about
// 20 MB once every set has been seen.
ShownCounts countsOf(const std::array<uint8_t, 7>& cards)
{
    static std::mutex mutex;
    static std::unordered_map<uint32_t, ShownCounts> known;
    const uint32_t key = shownKey(cards);
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (const auto it = known.find(key); it != known.end())
            return it->second;
    }
    const ShownCounts counts = countAll(cards);
    std::lock_guard<std::mutex> lock(mutex);
    known.emplace(key, counts);
    return counts;
}

} // namespace

Completions::Completions(const std::array<uint8_t, 7>& cards, int fullHouseRank)
    : cards_(cards), fullHouseRank_(fullHouseRank), counts_(countsOf(cards).forRank(fullHouseRank))
{}

std::array<double, Completions::Classes> Completions::multipliers(const PayBasis& basis) const
{
    std::array<double, Classes> m{};
    const int rank = basis.fullHouseRank == 0 ? 1 : basis.fullHouseRank;
    PayBasis b = basis;
    b.fullHouseRank = rank;
    for (int cls = 0; cls < Classes; ++cls) {
        if (counts_[static_cast<size_t>(cls)] == 0)
            continue;
        hand::BestHand best;
        best.row = static_cast<hand::Row>(cls / 4);
        best.murni = (cls & 2) != 0;
        best.fullHouseRanks = (cls & 1) ? static_cast<uint16_t>(1u << (rank - 1)) : 0;
        m[static_cast<size_t>(cls)] = expectedPayout(best, b) / basis.totalBet;
    }
    return m;
}

std::array<uint8_t, 3> Completions::pick(int cls, uint32_t j) const
{
    PairWalk walk(cards_);
    const size_t n = walk.size();
    const uint32_t total = cls >= 0 && cls < Classes ? counts_[static_cast<size_t>(cls)] : 0;
    if (j >= total)
        return {walk.card(n - 2), walk.card(n - 1), walk.card(n - 3)}; // past the end: the last of all
    // The j-th from the start is the (total - 1 - j)-th from the end: walked from the nearer end.
    const bool fromEnd = j >= total / 2;
    if (fromEnd)
        j = total - 1 - j;
    std::array<Code, card::DeckSize> perCard{};
    // Per two ranks of a pair whose codes go by rank: its completions of the class.
    std::array<int64_t, RankKeys * RankKeys> ofRanks;
    ofRanks.fill(-1);
    const size_t pairs = n * (n - 1) / 2;
    size_t a = fromEnd ? n - 2 : 0, b = fromEnd ? n - 1 : 1;
    for (size_t p = 0; p < pairs; ++p) {
        const std::array<Code, RankKeys>* row = walk.codes(a, b, perCard);
        const auto classAt = [&](size_t c) {
            return classOfCode(row ? (*row)[walk.key(c)] : perCard[c], fullHouseRank_);
        };
        uint32_t here = 0;
        if (row) {
            const size_t ka = std::min(walk.key(a), walk.key(b)), kb = std::max(walk.key(a), walk.key(b));
            int64_t& known = ofRanks[ka * RankKeys + kb];
            if (known < 0) {
                known = 0;
                for (size_t k = 0; k < RankKeys; ++k)
                    if (classOfCode((*row)[k], fullHouseRank_) == cls)
                        known += walk.left(k, a, b);
            }
            here = static_cast<uint32_t>(known);
        } else {
            for (size_t c = 0; c < n; ++c)
                if (c != a && c != b && classAt(c) == cls)
                    ++here;
        }
        if (j < here) {
            for (size_t i = 0; i < n; ++i) {
                const size_t c = fromEnd ? n - 1 - i : i;
                if (c != a && c != b && classAt(c) == cls && j-- == 0)
                    return {walk.card(a), walk.card(b), walk.card(c)};
            }
        }
        j -= here;
        // The next pair: (a, b + 1) onwards, or back from (a, b - 1).
        if (!fromEnd) {
            if (++b == n) {
                ++a;
                b = a + 1;
            }
        } else if (--b == a) {
            --a;
            b = n - 1;
        }
    }
    return {walk.card(n - 2), walk.card(n - 1), walk.card(n - 3)}; // not reached: j < total
}

namespace {

// The shown cards with suits renamed so that every renaming of one set gives the same key: the
// smallest of the 24 renamings' sorted codes, the jokers alike.
uint32_t shownSetKey(const std::array<uint8_t, 7>& cards)
{
    uint32_t best = std::numeric_limits<uint32_t>::max();
    for (const auto& r : suitRenamings()) {
        std::array<uint8_t, 4> k{};
        for (size_t i = 0; i < ShownAt.size(); ++i)
            k[i] = renamed(r, cards[static_cast<size_t>(ShownAt[i])]);
        std::sort(k.begin(), k.end());
        best = std::min(best, uint32_t{k[0]} << 24 | uint32_t{k[1]} << 16 | uint32_t{k[2]} << 8 | k[3]);
    }
    return best;
}

// True when one of the first `tries` completions wins nothing, the cards not shown taken in the
// order of rest.
bool losesWithin(const std::array<uint8_t, 7>& cards, const std::vector<uint8_t>& rest, int64_t tries)
{
    const size_t n = rest.size();
    std::array<uint8_t, 7> h = cards;
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b)
            for (size_t c = 0; c < n; ++c) {
                if (c == a || c == b)
                    continue;
                if (tries-- <= 0)
                    return false;
                h[1] = rest[a];
                h[3] = rest[b];
                h[6] = rest[c];
                if (hand::rowOf7(h.data()) == hand::NoWin)
                    return true;
            }
    return false;
}

// The same over the first `tries` completions with ranks and suits spread (no two neighbours
// of one suit or of near ranks), where a losing one mostly comes early.
bool losesSoon(const std::array<uint8_t, 7>& cards, int tries)
{
    std::vector<uint8_t> rest = notShown(cards);
    const auto spread = [](uint8_t c) {
        return card::isNatural(c) ? (card::highBitOf(card::rankOf(c)) * 5 % 13) * 4 + card::suitOf(c) : 99;
    };
    std::stable_sort(rest.begin(), rest.end(), [&](uint8_t x, uint8_t y) { return spread(x) < spread(y); });
    return losesWithin(cards, rest, tries);
}

} // namespace

const std::array<std::array<uint8_t, 4>, 24>& suitRenamings()
{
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

bool canLose(const std::array<uint8_t, 7>& cards)
{
    // About 18,000 sets up to renaming, so all of them may stay.
    static std::mutex mutex;
    static std::unordered_map<uint32_t, bool> known;
    const uint32_t key = shownSetKey(cards);
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (const auto it = known.find(key); it != known.end())
            return it->second;
    }
    // Most sets lose with one of the first few completions tried in an order that spreads ranks
    // and suits; the rest are counted the way the result counts them (class 0: no win).
    const bool lose = losesSoon(cards, 2000) || Completions(cards, 1).counts()[0] > 0;
    std::lock_guard<std::mutex> lock(mutex);
    known.emplace(key, lose);
    return lose;
}

bool canLoseByWalk(const std::array<uint8_t, 7>& cards)
{
    return losesWithin(cards, notShown(cards), std::numeric_limits<int64_t>::max());
}

} // namespace game
