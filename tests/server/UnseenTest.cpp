// Choosing the unseen cards at the result: the tilt keeps what the shown cards pay on average
// at the cap, leaves sets within it alone, and only ever deals real, distinct cards.
#include "game/Unseen.h"
#include "CardText.h"
#include "GameFixture.h"
#include "game/Settle.h"
#include "game/UnseenAhead.h"
#include "hand/HandEval.h"
#include "store/Rounds.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace servertest {
namespace {

using game::Completions;

// Cards at positions 0, 2, 4 and 5; the unseen positions hold placeholders.
std::array<uint8_t, 7> shown(const std::string& text)
{
    const auto v = cardtext::cards<4>(text);
    return {v[0], 0, v[1], 0, v[2], v[3], 0};
}

// Answers each bound with the next number of a fixed cycle: a repeatable source of chance.
class CountingDealer : public game::Dealer
{
  public:
    game::Deck shuffled() override { return game::orderedDeck(); }
    uint32_t uniform(uint32_t bound) override
    {
        return bound <= 1 ? 0 : (n_ = n_ * 1103515245u + 12345u) % bound;
    }

  private:
    uint32_t n_ = 7;
};

const game::PayBasis Basis{200, 7, {20000, 5000, 2000, 500}};

TEST(ExpectedPayout, CountsPrizeBonusesAndTheHitChance)
{
    const struct
    {
        hand::Row row;
        bool murni;
        uint16_t fullHouseRanks;
        int totalBet;
        double expected;
    } rows[] = {
        {hand::NoWin, false, 0, 200, 0},
        {hand::AcePair, false, 0, 200, (200 * 499 + 200 * (1600.0 / 15 + 1)) / 500},
        {hand::FullHouse, false, 1u << 6, 100, (1700 * 499 + 100 * (1600.0 / 15 + 7)) / 500}, // rank 7 bonus
        {hand::FullHouse, false, 1u << 2, 100, (700 * 499 + 100 * (1600.0 / 15 + 7)) / 500},  // another rank
        {hand::RoyalFlush, false, 0, 200, 400 * 200 + 20000 + 2000},
        {hand::FourKind, true, 0, 40, 2 * 50 * 40 + 500 * 40 / 200},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.row));
        hand::BestHand best;
        best.row = r.row;
        best.murni = r.murni;
        best.fullHouseRanks = r.fullHouseRanks;
        game::PayBasis basis = Basis;
        basis.totalBet = r.totalBet;
        EXPECT_NEAR(game::expectedPayout(best, basis), r.expected, 1e-6);
    }
}

// The incremental enumeration against the full evaluation of every completion, and the
// completions picked back out of each class.
TEST(Completions, ClassesMatchTheFullEvaluation)
{
    const auto classOf = [](const std::array<uint8_t, 7>& h) {
        const hand::BestHand b = hand::bestHand(h);
        return b.row * 4 + (b.murni ? 2 : 0) + ((b.fullHouseRanks >> 6) & 1); // rank 7 chosen
    };
    // Hands where the last card's suit never matters, sometimes matters, and matters with jokers.
    for (const char* text :
         {"9c 2d Ks 5h", "BJ 7h 7d Qs", "Ah Kh Qh 2c", "2s 3s 4s BJ", "Ts Js BJ RJ", "2c 7d 9h Kc"}) {
        SCOPED_TRACE(text);
        const std::array<uint8_t, 7> start = shown(text);
        const Completions all(start, 7);
        std::array<uint32_t, Completions::Classes> counts{};
        std::vector<uint8_t> rest;
        for (int c = 1; c <= 54; ++c)
            if (std::find(start.begin(), start.end(), c) == start.end())
                rest.push_back(static_cast<uint8_t>(c));
        std::array<uint8_t, 7> h = start;
        for (size_t a = 0; a < rest.size(); ++a)
            for (size_t b = a + 1; b < rest.size(); ++b)
                for (size_t c = 0; c < rest.size(); ++c) {
                    if (c == a || c == b)
                        continue;
                    h[1] = rest[a];
                    h[3] = rest[b];
                    h[6] = rest[c];
                    ++counts[static_cast<size_t>(classOf(h))];
                }
        EXPECT_EQ(all.counts(), counts);
        for (int k = 0; k < Completions::Classes; ++k) {
            const uint32_t n = all.counts()[static_cast<size_t>(k)];
            for (uint32_t j : {0u, n / 2, n - 1}) {
                if (n == 0)
                    continue;
                const auto c = all.pick(k, j);
                h = start;
                h[1] = c[0];
                h[3] = c[1];
                h[6] = c[2];
                EXPECT_EQ(classOf(h), k) << j;
                EXPECT_EQ(std::set<uint8_t>(h.begin(), h.end()).size(), 7u);
            }
        }
    }
}

