#pragma once
// Where cards and chance come from. The server shuffles with libsodium's random source; tests
// put a scripted dealer in its place.

#include <array>
#include <cstdint>

namespace game {

using Deck = std::array<uint8_t, 54>;

class Dealer
{
  public:
    virtual ~Dealer() = default;
    // A freshly shuffled deck of the 52 cards and the two jokers.
    virtual Deck shuffled() = 0;
    // A uniform number 0 .. bound - 1 (bound at least 1).
    virtual uint32_t uniform(uint32_t bound) = 0;
    // True for a dealer whose dealt cards stand as dealt: the round keeps positions 1, 3 and 6
    // from the deck instead of choosing them at the result (scripted test deals).
    virtual bool keepsDealtCards() const { return false; }
};

// Fisher-Yates over randombytes_uniform.
class SodiumDealer : public Dealer
{
  public:
    SodiumDealer();
    Deck shuffled() override;
    uint32_t uniform(uint32_t bound) override;
};

// Switches libsodium to its user-space ChaCha20 generator, keyed from the kernel once: the
// same strength without a system call for every number drawn. Call before anything else
// uses libsodium.
void preferUserSpaceRandom();

// The ordered deck 1..54.
Deck orderedDeck();

} // namespace game
