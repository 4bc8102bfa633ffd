// The seeds a chain gives are those its top seed hashes down to, whatever place is asked for and
// however the chain is kept in memory.
#include "game/SeedChains.h"
#include "game/Seed.h"
#include "store/SeedChains.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

store::SeedChain chainOf(int64_t id, const game::Seed& top, int length)
{
    store::SeedChain c;
    c.id = id;
    c.topSeed = game::hexOf(top);
    c.anchor = game::hexOf(game::chainFrom(top, length).front());
    c.length = length;
    return c;
}

TEST(SeedChains, EverySeedOfAChainIsItsTopSeedHashedDown)
{
    // Lengths on and off the places kept, the shortest, and the server's own.
    for (int length : {1, 31, 32, 33, 70, game::ChainLength}) {
        game::Seed top{};
        top[0] = static_cast<uint8_t>(length);
        top[31] = 7;
        const std::vector<game::Seed> expected = game::chainFrom(top, length);
        const store::SeedChain chain = chainOf(900000 + length, top, length);
        // Backwards and forwards: the order asked in changes nothing.
        for (int i = length; i >= 0; --i)
            EXPECT_EQ(game::seedOf(chain, i), expected[static_cast<size_t>(i)]) << length << " " << i;
        for (int i = 0; i <= length; ++i)
            EXPECT_EQ(game::seedOf(chain, i), expected[static_cast<size_t>(i)]) << length << " " << i;
        EXPECT_FALSE(game::seedOf(chain, -1));
        EXPECT_FALSE(game::seedOf(chain, length + 1));
    }
}

TEST(SeedChains, AnotherChainUnderTheSameIdGivesItsOwnSeeds)
{
    // Two databases (or a chain rolled back and its id taken again) may give one id to two chains.
    game::Seed first{};
    first[0] = 1;
    game::Seed second{};
    second[0] = 2;
    EXPECT_EQ(game::seedOf(chainOf(910000, first, 40), 5), game::chainFrom(first, 40)[5]);
    EXPECT_EQ(game::seedOf(chainOf(910000, second, 40), 5), game::chainFrom(second, 40)[5]);
    store::SeedChain unreadable = chainOf(910001, first, 40);
    unreadable.topSeed = "zz";
    EXPECT_FALSE(game::seedOf(unreadable, 1));
}

} // namespace