TEST(Tilt, MeansAtTheCapUntouchedBelowItLowestWhenUnreachable)
{
    const struct
    {
        const char* cards;
        double cap;
        const char* expect; // "cap", "uniform" or "lowest"
    } rows[] = {
        {"9c 2d Ks 5h", 0.5, "cap"},      {"Ah 7d Qh Th", 0.9, "cap"},
        {"9c 2d Ks 5h", 1000, "uniform"}, {"BJ RJ As Ad", 0.95, "lowest"}, // four of a kind whatever comes
        {"Ac Kc Qc Jc", 0.95, "cap"}, // a royal draw still has losing completions
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.cards);
        const Completions all(shown(r.cards), 7);
        uint32_t total = 0;
        for (uint32_t n : all.counts())
            total += n;
        EXPECT_EQ(total, 50u * 49 / 2 * 48);
        const auto m = all.multipliers(Basis);
        const game::Tilt t = game::tilt(all.counts(), m, r.cap);
        double lowest = 1e9, sum = 0, paid = 0;
        for (size_t k = 0; k < m.size(); ++k) {
            if (all.counts()[k] == 0)
                continue;
            lowest = std::min(lowest, m[k]);
            sum += all.counts()[k] * t.weight[k];
            paid += all.counts()[k] * t.weight[k] * m[k];
        }
        EXPECT_NEAR(paid / sum, t.mean, 1e-9);
        const std::string expect = r.expect;
        if (expect == "cap") {
            EXPECT_GT(t.uniformMean, r.cap);
            EXPECT_LE(t.mean, r.cap);
            EXPECT_NEAR(t.mean, r.cap, 1e-9);
        } else if (expect == "uniform") {
            EXPECT_EQ(t.mean, t.uniformMean);
            for (size_t k = 0; k < m.size(); ++k)
                EXPECT_EQ(t.weight[k], all.counts()[k] ? 1.0 : 0.0);
        } else {
            EXPECT_GT(lowest, r.cap);
            EXPECT_EQ(t.mean, lowest);
        }
    }
}

// The drawn completions follow the weights: their mean payout matches the tilted mean.
TEST(ChooseUnseen, DrawsFollowTheTiltAndAreRealCards)
{
    const std::array<uint8_t, 7> start = shown("Ah 7d Qh Th");
    const Completions all(start, 7);
    const auto m = all.multipliers(Basis);
    const double cap = 0.9;
    const game::Tilt t = game::tilt(all.counts(), m, cap);
    game::SodiumDealer dealer;
    constexpr int Draws = 1500;
    double sum = 0, squares = 0;
    for (int i = 0; i < Draws; ++i) {
        std::array<uint8_t, 7> cards = start;
        game::chooseUnseen(cards, Basis, cap, dealer);
        for (size_t p : {0u, 2u, 4u, 5u})
            ASSERT_EQ(cards[p], start[p]);
        const std::set<uint8_t> distinct(cards.begin(), cards.end());
        ASSERT_EQ(distinct.size(), 7u);
        ASSERT_EQ(distinct.count(0), 0u);
        const double v = game::expectedPayout(hand::bestHand(cards), Basis) / Basis.totalBet;
        sum += v;
        squares += v * v;
    }
    const double mean = sum / Draws;
    const double sd = std::sqrt((squares / Draws - mean * mean) / Draws);
    EXPECT_NEAR(mean, t.mean, 4 * sd + 1e-3);
    EXPECT_LT(mean, t.uniformMean - 4 * sd); // and far below what a uniform deal pays
}

