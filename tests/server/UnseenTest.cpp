// Choosing the unseen cards at the result: the tilt keeps what the shown cards pay on average
// at the cap, leaves sets within it alone, and only ever deals real, distinct cards.
#include "game/Unseen.h"
#include "CardText.h"
#include "GameFixture.h"
#include "UnseenBefore.h"
#include "game/GambleDeal.h"
#include "game/RoundProof.h"
#include "game/SeedChains.h"
#include "game/SeededDeal.h"
#include "game/Settle.h"
#include "game/UnseenTable.h"
#include "hand/HandEval.h"
#include "proto/Rooms.h"
#include "store/Rounds.h"
#include "store/SeedChains.h"

#include <algorithm>
#include <cmath>
#include <random>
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

// The counts kept per set of shown cards, and the completions walked out of them, are the ones
// the full walk of every pair gave: for sets of each kind, the same sets with suits renamed and
// positions 0, 2 and 4 in another order (which share the kept counts), every full-house rank,
// and draws at the start, middle and end of each class and past it.
TEST(Completions, CountsAndDrawsAreThoseOfTheFullWalk)
{
    std::vector<std::array<uint8_t, 7>> sets;
    for (const char* text : {"2s 3s 4s BJ", "Ah Kh Qh 2c", "2c Kh Qh Ah", "BJ RJ 7h 7d", "9c 2d Ks 5h",
                             "5s 5d Jc 2h", "Th Jh 9h 8h", "As Ad Ah Ac", "RJ 2c 2d 9s"})
        sets.push_back(shown(text));
    std::mt19937 rng(34);
    std::vector<uint8_t> deck;
    for (int c = 1; c <= 54; ++c)
        deck.push_back(static_cast<uint8_t>(c));
    for (int i = 0; i < 12; ++i) {
        std::shuffle(deck.begin(), deck.end(), rng);
        sets.push_back({deck[0], 0, deck[1], 0, deck[2], deck[3], 0});
    }
    const size_t original = sets.size();
    for (size_t i = 0; i < original; ++i) {
        const auto& r = game::suitRenamings()[(i * 7 + 5) % 24];
        const auto& c = sets[i];
        const auto other = [&](uint8_t code) {
            return card::isNatural(code) ? game::renamed(r, code)
                                         : static_cast<uint8_t>(code == 53 ? 54 : 53);
        };
        sets.push_back({other(c[4]), 0, other(c[0]), 0, other(c[2]), other(c[5]), 0});
    }
    for (const auto& cards : sets) {
        for (int rank = 0; rank <= 13; ++rank)
            ASSERT_EQ(Completions(cards, rank).counts(), unseenbefore::Completions(cards, rank).counts())
                << rank;
        for (const int rank : {0, 1, 7, 13}) {
            SCOPED_TRACE(::testing::Message() << int(cards[0]) << ' ' << int(cards[2]) << ' ' << int(cards[4])
                                              << ' ' << int(cards[5]) << " rank " << rank);
            const unseenbefore::Completions before(cards, rank);
            const Completions now(cards, rank);
            ASSERT_EQ(now.counts(), before.counts());
            for (int cls = 0; cls < Completions::Classes; ++cls) {
                const uint32_t n = before.counts()[static_cast<size_t>(cls)];
                for (const uint32_t j : {0u, n / 3, n / 2, n > 0 ? n - 1 : 0u, n}) {
                    if (n == 0 && j > 0)
                        continue;
                    EXPECT_EQ(now.pick(cls, j), before.pick(cls, j)) << "class " << cls << " j " << j;
                }
            }
        }
    }
}

