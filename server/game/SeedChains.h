#pragma once
// Each table deals from hash chains of seeds. A chain is made from a random top seed hashed
// `length` times; its last hash, the anchor, is published when the chain is made, before any
// of its seeds is used. Rounds use the seeds from the anchor's end upwards (seed i hashes to
// seed i - 1, seed 0 being the anchor), so each seed revealed after its round is checked
// against the one before it, and all of them against the anchor. A table always has its next
// chain published before the current one runs out.

#include "game/Seed.h"

#include <cstdint>
#include <optional>

namespace store {
class Db;
struct SeedChain;
} // namespace store

namespace game {

inline constexpr int ChainLength = 1000;

struct TakenSeed
{
    int64_t chainId = 0;
    int index = 0; // 1-based place in the chain
    Seed seed{};
};

// The table's next seed, taken in the caller's transaction: a chain is made when the table has
// none, and the following one when a chain gives its first seed.
TakenSeed takeSeed(store::Db& db, int64_t tableNo, int64_t now);
// Makes a chain for every table that has none with a seed left.
void makeMissingChains(store::Db& db, int64_t now);
// Seed `index` of a chain (0 the anchor), from its top seed; nothing when out of range or
// the top seed is unreadable. Chains worked out are kept for their next rounds.
std::optional<Seed> seedOf(const store::SeedChain& chain, int index);

} // namespace game