TEST(ChooseUnseen, TheSameChanceGivesTheSameCards)
{
    std::array<uint8_t, 7> a = shown("5s 5d Jc 2h"), b = a;
    CountingDealer one, two;
    game::chooseUnseen(a, Basis, 0.95, one);
    game::chooseUnseen(b, Basis, 0.95, two);
    EXPECT_EQ(a, b);
}

// Completions worked out ahead are the ones the result would work out: the same cards drawn
// with the same chance; a set never prepared, taken twice, or dropped for room is worked out
// by the result itself.
TEST(UnseenAhead, GivesWhatTheResultWouldWorkOut)
{
    game::UnseenAhead ahead(3);
    const char* sets[] = {"9c 2d Ks 5h", "BJ 7h 7d Qs", "Ah Kh Qh 2c", "2s 3s 4s BJ", "5s 5d Jc 2h"};
    for (const char* text : sets)
        ahead.prepare(shown(text), 7);
    ahead.prepare(shown("Ah Kh Qh 2c"), 7); // the same shown cards in a second round
    EXPECT_LE(ahead.held(), 3u);
    EXPECT_EQ(ahead.take(shown("9c 2d Ks 5h"), 8), nullptr); // another rank: never prepared
    int found = 0;
    for (const char* text : sets) {
        SCOPED_TRACE(text);
        const std::shared_ptr<const Completions> ready = ahead.take(shown(text), 7);
        if (!ready)
            continue; // the oldest made room
        ++found;
        EXPECT_EQ(ready->counts(), Completions(shown(text), 7).counts());
        std::array<uint8_t, 7> a = shown(text), b = a;
        CountingDealer one, two;
        game::chooseUnseen(a, Basis, 0.9, one, ready.get());
        game::chooseUnseen(b, Basis, 0.9, two);
        EXPECT_EQ(a, b);
    }
    EXPECT_EQ(found, 3);
    EXPECT_NE(ahead.take(shown("Ah Kh Qh 2c"), 7), nullptr); // the second round's
    EXPECT_EQ(ahead.take(shown("Ah Kh Qh 2c"), 7), nullptr);
    EXPECT_EQ(ahead.held(), 0u);
}

// Whether shown cards can lose is kept per set up to a renaming of suits: the kept answer is
// the one the walk gives, for every renaming and for sets first seen in another order.
TEST(Deal, CanLoseKeptPerSetAgreesWithTheWalk)
{
    game::SodiumDealer dealer;
    int cannot = 0;
    for (int i = 0; i < 400; ++i) {
        const game::Deck d = dealer.shuffled();
        std::array<uint8_t, 7> cards{d[0], 0, d[1], 0, d[2], d[3], 0};
        const bool walk = game::canLoseByWalk(cards);
        cannot += walk ? 0 : 1;
        // Suits renamed (spades to hearts to diamonds to clubs) and the shown cards reordered.
        std::array<uint8_t, 7> renamed{};
        for (size_t p : {0u, 2u, 4u, 5u}) {
            const int c = cards[p];
            renamed[p] = static_cast<uint8_t>(
                card::isNatural(c) ? card::codeOf((card::suitOf(c) + 1) % 4, card::rankOf(c)) : c);
        }
        std::swap(renamed[0], renamed[5]);
        for (const auto& set : {cards, renamed, cards}) {
            SCOPED_TRACE(store::cardsText(set.data(), 7));
            EXPECT_EQ(game::canLose(set), walk);
        }
    }
    // Sets that cannot lose, and sets differing from them only in a rank, stay apart.
    for (const auto& [text, lose] :
         std::initializer_list<std::pair<const char*, bool>>{{"As 2h Ad 5c", false},
                                                             {"Ks 2h Ad 5c", true},
                                                             {"BJ 2h RJ 5c", false},
                                                             {"3s 3h 3d 9c", false},
                                                             {"3s 3h 4d 9c", true},
                                                             {"Ah 2h 3h 4h", true},
                                                             {"Ah 2h 3h 4c", true}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(game::canLose(shown(text)), lose);
        EXPECT_EQ(game::canLoseByWalk(shown(text)), lose);
    }
    EXPECT_GT(cannot, 0);
}

// Through the game: the shown cards stand, the unseen ones are chosen at the result, the row
// paid is the row of the cards shown, and a repeated request gets the same result.
// Shown cards that win whatever comes are shuffled away; a scripted deal stands.
TEST(Deal, NeverShowsFourCardsThatCannotLose)
{
    const struct
    {
        const char* first; // the first shuffle
        bool keepDeal;
        const char* expect; // the seven dealt
    } rows[] = {
        {"BJ 2h RJ 3h 5c 9d 4s", false, "Ks 9h Qd 2c 7s 3d 8c"}, // two jokers shown: dealt again
        {"As 2h Ad 3h 5c 9d 4s", false, "Ks 9h Qd 2c 7s 3d 8c"}, // a pair of aces shown
        {"As 2h Kd 3h 5c 9d 4s", false, "As 2h Kd 3h 5c 9d 4s"}, // may still lose: kept
        {"BJ 2h RJ 3h 5c 9d 4s", true, "BJ 2h RJ 3h 5c 9d 4s"},  // a scripted deal stands
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.first);
        ScriptedDealer dealer;
        dealer.keepDeal = r.keepDeal;
        dealer.next(r.first);
        dealer.next("Ks 9h Qd 2c 7s 3d 8c");
        EXPECT_EQ(game::deal(dealer), cardtext::cards<7>(r.expect));
    }
}

