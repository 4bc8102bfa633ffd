#pragma once
// A round's seed and everything drawn from it. A table's seeds form a hash chain: each seed is
// the SHA-256 of the next, so publishing the chain's end (its anchor) commits to every seed
// before any is used, and a revealed seed is checked by hashing it once onto the one before.
// Numbers are drawn from a seed by SHA-256 in counter mode under a label, so that the deal, the
// unseen cards and the jackpot hit each have a stream of their own.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

using Seed = std::array<uint8_t, 32>;

Seed hashOf(const Seed& seed);
// A seed from the system's random source.
Seed randomSeed();
std::string hexOf(const Seed& seed);
std::optional<Seed> seedFromHex(std::string_view hex);

// The chain below top: element i is the seed used i-th (1-based), element 0 the anchor, and
// element `length` is top itself; each element is the hash of the next.
std::vector<Seed> chainFrom(const Seed& top, int length);

// The numbers of one seed under one label: block k is SHA-256(seed || label || k as four bytes,
// most significant first), read as eight 32-bit words, most significant byte first.
class SeedStream
{
  public:
    SeedStream(const Seed& seed, std::string_view label);

    uint32_t next32();
    uint64_t next64() { return uint64_t{next32()} << 32 | next32(); }
    // Uniform in 0 .. bound - 1: words at or past the largest multiple of bound are passed over.
    uint32_t uniform(uint32_t bound);
    uint64_t uniform64(uint64_t bound);

  private:
    void refill();

    Seed seed_;
    std::string label_;
    uint32_t counter_ = 0;
    std::array<uint32_t, 8> words_{};
    size_t used_ = 8;
};

} // namespace game
