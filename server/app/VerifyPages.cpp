/*
 * Answers the public verification pages: verifyPage picks a builder by path, the builder reads
 * stored chains and rounds, and a complete HTTP response comes back as one string. The pages lead
 * from the anchors on the front page to a table, then to a round, whose cards are computed again
 * from its seed and set beside the stored ones. Two plain text answers give rounds and seeds in
 * lines for a program to check. Text from the database is escaped where it enters the HTML. A
 * request that matches no path, or lacks its number, ends in a 404.
 */
#include "app/VerifyPages.h"

#include "app/GetServer.h"
#include "console/Html.h"
#include "game/RoundProof.h"
#include "game/SeedChains.h"
#include "game/SeededDeal.h"
#include "proto/Cards.h"
#include "store/Rounds.h"
#include "store/SeedChains.h"

#include <QUrlQuery>

#include <optional>

namespace app {

namespace {

constexpr int MaxLines = 5000;

// The whole number a query gives name; nothing when absent or not one.
std::optional<int64_t> queryNumber(std::string_view query, const char* name)
{
    // Zero passes, while a negative number, text or an absent item gives nothing: id=42 yields 42,
    // id=-1 and id=4x yield nothing.
    bool ok = false;
    const qlonglong v = QUrlQuery(QString::fromUtf8(query.data(), static_cast<qsizetype>(query.size())))
                            .queryItemValue(QString::fromLatin1(name))
                            .toLongLong(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

// The title is escaped here but body goes in unchanged, so callers must escape the text they put
// into it. The policy header blocks scripts and outside content; it lets in the inline style block
// and the front page's form, so a page that needs more has to change it as well.
std::string html(const QString& title, const QString& body)
{
    const QString page =
        "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + console::esc(title) +
        "</title><style>body{font-family:sans-serif;margin:2em;max-width:70em}"
        "td,th{padding:2px 8px;text-align:left}code{word-break:break-all}</style></head><body><h1>" +
        console::esc(title) + "</h1>" + body + "</body></html>";
    return httpResponse("200 OK", "text/html; charset=utf-8", page.toStdString(),
                        "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'; "
                        "form-action 'self'\r\nX-Content-Type-Options: nosniff\r\n");
}

QString cardName(int code)
{
    // Jokers are sorted out first, as rankOf and suitOf are used for natural cards alone. Rank 1
    // is the ace, so ranks starts with an unused empty entry: rank 1 gives A, 11 gives J, 13 gives
    // K.
    if (!card::isNatural(code))
        return code == card::BlackJoker ? "black joker" : code == card::RedJoker ? "red joker" : "?";
    static const char* ranks[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    static const char* suits[] = {"\u2660", "\u2665", "\u2666", "\u2663"};
    return QString::fromUtf8(ranks[card::rankOf(code)]) + QString::fromUtf8(suits[card::suitOf(code)]);
}

QString cardsText(const std::array<uint8_t, 7>& cards)
{
    QStringList names;
    for (uint8_t c : cards)
        names << cardName(c);
    return names.join(' ');
}

// The double-up rows of a round recomputed from its seed: the hidden card, then the row.
template <typename Line> QString gambleLines(const game::PublishedRound& r, const Line& line)
{
    QString out;
    // k counts from 0 for gambleFrom and from 1 in the label, so two gambles give Double-up 1 and
    // Double-up 2. The hidden card takes place 0 of shown, which leaves six places for the row.
    for (int k = 0; k < r.gambles; ++k) {
        const game::GambleCards g = game::gambleFrom(r.seed, k, r.rtpPercent);
        std::array<uint8_t, 7> shown{};
        shown[0] = g.hidden;
        std::copy(g.row.begin(), g.row.end(), shown.begin() + 1);
        out += line(QString("Double-up %1: hidden card, then the row").arg(k + 1), cardsText(shown));
    }
    return out;
}

QString cell(const QString& text)
{
    return "<td>" + console::esc(text) + "</td>";
}

QString roundLink(const game::PublishedRound& r)
{
    return QString("<a href=\"/round?id=%1\">%1</a>").arg(r.roundId);
}

std::string front(store::Db& db)
{
    QString rows;
    // nextIndex is the next seed to use and counts from 1, so one less is the number used:
    // nextIndex 43 in a chain of 1000 shows 42 of 1000.
    for (const store::SeedChain& c : store::openChains(db))
        rows += "<tr>" + QString("<td><a href=\"/table?no=%1\">%1</a></td>").arg(c.tableNo) +
                cell(QString::number(c.id)) + "<td><code>" + console::esc(c.anchor) + "</code></td>" +
                cell(console::when(c.madeAt)) + cell(QString("%1 of %2").arg(c.nextIndex - 1).arg(c.length)) +
                "</tr>";
    const QString body =
        "<p>Every round's seven cards follow from a seed by a published procedure. Each table's seeds "
        "form a hash chain: a seed's SHA-256 is the seed used before it, and the first seed's hash is the "
        "chain's anchor, published here before the chain's first round. After a round, its seed is "
        "shown: hash it once and you get the hash published before the round; recompute the cards from "
        "it with <code>kelvira-verify</code> or on the round's page.</p>"
        "<form action=\"/round\" method=\"get\"><label>Round number <input name=\"id\" "
        "inputmode=\"numeric\"></label> "
        "<button>Verify</button></form>"
        "<h2>Published anchors</h2><table><tr><th>Table</th><th>Chain</th><th>Anchor</th><th>Published "
        "(UTC)</th><th>Seeds used</th></tr>" +
        rows + "</table>";
    return html("Kelvira: verify a round", body);
}

std::string tablePage(store::Db& db, int64_t tableNo)
{
    QString chains;
    // The count is capped at the length: with nextIndex 1005 and length 1000 it shows 1000 of
    // 1000, not 1004.
    for (const store::SeedChain& c : store::chainsOf(db, tableNo, 10))
        chains += "<tr>" + cell(QString::number(c.id)) + "<td><code>" + console::esc(c.anchor) +
                  "</code></td>" + cell(console::when(c.madeAt)) +
                  cell(QString("%1 of %2").arg(std::min(c.nextIndex - 1, c.length)).arg(c.length)) +
                  QString("<td><a href=\"/chain.txt?id=%1\">seeds</a></td>").arg(c.id) + "</tr>";
    QString rounds;
    for (const game::PublishedRound& r : game::latestPublished(db, tableNo, 50))
        rounds += "<tr><td>" + roundLink(r) + "</td>" + cell(QString::number(r.chainId)) +
                  cell(QString::number(r.chainIndex)) + cell(cardsText(r.cards)) + "</tr>";
    const QString body =
        QString(
            "<p><a href=\"/\">All tables</a> &middot; <a href=\"/rounds.txt?table=%1&amp;limit=1000\">the "
            "last 1,000 rounds as text for kelvira-verify</a></p>")
            .arg(tableNo) +
        "<h2>Chains</h2><table><tr><th>Chain</th><th>Anchor</th><th>Published (UTC)</th><th>Seeds "
        "used</th><th></th></tr>" +
        chains +
        "</table><h2>Latest rounds</h2><table><tr><th>Round</th><th>Chain</th><th>Seed</th><th>Cards "
        "(positions 0 to 6)</th></tr>" +
        rounds + "</table>";
    return html(QString("Table %1").arg(tableNo), body);
}

std::string roundPage(store::Db& db, int64_t id)
{
    // The page prints the seed, so it depends on publishedRound to return nothing for a round
    // still in play.
    const std::optional<game::PublishedRound> r = game::publishedRound(db, id);
    if (!r)
        return plainResponse("404 Not Found", "no finished round with that number was dealt from a seed\n");
    const game::Recomputed again = game::recompute(*r);
    const auto line = [](const QString& name, const QString& value) {
        return "<tr><th>" + console::esc(name) + "</th><td><code>" + console::esc(value) +
               "</code></td></tr>";
    };
    const QString figures = QString("%1 | %2 | %3 | %4")
                                .arg(r->figures[0])
                                .arg(r->figures[1])
                                .arg(r->figures[2])
                                .arg(r->figures[3]);
    // The verdict tests the hash before the cards: when the seed does not hash to the published
    // value, that is reported even if the cards differ too. The two card rows stand together so
    // that a mismatch can be seen by eye.
    const QString body =
        QString("<p><a href=\"/table?no=%1\">Table %1</a></p>").arg(r->tableNo) + "<table>" +
        line("Room", QString::number(r->room)) + line("Chain", QString::number(r->chainId)) +
        line("Place in the chain", QString::number(r->chainIndex)) +
        line("Hash published before the round", QString::fromStdString(game::hexOf(r->before))) +
        line("Seed", QString::fromStdString(game::hexOf(r->seed))) +
        line("SHA-256 of the seed", QString::fromStdString(game::hexOf(game::hashOf(r->seed)))) +
        line("Full-house rank chosen", QString::number(r->fullHouseRank)) +
        line("Jackpot figures at the start", figures) +
        line("Return to player (%)", QString::number(r->rtpPercent)) +
        line("Cards dealt", cardsText(r->cards)) + line("Cards recomputed", cardsText(again.cards)) +
        gambleLines(*r, line) +
        line("Verdict", again.ok() ? "the seed hashes to the published hash and gives the cards dealt"
                        : !again.seedHashes ? "MISMATCH: the seed does not hash to the published hash"
                                            : "MISMATCH: the seed does not give the cards dealt") +
        "</table><p>For <code>kelvira-verify round</code>:</p><pre>" +
        console::esc(QString::fromStdString(game::publishedLine(*r))) + "</pre>";
    return html(QString("Round %1").arg(id), body);
}

std::string roundsText(store::Db& db, int64_t tableNo, int limit)
{
    // One line per round in the form of publishedLine, the same that the round page shows for
    // kelvira-verify.
    std::string out;
    for (const game::PublishedRound& r : game::latestPublished(db, tableNo, limit))
        out += game::publishedLine(r) + "\n";
    return plainResponse("200 OK", out);
}

std::string chainText(store::Db& db, int64_t chainId)
{
    const std::optional<store::SeedChain> c = store::chainById(db, chainId);
    if (!c)
        return plainResponse("404 Not Found", "no such chain\n");
    // The head line holds the chain's number, table, anchor and length; each seed line then holds
    // an index and a seed.
    std::string out = "chain " + std::to_string(c->id) + " " + std::to_string(c->tableNo) + " " + c->anchor +
                      " " + std::to_string(c->length) + "\n";
    std::vector<store::Round> rounds = store::seededRoundsOfChain(db, c->id, c->length);
    // Walks from the back, which reverses the order in which the store returns the rounds.
    for (auto it = rounds.rbegin(); it != rounds.rend(); ++it)
        out += "seed " + std::to_string(it->chainIndex) + " " + it->seed + "\n";
    return plainResponse("200 OK", out);
}

} // namespace

// The number is tested inside the path's branch, so a known path with a missing or bad number runs
// past the other paths to the last line and gets the 404.
std::string verifyPage(store::Db& db, std::string_view path, std::string_view query)
{
    if (path == "/")
        return front(db);
    if (path == "/table")
        if (const auto no = queryNumber(query, "no"))
            return tablePage(db, *no);
    if (path == "/round")
        if (const auto id = queryNumber(query, "id"))
            return roundPage(db, *id);
    if (path == "/rounds.txt")
        if (const auto no = queryNumber(query, "table")) {
            // The smaller value is taken in 64 bits before the cast, so a huge limit cannot wrap
            // around in int. No limit gives 1000, limit=20 gives 20 and limit=20000 gives 5000.
            const int limit =
                static_cast<int>(std::min<int64_t>(queryNumber(query, "limit").value_or(1000), MaxLines));
            return roundsText(db, *no, limit);
        }
    if (path == "/chain.txt")
        if (const auto id = queryNumber(query, "id"))
            return chainText(db, *id);
    return plainResponse("404 Not Found", "not found\n");
}

} // namespace app
