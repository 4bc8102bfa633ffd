// The long evaluator checks, outside the default test run (ctest -C long):
// every one of the 133,784,560 seven-card hands without jokers against the published class
// counts, and a million random hands with jokers against the brute-force reference.
#include "HandSampling.h"
#include "hand/HandEval.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace {

TEST(HandEvalLong, EverySevenCardHandMatchesThePublishedClassCounts)
{
    std::array<uint64_t, 10> byClass{};
    std::array<uint64_t, 11> byRow{};
    std::array<uint8_t, 7> h{};
    for (int a = 1; a <= 46; ++a) {
        h[0] = static_cast<uint8_t>(a);
        for (int b = a + 1; b <= 47; ++b) {
            h[1] = static_cast<uint8_t>(b);
            for (int c = b + 1; c <= 48; ++c) {
                h[2] = static_cast<uint8_t>(c);
                for (int d = c + 1; d <= 49; ++d) {
                    h[3] = static_cast<uint8_t>(d);
                    for (int e = d + 1; e <= 50; ++e) {
                        h[4] = static_cast<uint8_t>(e);
                        for (int f = e + 1; f <= 51; ++f) {
                            h[5] = static_cast<uint8_t>(f);
                            for (int g = f + 1; g <= 52; ++g) {
                                h[6] = static_cast<uint8_t>(g);
                                ++byClass[static_cast<size_t>(hand::categoryOf(h.data(), 7))];
                                ++byRow[hand::rowOf7(h.data())];
                            }
                        }
                    }
                }
            }
        }
    }
    using C = hand::Category;
    auto count = [&](C c) { return byClass[static_cast<size_t>(c)]; };
    EXPECT_EQ(count(C::StraightFlush), 41584u);
    EXPECT_EQ(count(C::Quads), 224848u);
    EXPECT_EQ(count(C::FullHouse), 3473184u);
    EXPECT_EQ(count(C::Flush), 4047644u);
    EXPECT_EQ(count(C::Straight), 6180020u);
    EXPECT_EQ(count(C::Trips), 6461620u);
    EXPECT_EQ(count(C::TwoPair), 31433400u);
    EXPECT_EQ(count(C::OnePair), 58627800u);
    EXPECT_EQ(count(C::HighCard), 23294460u);
    EXPECT_EQ(count(C::FiveKind), 0u);
    // Rows without jokers: the royal flushes are the straight flushes topped by an ace.
    EXPECT_EQ(byRow[hand::RoyalFlush], 4324u);
    EXPECT_EQ(byRow[hand::RoyalFlush] + byRow[hand::StraightFlush], 41584u);
    for (int row = 0; row <= 10; ++row)
        std::printf("row %2d: %llu\n", row, static_cast<unsigned long long>(byRow[static_cast<size_t>(row)]));
}

TEST(HandEvalLong, AMillionRandomHandsAgreeWithTheReference)
{
    EXPECT_EQ(handsampling::disagreements(1000000, 0, 11), 0);
    EXPECT_EQ(handsampling::disagreements(200000, 1, 12), 0);
    EXPECT_EQ(handsampling::disagreements(20000, 2, 13), 0);
}

} // namespace
