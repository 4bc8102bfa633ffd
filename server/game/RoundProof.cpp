/*
 * Turns a stored round into a public record, writes that record as one line of text, reads such a
 * line back, and replays the deal to see whether the cards follow from the seed. Records come from
 * the store through fromRound or from text through parsePublishedLine, and recompute treats both
 * alike. A record from text carries no double-up rows, so that part is compared only for records
 * from the store. Input that cannot be used gives an empty result or a failed check, not an
 * exception raised here.
 */
#include "game/RoundProof.h"

#include "game/SeedChains.h"
#include "game/SeededDeal.h"
#include "proto/Rooms.h"
#include "store/Rounds.h"
#include "store/SeedChains.h"

#include <charconv>

namespace game {

namespace {

// Splits on runs of blanks, so doubled spaces give no empty words, and a carriage return at the
// end of a line is dropped. The views point into line and are good only as long as its text is.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
            ++at;
        const size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r')
            ++at;
        if (at > start)
            out.push_back(line.substr(start, at - start));
    }
    return out;
}

// The whole text must be one number within bounds: "12x", "" and a value too large for T all fail.
// On failure out keeps its old value.
template <typename T> bool number(std::string_view text, T& out, T lowest, T highest)
{
    T v{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || v < lowest || v > highest)
        return false;
    out = v;
    return true;
}

// "a|b|..." of exactly n numbers within bounds.
template <typename T, size_t N>
bool numbers(std::string_view text, std::array<T, N>& out, T lowest, T highest)
{
    size_t at = 0;
    for (size_t k = 0; k < N; ++k) {
        // The last field runs to the end of the text. For four numbers, "5|7|9" fails because no
        // third bar is found, and "5|7|9|2|1" fails because the last field, "2|1", is not a
        // number.
        const size_t bar = k + 1 < N ? text.find('|', at) : text.size();
        if (bar == std::string_view::npos || !number(text.substr(at, bar - at), out[k], lowest, highest))
            return false;
        at = bar + 1;
    }
    return at == text.size() + 1;
}

std::optional<PublishedRound> fromRound(const std::optional<store::SeedChain>& chain, const store::Round& r)
{
    const std::optional<Seed> seed = seedFromHex(r.seed);
    if (!seed || !chain || chain->id != r.chainId)
        return std::nullopt;
    // The seed at index 1 is paired with the anchor at index 0. An index of 0 asks for -1, which
    // seedOf refuses, so no record is made.
    const std::optional<Seed> before = seedOf(*chain, r.chainIndex - 1);
    if (!before)
        return std::nullopt;
    PublishedRound p;
    p.tableNo = r.tableNo;
    p.roundId = r.id;
    p.room = r.room;
    p.chainId = r.chainId;
    p.chainIndex = r.chainIndex;
    p.before = *before;
    p.seed = *seed;
    p.fullHouseRank = r.fullHouseRank;
    p.figures = r.figuresAtStart;
    p.rtpPercent = r.rtpPercent;
    p.cards = r.cards;
    p.gambles = r.gambles;
    // Without a double-up the row and hidden card stay zero, and recompute does not look at them.
    if (r.gambles > 0) {
        p.lastGambleHidden = static_cast<uint8_t>(r.gambleHidden);
        store::parseCards(r.gambleRow, p.lastGambleRow.data(), p.lastGambleRow.size());
    }
    return p;
}

} // namespace

Recomputed recompute(const PublishedRound& r)
{
    Recomputed out;
    out.seedHashes = hashOf(r.seed) == r.before;
    const rooms::Room* room = rooms::roomByValue(r.room);
    // Values outside these ranges stop the replay before any card is drawn. cardsAgree is then
    // still false, so ok() fails even when the seed hashes correctly.
    if (!room || r.fullHouseRank < 1 || r.fullHouseRank > 13 || r.rtpPercent < 1 || r.rtpPercent > 100)
        return out;
    out.cards = dealFrom(r.seed);
    DealInputs in{r.fullHouseRank, r.figures, r.rtpPercent};
    in.fullBet = fullBetOf(*room);
    // Must follow dealFrom: it keeps the cards at positions 0, 2, 4 and 5 and replaces those at 1,
    // 3 and 6, which depend on them.
    chooseUnseen(out.cards, in, r.seed);
    out.cardsAgree = out.cards == r.cards;
    if (r.gambles > 0) {
        // Double-ups are numbered from 0 in the stream labels, so after three of them the last is
        // number 2.
        const GambleCards g = gambleFrom(r.seed, r.gambles - 1, r.rtpPercent);
        out.gambleAgrees = g.hidden == r.lastGambleHidden && g.row == r.lastGambleRow;
    }
    return out;
}

std::string publishedLine(const PublishedRound& r)
{
    const std::string figures = store::figuresText(r.figures);
    const std::string cards = store::cardsText(r.cards.data(), r.cards.size());
    return "round " + std::to_string(r.tableNo) + " " + std::to_string(r.roundId) + " " +
           std::to_string(r.room) + " " + std::to_string(r.chainId) + " " + std::to_string(r.chainIndex) +
           " " + hexOf(r.before) + " " + hexOf(r.seed) + " " + std::to_string(r.fullHouseRank) + " " +
           figures + " " + std::to_string(r.rtpPercent) + " " + cards;
}

// Accepts exactly the twelve words publishedLine writes, in the same order; a change to one needs
// the same change in the other.
std::optional<PublishedRound> parsePublishedLine(std::string_view line)
{
    const std::vector<std::string_view> w = words(line);
    if (w.size() != 12 || w[0] != "round")
        return std::nullopt;
    PublishedRound r;
    const std::optional<Seed> before = seedFromHex(w[6]), seed = seedFromHex(w[7]);
    std::array<int, 7> cards{};
    if (!number<int64_t>(w[1], r.tableNo, 1, 1000000) || !number<int64_t>(w[2], r.roundId, 1, INT64_MAX) ||
        !number(w[3], r.room, 1, 1000000) || !number<int64_t>(w[4], r.chainId, 1, INT64_MAX) ||
        !number(w[5], r.chainIndex, 1, 1000000) || !before || !seed ||
        !number(w[8], r.fullHouseRank, 1, 13) || !numbers(w[9], r.figures, 0, 1000000) ||
        !number(w[10], r.rtpPercent, 1, 100) || !numbers(w[11], cards, 1, 54))
        return std::nullopt;
    r.before = *before;
    r.seed = *seed;
    // The bounds of 1 to 54 were checked above, so each card fits in a byte.
    for (size_t k = 0; k < cards.size(); ++k)
        r.cards[k] = static_cast<uint8_t>(cards[k]);
    return r;
}

std::optional<PublishedRound> publishedRound(store::Db& db, int64_t roundId)
{
    const std::optional<store::Round> r = store::seededRound(db, roundId);
    if (!r)
        return std::nullopt;
    return fromRound(store::chainById(db, r->chainId), *r);
}

std::vector<PublishedRound> latestPublished(store::Db& db, int64_t tableNo, int limit)
{
    std::vector<PublishedRound> out;
    for (const store::SeedChain& chain : store::chainsOf(db, tableNo, 4)) {
        if (static_cast<int>(out.size()) >= limit)
            break;
        for (const store::Round& r :
             store::seededRoundsOfChain(db, chain.id, limit - static_cast<int>(out.size())))
            if (std::optional<PublishedRound> p = fromRound(chain, r))
                out.push_back(*p);
    }
    return out;
}

} // namespace game
