// The long evaluator checks, outside the default test run (ctest -C long): every one of the
// 177,100,560 seven-card hands of the 54 cards, each against the evaluator it replaced and all
// of them against the row totals; every six-card hand against the evaluator it replaced; and a
// million random hands with jokers against the brute-force reference.
#include "HandEvalBefore.h"
#include "HandSampling.h"
#include "hand/HandEval.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace {

// Calls f on every hand of k cards from codes 1..54 in increasing order.
template <size_t K, typename F> void everyHand(F&& f)
{
    std::array<uint8_t, K> h{};
    for (size_t i = 0; i < K; ++i)
        h[i] = static_cast<uint8_t>(i + 1);
    for (;;) {
        f(h);
        size_t i = K;
        while (i > 0 && h[i - 1] == card::DeckSize - (K - i))
            --i;
        if (i == 0)
            return;
        ++h[i - 1];
        for (size_t k = i; k < K; ++k)
            h[k] = static_cast<uint8_t>(h[k - 1] + 1);
    }
}

TEST(HandEvalLong, EverySevenCardHandGivesTheRowTotals)
{
    std::array<uint64_t, 11> byRow{};
    std::array<uint64_t, 11> natural{}; // the hands without a joker
    uint64_t changed = 0;
    everyHand<7>([&](const std::array<uint8_t, 7>& h) {
        const hand::Row row = hand::rowOf7(h.data());
        ++byRow[row];
        if (h[6] <= 52)
            ++natural[row];
        if (row != handbefore::rowOf(h.data(), 7) && ++changed <= 10)
            ADD_FAILURE() << "row changed: " << int(h[0]) << ' ' << int(h[1]) << ' ' << int(h[2]) << ' '
                          << int(h[3]) << ' ' << int(h[4]) << ' ' << int(h[5]) << ' ' << int(h[6]);
    });
    EXPECT_EQ(changed, 0u);
    // Rows 0 to 10 over all hands; as fractions of the 177,100,560 they are the fair-deal
    // frequencies 0.51471, 0.00052, 0.00050, 0.00310, 0.01770, 0.04811, 0.04742, 0.09437,
    // 0.11415, 0.11631, 0.04312.
    const std::array<uint64_t, 11> totals{91155372, 92124,    88248,    548196,   3134544, 8521104,
                                          8397324,  16712660, 20216380, 20598408, 7636200};
    EXPECT_EQ(byRow, totals);
    // Without jokers the rows are the published poker classes: straight flushes 41,584 (4,324 of
    // them royal), quads 224,848, full houses 3,473,184, flushes 4,047,644, straights 6,180,020,
    // three of a kind 6,461,620; of the 133,784,560 hands.
    EXPECT_EQ(natural[hand::RoyalFlush], 4324u);
    EXPECT_EQ(natural[hand::RoyalFlush] + natural[hand::StraightFlush], 41584u);
    EXPECT_EQ(natural[hand::FiveKind], 0u);
    EXPECT_EQ(natural[hand::FourKind], 224848u);
    EXPECT_EQ(natural[hand::FullHouse], 3473184u);
    EXPECT_EQ(natural[hand::Flush], 4047644u);
    EXPECT_EQ(natural[hand::Straight], 6180020u);
    EXPECT_EQ(natural[hand::ThreeKind], 6461620u);
    uint64_t all = 0;
    for (const uint64_t n : natural)
        all += n;
    EXPECT_EQ(all, 133784560u);
    for (int row = 0; row <= 10; ++row)
        std::printf("row %2d: %llu\n", row, static_cast<unsigned long long>(byRow[static_cast<size_t>(row)]));
}

TEST(HandEvalLong, EverySixCardHandKeepsItsRow)
{
    uint64_t changed = 0;
    everyHand<6>([&](const std::array<uint8_t, 6>& h) {
        if (hand::rowOf(h.data(), 6) != handbefore::rowOf(h.data(), 6) && ++changed <= 10)
            ADD_FAILURE() << "row changed: " << int(h[0]) << ' ' << int(h[1]) << ' ' << int(h[2]) << ' '
                          << int(h[3]) << ' ' << int(h[4]) << ' ' << int(h[5]);
    });
    EXPECT_EQ(changed, 0u);
}

TEST(HandEvalLong, AMillionRandomHandsAgreeWithTheReference)
{
    EXPECT_EQ(handsampling::disagreements(1000000, 0, 11), 0);
    EXPECT_EQ(handsampling::disagreements(200000, 1, 12), 0);
    EXPECT_EQ(handsampling::disagreements(20000, 2, 13), 0);
}

} // namespace
