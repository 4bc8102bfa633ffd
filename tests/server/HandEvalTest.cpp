// The evaluator against hands worked out by hand, against the brute-force reference and against
// the evaluator it replaced.
#include "CardText.h"
#include "HandEvalBefore.h"
#include "HandReference.h"
#include "HandSampling.h"
#include "hand/BestHand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Runs the evaluator over fixed seven-card hands and over random ones. Each listed hand goes to
// rowOf7, to bestHand and to the slow reference, so a wrong expected row in the table fails as
// surely as a wrong evaluator. Random hands are left to handsampling::disagreements, which needs
// no expected values because the reference supplies them.
struct Case
{
    const char* cards;
    int row;
    // Set when the first five cards as dealt already make the row, and for rows 1 to 4 only: Qd Qh
    // 7c 7s Qs is a full house in its first five cards and still expects false.
    bool murni;
    int spareA, spareB; // zero-based, -1 for no win
};

const Case cases[] = {
    {"As Ks Qs Js Ts 2h 3d", 1, true, 5, 6},
    {"As 2h Ks 3d Qs Js Ts", 1, false, 1, 3},
    {"Kh Qh Jh Th RJ 2c 3c", 1, true, 5, 6},
    {"As Ks Qs Ah Ad BJ RJ", 1, false, 3, 4}, // five aces could be made, the royal pays more
    {"Ah Ad Ac As BJ 2c 9d", 2, true, 5, 6},
    {"9h 8h BJ 2c 3d 6h 7h", 3, false, 3, 4},
    {"Kd Kh 2c Ks 5d Kc 9s", 4, false, 2, 4},
    {"8c 8d BJ RJ 2h 5s Jc", 4, true, 5, 6},
    {"Qd Qh 7c 7s Qs 2d 3c", 5, false, 5, 6},
    {"2h 9h Jh 4h 6h Ac Ad", 6, false, 5, 6},
    {"Ac 2d 3h 4s 5c 6d Kh", 7, false, 0, 6}, // six-high beats the wheel
    {"2c 5d BJ RJ 9h Kc 3s", 7, false, 4, 5}, // two jokers: a straight beats three of a kind
    {"5c 5d BJ 9h Jc 2s 3d", 8, false, 5, 6},
    {"Tc Td 4h 4s Kc 2d 8h", 9, false, 5, 6},
    {"Tc Td 4h 4s 3c 3d Ah", 9, false, 4, 5},
    {"9c 9d 4h 4s Kc 2d 8h", 0, false, -1, -1},
    {"Ac 3d Ah 7s Kc 2d 8h", 10, false, 1, 5},
    {"Ac 3d BJ 7s Kc 2d 8h", 10, false, 1, 5},
    {"Kc 3d Kh 7s 9c 2d 8h", 0, false, -1, -1},
    {"Kc 3d BJ 7s 9c 2d Jh", 0, false, -1, -1},
};

TEST(HandEval, RowsSpareCardsAndMurniOfKnownHands)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        const auto cards = cardtext::cards<7>(c.cards);
        EXPECT_EQ(hand::rowOf7(cards.data()), c.row);
        EXPECT_EQ(handref::rowOfSeven(cards), c.row);
        const hand::BestHand best = hand::bestHand(cards);
        EXPECT_EQ(best.row, c.row);
        EXPECT_EQ(best.murni, c.murni);
        EXPECT_EQ(best.spare[0], c.spareA);
        EXPECT_EQ(best.spare[1], c.spareB);
    }
}

TEST(HandEval, FullHouseThreeOfAKindRanks)
{
    const struct
    {
        const char* cards;
        // Bit rank - 1 is set for each rank that can be the three of a kind, so queens are 1 <<
        // 11. With K K 7 7 and a joker either pair can grow to three, which sets two bits.
        uint16_t ranks;
    } rows[] = {
        {"Qd Qh 7c 7s Qs 2d 3c", 1u << 11},
        {"Kd Kh 7c 7s RJ 2d 3c", (1u << 12) | (1u << 6)},
        {"Ad Ah Ac 7s 7c 7d 3c", (1u << 0) | (1u << 6)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.cards);
        const auto cards = cardtext::cards<7>(r.cards);
        const hand::BestHand best = hand::bestHand(cards);
        ASSERT_EQ(best.row, hand::FullHouse);
        EXPECT_EQ(best.fullHouseRanks, r.ranks);
    }
}