TEST_F(GameTest, TheResultChoosesTheUnseenCards)
{
    dealer_.keepDeal = false;
    const game::SessionId s = seated("ani", 481, 1000);
    dealer_.next("As 2h Kd 3h 7c 9c 9d");
    ask(s, "n:1");
    ask(s, "d:2");
    ask(s, "d:3");
    const std::string result = ask(s, "d:4");
    EXPECT_EQ(ask(s, "d:4"), result);
    const store::Round r = *store::latestRound(*db_, store::findAccount(*db_, "ani")->id);
    EXPECT_EQ(r.cards[0], cardtext::code("As"));
    EXPECT_EQ(r.cards[2], cardtext::code("Kd"));
    EXPECT_EQ(r.cards[4], cardtext::code("7c"));
    EXPECT_EQ(r.cards[5], cardtext::code("9c"));
    EXPECT_EQ(r.handRow, hand::bestHand(r.cards).row);
    EXPECT_EQ(fields(result)[1], std::to_string(r.handRow));
    expectMoneyAddsUp();
}

// A round resumed in its steps keeps its shown cards and still chooses the unseen ones at the
// result; a resumed result shows the cards chosen. Its completions are worked out ahead, as
// the server does, and the result is the one the scripted chance gives without.
TEST_F(GameTest, AResumedRoundChoosesAtItsResult)
{
    game::UnseenAhead ahead;
    game_->setUnseenAhead(&ahead);
    dealer_.keepDeal = false;
    game::SessionId s = seated("ani", 481, 1000);
    dealer_.next("As 2h Kd 3h 7c 9c 9d");
    ask(s, "n:1");
    ask(s, "d:2");
    game_->closed(s);
    s = login("ani");
    EXPECT_EQ(fields(transport_.sent[s].front())[2], "1|0|39|0|46|0|0");
    ask(s, "d:3");
    const std::string result = ask(s, "d:4");
    const int64_t id = store::findAccount(*db_, "ani")->id;
    const store::Round r = *store::latestRound(*db_, id);
    EXPECT_EQ(r.cards[5], cardtext::code("9c"));
    EXPECT_EQ(r.handRow, hand::bestHand(r.cards).row);
    EXPECT_EQ(fields(result)[1], std::to_string(r.handRow));
    // The scripted chance takes the last class with weight: a pair of aces, a win that waits
    // to be collected, and its resume shows the same cards.
    ASSERT_EQ(r.handRow, hand::AcePair);
    game_->closed(s);
    s = login("ani");
    ASSERT_EQ(fields(transport_.sent[s].front())[0], "pg");
    EXPECT_NE(transport_.sent[s].front().find(store::cardsText(r.cards.data(), 7)), std::string::npos);
    expectMoneyAddsUp();
    EXPECT_EQ(ahead.held(), 0u);
    game_->setUnseenAhead(nullptr);
}

} // namespace
} // namespace servertest
