// kelvira-verify: recomputes published rounds and checks a table's seed chain from the values
// the verification pages publish, without the server or its database.
#include "game/RoundProof.h"
#include "game/Seed.h"
#include "proto/Cards.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Returns 2 for the caller to use as exit code, apart from the 1 of a check that failed.
int usage()
{
    std::fprintf(stderr,
                 "usage:\n"
                 "  kelvira-verify round TABLE ID ROOM CHAIN INDEX BEFORE SEED RANK FIGURES RTP CARDS\n"
                 "  kelvira-verify rounds FILE|-   every \"round ...\" line (from /rounds.txt)\n"
                 "  kelvira-verify chain FILE|-    a chain and its revealed seeds (from /chain.txt)\n");
    return 2;
}

std::string cardsText(const std::array<uint8_t, 7>& cards)
{
    // Entry 0 is blank so that rank 1 falls on the ace and rank 13 on the king.
    static const char* ranks[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K"};
    static const char suits[] = {'s', 'h', 'd', 'c'};
    std::string out;
    for (uint8_t c : cards) {
        if (!out.empty())
            out += ' ';
        if (card::isNatural(c))
            out += std::string(ranks[card::rankOf(c)]) + suits[card::suitOf(c)];
        else
            out += c == card::BlackJoker ? "BJ" : "RJ";
    }
    return out;
}

// One round's verdict printed; true when it holds.
bool check(const game::PublishedRound& r)
{
    const game::Recomputed again = game::recompute(r);
    // The casts make the 64-bit ids match %lld on platforms where int64_t is a plain long. The
    // temporary strings behind c_str() last until printf returns.
    std::printf(
        "round %lld (table %lld, chain %lld seed %d): seed %s the published hash; recomputed %s: %s\n",
        static_cast<long long>(r.roundId), static_cast<long long>(r.tableNo),
        static_cast<long long>(r.chainId), r.chainIndex, again.seedHashes ? "hashes to" : "DOES NOT hash to",
        cardsText(again.cards).c_str(),
        again.cardsAgree ? "as dealt" : ("NOT as dealt (" + cardsText(r.cards) + ")").c_str());
    return again.ok();
}

// "-" reads standard input. A file that can't be opened gives no lines, just as an empty one does,
// and both callers then end with a nonzero code.
std::vector<std::string> linesOf(const std::string& file)
{
    std::vector<std::string> lines;
    std::ifstream in;
    std::istream* from = &std::cin;
    if (file != "-") {
        in.open(file);
        if (!in)
            return lines;
        from = &in;
    }
    for (std::string line; std::getline(*from, line);)
        lines.push_back(line);
    return lines;
}

int rounds(const std::string& file)
{
    int good = 0, bad = 0;
    for (const std::string& line : linesOf(file)) {
        // Other lines are passed over without counting either way; the trailing space keeps a word
        // such as "rounds" from matching.
        if (line.rfind("round ", 0) != 0)
            continue;
        const std::optional<game::PublishedRound> r = game::parsePublishedLine(line);
        if (!r) {
            std::printf("unreadable: %s\n", line.c_str());
            // An unreadable round counts against the result, so a damaged list can't pass on the
            // rounds that remain.
            ++bad;
            continue;
        }
        (check(*r) ? good : bad) += 1;
    }
    std::printf("%d rounds recomputed as dealt, %d not\n", good, bad);
    // Input without a single good round also fails, so an empty file is not reported as success.
    return bad || good == 0 ? 1 : 0;
}

// "chain ID TABLE ANCHOR LENGTH" then "seed INDEX HEX" lines in rising order: each seed hashes,
// as many times as the places between them, onto the one before it, the first onto the anchor.
int chain(const std::string& file)
{
    std::optional<game::Seed> anchor;
    // last and lastIndex hold the seed most recently accepted. The anchor stands in as place 0, so
    // the first seed needs no special case.
    game::Seed last{};
    int lastIndex = 0, seeds = 0, length = 0;
    bool held = true;
    for (const std::string& line : linesOf(file)) {
        std::istringstream words(line);
        std::string kind, a, b;
        words >> kind;
        if (kind == "chain") {
            std::string id, table;
            words >> id >> table >> a >> length;
            anchor = game::seedFromHex(a);
            if (!anchor) {
                std::printf("unreadable anchor: %s\n", line.c_str());
                return 1;
            }
            last = *anchor;
            std::printf("chain %s of table %s, anchor %s, %d seeds\n", id.c_str(), table.c_str(), a.c_str(),
                        length);
        } else if (kind == "seed" && anchor) {
            // Seed lines ahead of the chain line never get here, as there is no anchor to measure
            // them against. An index that doesn't parse leaves 0, which the order test below
            // rejects.
            int index = 0;
            words >> index >> b;
            const std::optional<game::Seed> seed = game::seedFromHex(b);
            if (!seed || index <= lastIndex || index > length) {
                std::printf("unreadable or out of order: %s\n", line.c_str());
                held = false;
                // last and lastIndex stay as they were, so the next seed is measured from the last
                // accepted one.
                continue;
            }
            game::Seed down = *seed;
            // Gaps are allowed: with lastIndex 3 and index 5 the seed is hashed twice, which must
            // give seed 3.
            for (int k = index; k > lastIndex; --k)
                down = game::hashOf(down);
            if (down != last) {
                std::printf("seed %d does not hash onto seed %d\n", index, lastIndex);
                held = false;
            }
            // Moves on even after a mismatch, so the next seed is compared with this one; held
            // already remembers the failure.
            last = *seed;
            lastIndex = index;
            ++seeds;
        }
    }
    if (!anchor)
        return usage();
    std::printf("%d seeds %s\n", seeds,
                held ? "all hash down to the anchor" : "do NOT all hash down to the anchor");
    return held ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string what = argv[1];
    // Eleven values follow the program name and the word "round", which makes 13.
    if (what == "round" && argc == 13) {
        // The arguments are joined back into a published line, so both ways of giving a round go
        // through the same parser.
        std::string line = "round";
        for (int i = 2; i < argc; ++i)
            line += std::string(" ") + argv[i];
        const std::optional<game::PublishedRound> r = game::parsePublishedLine(line);
        if (!r) {
            std::fprintf(stderr, "kelvira-verify: the values do not read as a published round\n");
            return 2;
        }
        // Exit codes: 0 when the round holds, 1 when it doesn't, 2 when the values can't be read.
        return check(*r) ? 0 : 1;
    }
    if (what == "rounds" && argc == 3)
        return rounds(argv[2]);
    if (what == "chain" && argc == 3)
        return chain(argv[2]);
    return usage();
}
