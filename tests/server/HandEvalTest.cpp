// The evaluator against hands worked out by hand and against the brute-force reference.
#include "CardText.h"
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
}

int samples(int fallback)
{
    const char* env = std::getenv("KELVIRA_HAND_SAMPLES");
    // Text that is not a number makes atoi return 0, which max raises to one hand, so a test run
    // is never empty.
    return env ? std::max(1, std::atoi(env)) : fallback;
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
