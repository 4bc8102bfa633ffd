/*
 * Shuffles the ordered deck with libsodium's random numbers, after an optional choice of generator
 * that must precede the dealer's construction.
 */
#include "game/Dealer.h"

#include <sodium.h>

#include <numeric>
#include <stdexcept>
#include <utility>

namespace game {

Deck orderedDeck()
{
    Deck d{};
    std::iota(d.begin(), d.end(), uint8_t{1});
    return d;
}

void preferUserSpaceRandom()
{
    randombytes_set_implementation(&randombytes_internal_implementation);
}

SodiumDealer::SodiumDealer()
{
    // A second dealer is fine: sodium_init returns 1 when already initialised.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
}

Deck SodiumDealer::shuffled()
{
    Deck d = orderedDeck();
    // The bound i + 1 lets a card stay put; without that, orders would not be equally likely.
    for (uint32_t i = static_cast<uint32_t>(d.size()) - 1; i > 0; --i)
        std::swap(d[i], d[randombytes_uniform(i + 1)]);
    return d;
}

uint32_t SodiumDealer::uniform(uint32_t bound)
{
    // Bounds 0 and 1 give 0 without a draw.
    return bound <= 1 ? 0 : randombytes_uniform(bound);
}

} // namespace game