// The counts compiled in are the walk's: for a spread of the sets (every byte value of the
// records comes up), each one's counts looked up at every kind of full-house rank, and the keys
// in order, each the key of four distinct cards of its own.
TEST(Completions, TheCompiledCountsAreThoseOfTheWalk)
{
    namespace u = game::unseen;
    ASSERT_TRUE(std::is_sorted(u::tableKeys.begin(), u::tableKeys.end()));
    ASSERT_EQ(std::adjacent_find(u::tableKeys.begin(), u::tableKeys.end()), u::tableKeys.end());
    for (size_t i = 0; i < u::ShownSets; i += 61) {
        const uint32_t key = u::tableKeys[i];
        const std::array<uint8_t, 7> cards = u::cardsOfKey(key);
        SCOPED_TRACE(store::cardsText(cards.data(), 7));
        ASSERT_EQ(std::set<uint8_t>({cards[0], cards[2], cards[4], cards[5]}).size(), 4u);
        ASSERT_EQ(u::shownKey(cards), key);
        const u::ShownCounts walked = u::countAll(cards);
        for (const int rank : {0, 1, static_cast<int>(i % 13) + 1})
            ASSERT_EQ(Completions(cards, rank).counts(), walked.forRank(rank)) << rank;
        EXPECT_EQ(game::canLose(cards), walked.classes[0] > 0);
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

// Every set of shown cards pays exactly the return set, at every jackpot figure and setting;
// the rows of the pay table's top keep at least the floor's share of a fair deal's chance, and
// a full house of the chosen rank weighs as much as any other.
TEST(DealWeights, EveryShownSetPaysTheReturnSetWithTheTopRowsFloored)
{
    const std::array<int, 4> seeds = jackpot::Seed, caps = jackpot::Cap;
    const char* sets[] = {"9c 2d Ks 5h", "Ah 7d Qh Th", "Ac Kc Qc Jc", "7s 7h 2d 9c",
                          "BJ 4h 9d Qs", "2s 3s 4s 5s", "Td 8c 6h 3s"};
    for (const char* text : sets) {
        for (int rtp : {85, 95, 98}) {
            for (const auto& figures : {seeds, caps}) {
                SCOPED_TRACE(std::string(text) + " " + std::to_string(rtp) + " " +
                             std::to_string(figures[0]));
                const Completions all(shown(text), 7);
                const game::DealInputs in{7, figures, rtp};
                const game::DealWeights w = game::dealWeights(all, in);
                EXPECT_TRUE(w.exact);
                EXPECT_NEAR(w.mean, rtp / 100.0, 1e-9);
                EXPECT_NEAR(game::meanAtBet(all, w, in, 200), rtp / 100.0, 1e-9);
                EXPECT_GT(w.floorScale, 0.0);
                EXPECT_LE(w.floorScale, 1.0);
                double sum = 0;
                for (size_t c = 0; c < Completions::Classes; ++c)
                    sum += static_cast<double>(w.perCompletion[c]) * all.counts()[c];
                const double total = 50.0 * 49 / 2 * 48;
                for (size_t c = 4; c < 5 * 4; ++c) { // rows 1 to 4, with and without MURNI
                    const double chance = static_cast<double>(w.perCompletion[c]) * all.counts()[c] / sum;
                    const double factor = (c & 2) ? game::FloorFactors[4] : game::FloorFactors[c / 4 - 1];
                    EXPECT_GE(chance, w.floorScale * factor * all.counts()[c] / total * (1 - 1e-9)) << c;
                }
                // Full houses (class 5 * 4, MURNI never) with and without the bonus rank.
                const size_t plain = hand::FullHouse * 4, bonus = plain + 1;
                if (all.counts()[plain] && all.counts()[bonus]) {
                    EXPECT_EQ(w.perCompletion[plain], w.perCompletion[bonus]);
                }
            }
        }
    }
}

// The rank chosen changes nothing in how likely each full house is: every full house has the
// same chance whichever rank the player chose, and the mean still comes to the return set.
TEST(DealWeights, TheRankChosenLeavesEveryFullHousesChanceAlone)
{
    for (const char* text : {"Kh Ks 7d 2c", "Ah 9s 7d 2c", "7s 7h 2d 9c", "BJ 4h 9d Qs"}) {
        SCOPED_TRACE(text);
        std::optional<double> fullHouse;
        for (int rank : {1, 4, 7, 13}) {
            const Completions all(shown(text), rank);
            const game::DealInputs in{rank, jackpot::Seed, 95};
            const game::DealWeights w = game::dealWeights(all, in);
            EXPECT_NEAR(w.mean, 0.95, 1e-9);
            double sum = 0;
            for (size_t c = 0; c < Completions::Classes; ++c)
                sum += static_cast<double>(w.perCompletion[c]) * all.counts()[c];
            const size_t plain = hand::FullHouse * 4;
            const double each = static_cast<double>(w.perCompletion[plain]) / sum;
            if (all.counts()[plain + 1]) {
                EXPECT_EQ(w.perCompletion[plain], w.perCompletion[plain + 1]);
            }
            if (fullHouse) {
                EXPECT_NEAR(each, *fullHouse, *fullHouse * 1e-6) << rank; // integer weights' rounding
            }
            fullHouse = each;
        }
    }
}

// The double-up's hidden card: a guess wins with half the return's chance, BIG or SMALL alike.
TEST(SeededDeal, AGuessWinsWithHalfTheReturnsChance)
{
    for (int rtp : {85, 95, 98}) {
        uint32_t total = 0, big = 0, small = 0;
        for (int c = 1; c <= card::DeckSize; ++c) {
            const uint32_t w = game::hiddenWeight(c, rtp);
            total += w;
            big += game::guessWins('b', c) ? w : 0;
            small += game::guessWins('s', c) ? w : 0;
        }
        EXPECT_EQ(total, 4800u);
        EXPECT_EQ(big * 200, static_cast<uint32_t>(rtp) * total) << rtp;
        EXPECT_EQ(small, big);
    }
}

// Below the full bet the max-bet bonus is not paid: the mean falls below the return set,
// never above.
TEST(DealWeights, SmallerBetsPayNoMoreThanTheReturnSet)
{
    const Completions all(shown("Ah 7d Qh Th"), 7);
    const game::DealInputs in{7, jackpot::Seed, 95};
    const game::DealWeights w = game::dealWeights(all, in);
    for (int bet : {4, 50, 100, 150, 199})
        EXPECT_LT(game::meanAtBet(all, w, in, bet), 0.95) << bet;
}

// The stream is SHA-256 in counter mode as published, and the chain hashes down to its anchor.
TEST(Seed, StreamAndChainFollowThePublishedHashes)
{
    game::SeedStream zero(game::Seed{}, "deal");
    for (uint32_t expect : {0xbda271e2u, 0x2f75b4f5u, 0xd836ab0eu, 0xa57cb8e8u, 0x398b1bbeu, 0x358858e3u,
                            0xd6a96a93u, 0xba22d5f6u})
        EXPECT_EQ(zero.next32(), expect);
    game::Seed top{};
    for (size_t i = 0; i < top.size(); ++i)
        top[i] = static_cast<uint8_t>(i);
    const std::vector<game::Seed> chain = game::chainFrom(top, 2);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[2], top);
    EXPECT_EQ(game::hexOf(chain[1]), "630dcd2966c4336691125448bbb25b4ff412a49c732db2c8abc1b8581bd710dd");
    EXPECT_EQ(game::hexOf(chain[0]), "2f287b4d3d4910f6cada9e1bd1b4648099e8c52c81aa4a6aebfa6fc86f19834e");
    EXPECT_EQ(game::seedFromHex(game::hexOf(chain[1])), chain[1]);
    for (const char* bad : {"", "12", "zz0dcd2966c4336691125448bbb25b4ff412a49c732db2c8abc1b8581bd710dd"})
        EXPECT_FALSE(game::seedFromHex(bad)) << bad;
    // Uniform numbers stay in range, including bounds that pass words over.
    game::SeedStream s(top, "x");
    for (uint32_t bound : {1u, 2u, 3u, 54u, 0x80000001u})
        for (int i = 0; i < 50; ++i)
            EXPECT_LT(s.uniform(bound), std::max(bound, 1u));
    for (uint64_t bound : {uint64_t{7}, (uint64_t{1} << 63) + 1})
        for (int i = 0; i < 50; ++i)
            EXPECT_LT(s.uniform64(bound), bound);
}

// From a seed: shown cards that can still lose, the same seven every time, real distinct cards,
// and draws whose payout follows the weights.
TEST(SeededDeal, TheSeedFixesEveryCardAndTheDrawsFollowTheWeights)
{
    const game::DealInputs in{7, jackpot::Seed, 95};
    game::Seed seed{};
    seed[0] = 1;
    constexpr int Rounds = 400;
    double sum = 0, squares = 0;
    for (int i = 0; i < Rounds; ++i) {
        seed = game::hashOf(seed);
        std::array<uint8_t, 7> cards = game::dealFrom(seed);
        ASSERT_EQ(cards, game::dealFrom(seed));
        ASSERT_TRUE(game::canLose(cards));
        std::array<uint8_t, 7> again = cards;
        const game::DealWeights w = game::chooseUnseen(cards, in, seed);
        game::chooseUnseen(again, in, seed);
        ASSERT_EQ(cards, again);
        ASSERT_EQ(std::set<uint8_t>(cards.begin(), cards.end()).size(), 7u);
        ASSERT_EQ(std::count(cards.begin(), cards.end(), 0), 0);
        ASSERT_NEAR(w.mean, 0.95, 1e-9);
        const double v = game::expectedPayout(hand::bestHand(cards), {200, 7, jackpot::Seed}) / 200;
        sum += v;
        squares += v * v;
    }
    const double mean = sum / Rounds;
    const double sd = std::sqrt((squares / Rounds - mean * mean) / Rounds);
    EXPECT_NEAR(mean, 0.95, 4 * sd + 0.02);
}

// Whether shown cards can lose is looked up per set up to a renaming of suits: the answer is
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
// A scripted deal stands as dealt.
TEST(Deal, AScriptedDealStands)
{
    ScriptedDealer dealer;
    dealer.keepDeal = true;
    dealer.next("BJ 2h RJ 3h 5c 9d 4s");
    EXPECT_EQ(game::deal(game::Seed{}, dealer), cardtext::cards<7>("BJ 2h RJ 3h 5c 9d 4s"));
}

// Through the game: a round takes its table's next seed when it opens, and its seven cards
// are the ones the seed gives by the published procedure; the seed hashes onto the one before
// it, the first onto the chain's anchor, which was there before the round.
class SeededRoundTest : public GameTest
{
  protected:
    void SetUp() override
    {
        GameTest::SetUp();
        dealer_.keepDeal = false;
    }

    // The player's latest round recomputed from its seed and what it opened with.
    void expectRecomputes(const store::Round& r)
    {
        ASSERT_NE(r.chainId, 0);
        const std::optional<game::Seed> seed = game::seedFromHex(r.seed);
        ASSERT_TRUE(seed);
        std::array<uint8_t, 7> cards = game::dealFrom(*seed);
        for (size_t p : {0u, 2u, 4u, 5u})
            EXPECT_EQ(cards[p], r.cards[p]) << p;
        game::DealInputs in{r.fullHouseRank, r.figuresAtStart, r.rtpPercent};
        in.fullBet = game::fullBetOf(*rooms::roomByValue(r.room));
        game::chooseUnseen(cards, in, *seed);
        EXPECT_EQ(cards, r.cards);
        EXPECT_EQ(r.handRow, hand::bestHand(r.cards).row);
        const std::optional<store::SeedChain> chain = store::chainById(*db_, r.chainId);
        ASSERT_TRUE(chain);
        const std::optional<game::Seed> before = game::seedOf(*chain, r.chainIndex - 1);
        ASSERT_TRUE(before);
        EXPECT_EQ(game::hashOf(*seed), *before);
        EXPECT_LE(chain->madeAt, r.startedAt);
    }
};

TEST_F(SeededRoundTest, EachRoundTakesTheNextSeedAndItsCardsFollowFromIt)
{
    const game::SessionId s = seated("ani", 481, 1000);
    std::vector<int> places;
    for (int round = 0; round < 2; ++round) { // 40 of the seat's 100 credits each
        const std::string opened = ask(s, "n:7");
        EXPECT_EQ(ask(s, "n:7"), opened); // the watchdog's repeat takes no new seed
        ask(s, "d:2");
        ask(s, "d:3");
        const std::string result = ask(s, "d:4");
        EXPECT_EQ(ask(s, "d:4"), result);
        const store::Round r = *store::latestRound(*db_, store::findAccount(*db_, "ani")->id);
        expectRecomputes(r);
        EXPECT_EQ(fields(result)[1], std::to_string(r.handRow));
        places.push_back(r.chainIndex); // a win left uncollected is collected by the next "n:"
    }
    EXPECT_EQ(places, (std::vector<int>{1, 2}));
    // The table's next chain was published when the first gave its first seed.
    EXPECT_EQ(store::unusedChains(*db_, 481), 2);
    expectMoneyAddsUp();
}

// The double-up's rows come from the round's seed too, the k-th from streams of its own, and
// the published round recomputes them.
TEST_F(SeededRoundTest, DoubleUpRowsFollowFromTheRoundsSeed)
{
    const game::SessionId s = seated("ani", 481, 100000);
    const int64_t id = store::findAccount(*db_, "ani")->id;
    for (int round = 0; round < 200; ++round) {
        ask(s, "v:");
        ask(s, "n:7");
        ask(s, "d:2");
        ask(s, "d:3");
        ask(s, "d:4");
        store::Round r = *store::latestRound(*db_, id);
        if (r.state != store::RoundState::Result || r.handRow < hand::FourKind)
            continue;
        const std::string row = ask(s, "f:ani;481;d");
        r = *store::latestRound(*db_, id);
        const game::Seed seed = *game::seedFromHex(r.seed);
        const game::GambleCards first = game::gambleFrom(seed, 0, r.rtpPercent);
        EXPECT_EQ(row, "f:" + store::cardsText(first.row.data(), first.row.size()));
        EXPECT_EQ(r.gambleHidden, first.hidden);
        EXPECT_EQ(r.gambles, 1);
        EXPECT_NE(game::gambleFrom(seed, 1, r.rtpPercent).row, first.row); // the next has a stream of its own
        const std::optional<game::PublishedRound> published = game::publishedRound(*db_, r.id);
        ASSERT_TRUE(published);
        EXPECT_TRUE(game::recompute(*published).ok());
        game::PublishedRound changed = *published;
        changed.lastGambleHidden = static_cast<uint8_t>(changed.lastGambleHidden % 54 + 1);
        EXPECT_FALSE(game::recompute(changed).gambleAgrees);
        expectMoneyAddsUp();
        return;
    }
    FAIL() << "no win to stake in 200 rounds";
}

// A round resumed in its steps keeps its seed and shown cards; its result is the one the seed
// gives; a resumed result shows the same cards.
TEST_F(SeededRoundTest, AResumedRoundEndsAsItsSeedSays)
{
    game::SessionId s = seated("ani", 481, 1000);
    ask(s, "n:1");
    ask(s, "d:2");
    const int64_t id = store::findAccount(*db_, "ani")->id;
    const store::Round opened = *store::latestRound(*db_, id);
    game_->closed(s);
    s = login("ani");
    ask(s, "d:3");
    const std::string result = ask(s, "d:4");
    const store::Round r = *store::latestRound(*db_, id);
    EXPECT_EQ(r.seed, opened.seed);
    expectRecomputes(r);
    EXPECT_EQ(fields(result)[1], std::to_string(r.handRow));
    if (r.handRow) {
        game_->closed(s);
        s = login("ani");
        ASSERT_EQ(fields(transport_.sent[s].front())[0], "pg");
        EXPECT_NE(transport_.sent[s].front().find(store::cardsText(r.cards.data(), 7)), std::string::npos);
    }
    expectMoneyAddsUp();
}

} // namespace
} // namespace servertest
