/*
 * Composes the metrics text anew for each call from three sources: the counters the game keeps in
 * memory, the queues of password checks, and queries to the database. The database part goes into
 * a separate Exposition, so its failure costs only those families and the rest of the page still
 * appears. kelvira_database_up tells the reader which case it is.
 */
#include "app/MetricsPage.h"

#include "app/AppLog.h"
#include "app/Exposition.h"
#include "game/Game.h"
#include "game/PlayersOnline.h"
#include "proto/Rooms.h"
#include "store/Db.h"
#include "store/Gauges.h"

#include <QtGlobal>

namespace app {

namespace {

void requests(Exposition& out, const game::Metrics& m)
{
    out.family("kelvira_requests_total", "Requests handled, by command word.", "counter");
    // The histograms get a loop of their own below because the format wants all lines of a family
    // together. The number here is the same as the histogram's _count for that kind.
    for (const auto& [kind, h] : m.requests())
        out.sample("kelvira_requests_total", {{"kind", std::string(kind)}}, h.count());
    out.family("kelvira_request_seconds",
               "Time handling a request, by command word (in a batch, before the batch's commit).",
               "histogram");
    for (const auto& [kind, h] : m.requests())
        out.histogram("kelvira_request_seconds", {{"kind", std::string(kind)}}, h);
    out.family("kelvira_db_transaction_seconds", "Time from a game transaction's begin to its commit.",
               "histogram");
    // One series without labels, as transactions are not told apart by command.
    out.histogram("kelvira_db_transaction_seconds", {}, m.transactions());
}

void rooms(Exposition& out, const game::Metrics& m)
{
    struct Family
    {
        const char* name;
        const char* help;
        // A pointer to member, so that one loop can fill three families that differ only in the
        // field they read.
        uint64_t game::RoomTotals::*field;
    };
    static constexpr Family families[] = {
        {"kelvira_rounds_total", "Rounds begun in this process, by room.", &game::RoomTotals::rounds},
        {"kelvira_bets_total", "Coins bet in this process, by room.", &game::RoomTotals::bets},
        {"kelvira_wins_total", "Coins paid out by round results in this process, by room.",
         &game::RoomTotals::wins},
    };
    for (const Family& f : families) {
        out.family(f.name, f.help, "counter");
        // Every room from the start, so that a rate over a quiet room is zero, not missing.
        for (const rooms::Room& room : rooms::All) {
            const auto it = m.rooms().find(room.value);
            // A room missing from the map has had nothing recorded yet.
            const uint64_t value = it == m.rooms().end() ? 0 : it->second.*f.field;
            out.sample(f.name, {{"room", std::to_string(room.value)}}, value);
        }
    }
}

void stored(Exposition& out, store::Db& db, const game::Game& game)
{
    // All queries come before the first line is written. Any of them may throw, which metricsPage
    // catches.
    const int64_t online = game::playersOnline(db, game);
    const store::Pending deposits = store::depositsAwaiting(db);
    const store::Pending withdrawals = store::withdrawalsAwaiting(db);
    out.family("kelvira_players_online", "Players logged in (every process on the database).", "gauge");
    out.sample("kelvira_players_online", {}, online);
    out.family("kelvira_pending_deposits", "Deposit confirmations awaiting the operator.", "gauge");
    out.sample("kelvira_pending_deposits", {}, deposits.count);
    out.family("kelvira_pending_deposit_coins", "Coins of the deposit confirmations awaiting the operator.",
               "gauge");
    out.sample("kelvira_pending_deposit_coins", {}, deposits.coins);
    out.family("kelvira_pending_withdrawals", "Withdrawals awaiting payment by the operator.", "gauge");
    out.sample("kelvira_pending_withdrawals", {}, withdrawals.count);
    out.family("kelvira_pending_withdrawal_coins", "Coins of the withdrawals awaiting payment.", "gauge");
    out.sample("kelvira_pending_withdrawal_coins", {}, withdrawals.coins);
}

} // namespace

std::string metricsPage(store::Db& db, const game::Game& game,
                        const std::function<std::size_t()>& hashesWaiting)
{
    Exposition out;
    // Read first, into a page of their own: a failing query leaves none of its lines behind.
    Exposition fromDb;
    // Asked first, so a database that does not answer is spared the queries and gives no warning,
    // only the 0 below.
    bool answered = store::answers(db);
    try {
        if (answered)
            stored(fromDb, db, game);
    } catch (const std::exception& e) {
        answered = false;
        // Drops whatever stored had written before the exception, so that no partial set of
        // figures is shown.
        fromDb = Exposition();
        qCWarning(lcServerNet, "metrics: the database figures cannot be read: %s", e.what());
    }
    out.family("kelvira_database_up", "1 when the database answered (as /health), 0 without its figures.",
               "gauge");
    // The explicit type chooses the overload: a plain int converts equally well to double,
    // uint64_t and int64_t, and the call would be ambiguous.
    out.sample("kelvira_database_up", {}, int64_t{answered ? 1 : 0});
    // Checks can wait in two places, in the game and in the worker threads' queue, and the figure
    // is their sum. An empty function counts as zero.
    const std::size_t waiting = game.loginChecksWaiting() + (hashesWaiting ? hashesWaiting() : 0);
    out.family("kelvira_login_checks_waiting", "Password checks waiting for a worker thread.", "gauge");
    // The cast gives an exact match on platforms where size_t and uint64_t are different types.
    out.sample("kelvira_login_checks_waiting", {}, static_cast<uint64_t>(waiting));
    const game::Metrics& m = game.metrics();
    requests(out, m);
    rooms(out, m);
    // The database families come last, or are absent when it did not answer.
    return out.text() + fromDb.text();
}

} // namespace app