TEST(HandEval, InvalidCodesNeverReadOutsideTheTables)
{
    // Codes the server never deals still give some row without touching memory they should not.
    const std::array<uint8_t, 7> junk{0, 255, 200, 55, 0, 99, 128};
    EXPECT_EQ(hand::rowOf7(junk.data()), hand::NoWin);
    // Repeated codes overflow the sums the tables are laid out for: a joker seven times carries
    // its mask bits into the next suit's field and sets every suit's counter; one card seven
    // times carries its mask bit into the ranks above; four jokers and three cards set two counter
    // bits. Still some row.
    const std::array<std::array<uint8_t, 7>, 4> repeated{{{54, 54, 54, 54, 54, 54, 54},
                                                          {53, 53, 53, 53, 54, 54, 54},
                                                          {1, 1, 1, 1, 1, 1, 1},
                                                          {53, 53, 54, 54, 1, 2, 14}}};
    for (const auto& cards : repeated) {
        const int row = hand::rowOf7(cards.data());
        EXPECT_GE(row, hand::NoWin);
        EXPECT_LE(row, hand::AcePair);
    }
}

// The path without vector instructions gives the row of the vector one for every input, the
// codes that are no card and repeated codes included.
TEST(HandEval, ThePlainSevenCardPathGivesTheSameRows)
{
    const hand::detail::Tables& t = hand::detail::tables();
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> anyCode(0, 255), cardCode(1, 54);
    std::array<uint8_t, 7> cards{};
    for (int i = 0; i < 200000; ++i) {
        // Mostly hands of the deck, one in eight with any codes.
        for (uint8_t& c : cards)
            c = static_cast<uint8_t>(i % 8 == 0 ? anyCode(rng) : cardCode(rng));
        ASSERT_EQ(hand::detail::rowOf7Plain(cards.data(), t), hand::rowOf7(cards.data()))
            << int(cards[0]) << ' ' << int(cards[1]) << ' ' << int(cards[2]) << ' ' << int(cards[3]) << ' '
            << int(cards[4]) << ' ' << int(cards[5]) << ' ' << int(cards[6]);
    }
}

int samples(int fallback)
{
    const char* env = std::getenv("KELVIRA_HAND_SAMPLES");
    // Text that is not a number makes atoi return 0, which max raises to one hand, so a test run
    // is never empty.
    return env ? std::max(1, std::atoi(env)) : fallback;
}

// Hands where the jokers, the wheel or a flush in reach decide the row.
TEST(HandEval, JokersWheelsAndFlushesGiveTheRowsTheyDidBefore)
{
    const struct
    {
        const char* cards;
        int row;
    } rows[] = {
        {"As 2h 3d 4c BJ 9s Jd", 7}, // the joker ends a wheel
        {"Ac BJ RJ 7s 9c 2d 4h", 7}, // two jokers: a wheel beats three aces
        {"Ac 2d 3h 4s 5c 9c Kc", 7}, // a wheel, four clubs
        {"2s 3s 4s BJ RJ 9h Kd", 3}, // a straight flush at the bottom with two jokers
        {"Ac 2c 3c 4c 5c 6c 7d", 3}, // six-high straight flush over the wheel
        {"As Ks Qs BJ RJ 2d 7c", 1}, // royal with both jokers
        {"Ts Js Qs BJ RJ 2h 2d", 1}, // royal over four deuces
        {"Th Jh Qh Kh BJ 2c 3d", 1}, // the joker is the ace
        {"9h Th Jh Qh BJ Ac Ad", 3}, // one joker cannot be both king and ace of hearts
        {"Qs Js BJ RJ 9s 2h 2d", 3}, // a straight flush beats four deuces
        {"Ad Kd Qd Jd Td 9d BJ", 1},
        {"7s 7h 7d 7c BJ 2s 3h", 2},
        {"7s 7h 7d BJ RJ 2s 3h", 2},
        {"As Ah Ad Ac BJ RJ 2s", 2}, // five aces, not a royal: three spades and two jokers is four
        {"As Ks BJ RJ 2d 7c 9h", 8}, // four spades only
        {"5h 6h 7h 9h BJ Kc Kd", 3}, // the joker fills the straight flush, not the kings
        {"2h 5h 9h Jh BJ 3c 4d", 6}, // a flush beats the straight the joker could make
        {"Tc Td 4h 4s BJ 2d 8h", 5}, // two pair and a joker
        {"9c 9d 4h 4s 3c 3d BJ", 5},
        {"Tc Td 4h 4s 3c 3d Ah", 9},
        {"9c 9d 8h 8s 3c 3d Ah", 0}, // three pairs below tens
        {"Ac Ad 8h 8s 3c 4d Kh", 9}, // the higher pair decides
        {"Kc 3d BJ 7s 9c 2d Jh", 0},
        // The flush suit in each place of the sums, beside suits with no card or low ranks that a
        // carry out of the flush suit runs through.
        {"As Ks 9s 5s Js 2h 3h", 6},
        {"2h 5h 9h Jh Kh 3d 4d", 6},
        {"2d 5d 9d Jd Kd 3c 4c", 6},
        {"2c 5c 9c Jc Kc 3s 4s", 6},
        {"Ah Kh 9h 7h 5h 3h 2h", 6}, // seven of the suit
        {"9s Ts Js Qs Ks As 2s", 1},
        {"2s 5s 9s BJ RJ 3h 7h", 6}, // with the jokers, five spades beside four hearts
        {"2d 3d BJ RJ 5c 6c 7c", 3}, // and five clubs beside four diamonds
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.cards);
        const auto cards = cardtext::cards<7>(r.cards);
        EXPECT_EQ(hand::rowOf7(cards.data()), handbefore::rowOf(cards.data(), 7));
        EXPECT_EQ(hand::rowOf7(cards.data()), r.row);
        EXPECT_EQ(hand::rowOf(cards.data(), 7), r.row);
    }
}

