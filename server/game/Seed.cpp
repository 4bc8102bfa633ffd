/*
 * Makes, hashes and converts seeds, and draws repeatable numbers from them. A SeedStream hashes
 * one block at a time and hands out its words in order, so a result depends on the seed, the label
 * and every draw made before it. Adding, dropping or reordering draws therefore changes all later
 * results from that stream.
 */
#include "game/Seed.h"

#include <sodium.h>

#include <stdexcept>

namespace game {

Seed hashOf(const Seed& seed)
{
    Seed out{};
    crypto_hash_sha256(out.data(), seed.data(), seed.size());
    return out;
}

Seed randomSeed()
{
    // libsodium must be started before its random source is used; starting it again is harmless,
    // so each call may do it.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
    Seed s{};
    randombytes_buf(s.data(), s.size());
    return s;
}

std::string hexOf(const Seed& seed)
{
    // sodium_bin2hex also writes a closing zero byte, so the buffer has room for 65 characters and
    // the last is then removed.
    std::string out(seed.size() * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), seed.data(), seed.size());
    out.pop_back();
    return out;
}

std::optional<Seed> seedFromHex(std::string_view hex)
{
    Seed s{};
    size_t length = 0;
    const char* end = nullptr;
    // Because end is passed, sodium_hex2bin reports success even when it stops early at a bad
    // character. The checks on length and end are what reject such text.
    if (hex.size() != s.size() * 2 ||
        sodium_hex2bin(s.data(), s.size(), hex.data(), hex.size(), nullptr, &length, &end) != 0 ||
        length != s.size() || end != hex.data() + hex.size())
        return std::nullopt;
    return s;
}

std::vector<Seed> chainFrom(const Seed& top, int length)
{
    std::vector<Seed> chain(static_cast<size_t>(std::max(length, 0)) + 1);
    chain.back() = top;
    // Runs from the top down, since each element needs the one after it. A length of 3 gives four
    // elements: top at 3, then its hashes at 2, 1 and 0. A length of 0 gives top alone.
    for (size_t i = chain.size() - 1; i > 0; --i)
        chain[i - 1] = hashOf(chain[i]);
    return chain;
}

SeedStream::SeedStream(const Seed& seed, std::string_view label) : seed_(seed), label_(label) {}

void SeedStream::refill()
{
    crypto_hash_sha256_state st;
    crypto_hash_sha256_init(&st);
    crypto_hash_sha256_update(&st, seed_.data(), seed_.size());
    crypto_hash_sha256_update(&st, reinterpret_cast<const unsigned char*>(label_.data()), label_.size());
    const unsigned char counter[4] = {
        static_cast<unsigned char>(counter_ >> 24), static_cast<unsigned char>(counter_ >> 16),
        static_cast<unsigned char>(counter_ >> 8), static_cast<unsigned char>(counter_)};
    crypto_hash_sha256_update(&st, counter, sizeof counter);
    unsigned char block[32];
    crypto_hash_sha256_final(&st, block);
    ++counter_;
    for (size_t w = 0; w < words_.size(); ++w)
        words_[w] = uint32_t{block[4 * w]} << 24 | uint32_t{block[4 * w + 1]} << 16 |
                    uint32_t{block[4 * w + 2]} << 8 | block[4 * w + 3];
    used_ = 0;
}

uint32_t SeedStream::next32()
{
    // used_ starts at 8, so the first draw fills the first block, with counter 0.
    if (used_ == words_.size())
        refill();
    return words_[used_++];
}

uint32_t SeedStream::uniform(uint32_t bound)
{
    // A bound of 0 or 1 uses up no word, so the stream does not move.
    if (bound <= 1)
        return 0;
    // For a bound of 54 the limit is 4294967274, so the top 22 words are drawn again; keeping them
    // would favour the low results.
    const uint64_t limit = (uint64_t{1} << 32) / bound * bound;
    for (;;) {
        const uint32_t w = next32();
        if (w < limit)
            return w % bound;
    }
}

uint64_t SeedStream::uniform64(uint64_t bound)
{
    if (bound <= 1)
        return 0;
    // The largest multiple of bound that fits in 64 bits, less one: 2^64 - (2^64 mod bound) - 1.
    const uint64_t rest = (~uint64_t{0} - bound + 1) % bound;
    // For a bound of 10, rest is 6 and last is 2^64 - 7, which leaves 2^64 - 6 accepted values, a
    // multiple of 10.
    const uint64_t last = ~uint64_t{0} - rest;
    for (;;) {
        const uint64_t w = next64();
        if (w <= last)
            return w % bound;
    }
}

} // namespace game
