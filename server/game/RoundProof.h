#pragma once
// What anyone needs to recompute a finished round, and the round recomputed from it. A round
// is published as one line of text (the format kelvira-verify reads):
//
//   round TABLE ID ROOM CHAIN INDEX BEFORE SEED RANK FIGURES RTP CARDS
//
// BEFORE is the hash the seed must hash to (the seed before it in the chain, or the anchor for
// the first), published before the round; FIGURES the four jackpot figures when it opened
// ("royal|5K|SF|4K"); CARDS the seven dealt, positions 0 to 6 ("c|c|...", codes 1 to 54).

#include "game/Seed.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {
class Db;
struct Round;
} // namespace store

namespace game {

struct PublishedRound
{
    int64_t tableNo = 0;
    int64_t roundId = 0;
    int room = 0;
    int64_t chainId = 0;
    int chainIndex = 0;
    Seed before{};
    Seed seed{};
    int fullHouseRank = 1;
    std::array<int, 4> figures{};
    int rtpPercent = 0;
    std::array<uint8_t, 7> cards{}; // as dealt
    // Double-up rows dealt in the round, and the last one's hidden card and row as dealt (not
    // in the published line).
    int gambles = 0;
    uint8_t lastGambleHidden = 0;
    std::array<uint8_t, 6> lastGambleRow{};
};

struct Recomputed
{
    bool seedHashes = false;        // SHA-256(seed) is the hash published before the round
    std::array<uint8_t, 7> cards{}; // from the seed and the published inputs
    bool cardsAgree = false;        // and they are the cards dealt
    bool gambleAgrees = true;       // the last double-up row recomputed is the one dealt
    bool ok() const { return seedHashes && cardsAgree && gambleAgrees; }
};

// Recomputes from the published values alone.
Recomputed recompute(const PublishedRound& r);

std::string publishedLine(const PublishedRound& r);
std::optional<PublishedRound> parsePublishedLine(std::string_view line);

// A finished seeded round as published; nothing for a round without a seed or unfinished.
std::optional<PublishedRound> publishedRound(store::Db& db, int64_t roundId);
// The latest finished rounds of a table, newest first, at most limit.
std::vector<PublishedRound> latestPublished(store::Db& db, int64_t tableNo, int limit);

} // namespace game