// A large sample of seven-card hands, and every hand of five, against the evaluator replaced.
TEST(HandEval, RowsAreTheOnesTheEvaluatorBeforeGave)
{
    std::mt19937 rng(33);
    std::vector<uint8_t> deck;
    for (int c = 1; c <= 54; ++c)
        deck.push_back(static_cast<uint8_t>(c));
    int changed = 0;
    for (int i = 0; i < samples(12000) * 100 && changed < 10; ++i) {
        // A partial shuffle: the first seven of the deck are a random hand.
        for (size_t k = 0; k < 7; ++k)
            std::swap(deck[k], deck[std::uniform_int_distribution<size_t>(k, deck.size() - 1)(rng)]);
        for (const int n : {7, 6}) {
            const int before = handbefore::rowOf(deck.data(), n);
            const int now = n == 7 ? hand::rowOf7(deck.data()) : hand::rowOf(deck.data(), n);
            if (now != before) {
                ++changed;
                ADD_FAILURE() << n << " cards from " << int(deck[0]) << ' ' << int(deck[1]) << ' '
                              << int(deck[2]) << ' ' << int(deck[3]) << ' ' << int(deck[4]) << ' '
                              << int(deck[5]) << ' ' << int(deck[6]) << ": row " << now << ", before "
                              << before;
            }
        }
    }
    std::array<uint8_t, 5> h{1, 2, 3, 4, 5};
    for (;;) {
        if (hand::rowOf(h.data(), 5) != handbefore::rowOf(h.data(), 5) && ++changed <= 10)
            ADD_FAILURE() << "five cards " << int(h[0]) << ' ' << int(h[1]) << ' ' << int(h[2]) << ' '
                          << int(h[3]) << ' ' << int(h[4]);
        size_t i = 5;
        while (i > 0 && h[i - 1] == 54 - (5 - i))
            --i;
        if (i == 0)
            break;
        ++h[i - 1];
        for (size_t k = i; k < 5; ++k)
            h[k] = static_cast<uint8_t>(h[k - 1] + 1);
    }
    EXPECT_EQ(changed, 0);
}

TEST(HandEval, AgreesWithTheReferenceOnRandomHands)
{
    const int n = samples(12000);
    // Hands with jokers are sampled less because the reference slows down sharply: one joker costs
    // 786 calls of naturalRow a hand, two cost 27561. The default gives 12000, 4000 and 240 hands.
    EXPECT_EQ(handsampling::disagreements(n, 0, 1), 0);
    EXPECT_EQ(handsampling::disagreements(std::max(1, n / 3), 1, 2), 0);
    EXPECT_EQ(handsampling::disagreements(std::max(1, n / 50), 2, 3), 0);
}

} // namespace
