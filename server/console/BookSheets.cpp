/*
 * Turns the store's book figures into sheets, each a list of columns and rows of typed cells,
 * which the pages and the CSV files both use. Columns and cells are matched by position only, so a
 * new column needs its cell at the same place in every row. The day and takings sheets count
 * results from the house's side, the player sheets from the player's, with the sign turned. The
 * ledger has no sheet: its columns and the cells of one row come separately, so it can be written
 * row by row.
 */
#include "console/BookSheets.h"

#include "store/Db.h"

#include <QDateTime>

namespace console {

// The same form that bookRange parses and that HTML date inputs take, so a day written into a link
// or form can be read back. As text it also sorts in date order.
QString dayText(const QDate& day)
{
    return day.toString("yyyy-MM-dd");
}

namespace {

// Stays empty when there is no realised return, so the cell can tell that from a return of zero.
std::optional<double> ratioOf(const store::BookFigures& f)
{
    const std::optional<store::Realised> r = store::realisedReturn(f);
    return r ? std::optional(r->ratio) : std::nullopt;
}

} // namespace

// One row for each entry of tables, which is a day, room and table together, in the order the
// store gave them.
Sheet takingsSheet(const store::Takings& t)
{
    Sheet s;
    s.columns = {{"day", "Hari"},
                 {"room", "Ruang"},
                 {"table", "Meja"},
                 {"rounds", "Putaran"},
                 {"bets", "Taruhan"},
                 {"wins", "Kemenangan"},
                 {"result", "Hasil rumah"},
                 {"return", "RTP nyata"},
                 {"prizes", "Jackpot"},
                 {"bonuses", "Bonus"},
                 {"murni", "MURNI"},
                 {"guess_stakes", "Taruhan double-up"},
                 {"guesses", "Tebakan"},
                 {"gamble_won", "Tebakan menang"},
                 {"gamble_lost", "Tebakan kalah"}};
    for (const store::TakingsRow& r : t.tables) {
        const store::BookFigures& f = r.f;
        s.rows.push_back({Cell::text(dayText(r.day)), Cell::count(r.room), Cell::count(r.tableNo),
                          Cell::count(f.rounds), Cell::coins(f.bets), Cell::coins(f.wins),
                          Cell::coins(f.result()), Cell::ratio(ratioOf(f)), Cell::coins(f.prizes),
                          Cell::coins(f.bonuses), Cell::coins(f.murni), Cell::coins(f.guessStakes()),
                          Cell::count(f.guesses), Cell::coins(f.gambleWon), Cell::coins(f.gambleLost)});
    }
    return s;
}

Sheet daysSheet(const store::Takings& t)
{
    Sheet s;
    s.columns = {{"day", "Hari"},
                 {"rounds", "Putaran"},
                 {"bets", "Taruhan"},
                 {"wins", "Kemenangan"},
                 {"gamble_result", "Hasil double-up rumah"},
                 {"result", "Hasil rumah"},
                 {"return", "RTP nyata"},
                 {"return_low", "Batas bawah 99%"},
                 {"return_high", "Batas atas 99%"},
                 {"deposits", "Deposit"},
                 {"withdrawals", "Penarikan diminta"},
                 {"withdrawals_paid", "Penarikan dibayar"},
                 {"withdrawals_returned", "Penarikan ditolak"},
                 {"transfers", "Transfer"},
                 {"bonus_granted", "Bonus diberikan"},
                 {"bonus_moved", "Bonus dipindah"}};
    // The days and the total share this one function, so the two kinds of row can't drift apart.
    // The double-up result is the house's: with 300 won and 500 lost by players it is 200.
    const auto add = [&s](const QString& label, const store::BookFigures& f) {
        const std::optional<store::Realised> r = store::realisedReturn(f);
        s.rows.push_back({Cell::text(label), Cell::count(f.rounds), Cell::coins(f.bets), Cell::coins(f.wins),
                          Cell::coins(f.gambleLost - f.gambleWon), Cell::coins(f.result()),
                          Cell::ratio(r ? std::optional(r->ratio) : std::nullopt),
                          Cell::ratio(r ? r->low : std::nullopt), Cell::ratio(r ? r->high : std::nullopt),
                          Cell::coins(f.deposits), Cell::coins(f.withdrawals), Cell::coins(f.withdrawalsPaid),
                          Cell::coins(f.withdrawalsReturned), Cell::coins(f.transfersIn),
                          Cell::coins(f.bonusGranted), Cell::coins(f.bonusMoved)});
    };
    for (const auto& [day, f] : t.days)
        add(dayText(day), f);
    // The return of the total row is worked out from the summed figures and not as an average of
    // the days, so busy days weigh more. The row comes last, and is there even when no day has
    // takings.
    add("total", t.total);
    return s;
}

// playerHref may be left empty, as for the CSV file; the names then get no link. The range is used
// only for its zone, to show the last login.
Sheet playersSheet(const std::vector<store::PlayerRow>& players, const store::DayRange& range,
                   const std::function<QString(const store::PlayerRow&)>& playerHref)
{
    Sheet s;
    s.columns = {{"player", "Pemain"},
                 {"rounds", "Putaran"},
                 {"bets", "Taruhan"},
                 {"wins", "Kemenangan"},
                 {"player_gamble_result", "Hasil double-up pemain"},
                 {"player_result", "Hasil pemain"},
                 {"return", "RTP nyata"},
                 {"deposits", "Deposit"},
                 {"withdrawals", "Penarikan"},
                 {"last_login", "Login terakhir"}};
    for (const store::PlayerRow& p : players) {
        const store::BookFigures& f = p.f;
        Cell name = Cell::text(QString::fromStdString(p.name));
        if (playerHref)
            name.href = playerHref(p);
        Cell last = Cell::text(
            p.lastLogin ? QDateTime::fromSecsSinceEpoch(*p.lastLogin, range.zone).toString("yyyy-MM-dd HH:mm")
                        : QString());
        // The shown text is cut to the minute, but the key keeps the full seconds. An account that
        // never logged in has empty text and the key 0, which is lower than that of any real
        // login.
        last.sortKey = static_cast<double>(p.lastLogin.value_or(0));
        last.number = false;
        // Both results are from the player's side, the reverse of daysSheet: 300 won and 500 lost
        // at double-up gives -200. Withdrawals are net of the returned ones, so 1,000 asked for
        // and 400 returned shows 600.
        s.rows.push_back({name, Cell::count(f.rounds), Cell::coins(f.bets), Cell::coins(f.wins),
                          Cell::coins(f.gambleWon - f.gambleLost), Cell::coins(-f.result()),
                          Cell::ratio(ratioOf(f)), Cell::coins(f.deposits),
                          Cell::coins(f.withdrawals - f.withdrawalsReturned), last});
    }
    return s;
}

// Uses the signs and the net withdrawals of playersSheet, so the days can be compared with the
// player's row there. The map gives the days in date order; days without an entry get no row,
// while the chart on the same page shows them as zero.
Sheet playerDaysSheet(const std::map<QDate, store::BookFigures>& days)
{
    Sheet s;
    s.columns = {{"day", "Hari"},
                 {"rounds", "Putaran"},
                 {"bets", "Taruhan"},
                 {"wins", "Kemenangan"},
                 {"player_gamble_result", "Hasil double-up pemain"},
                 {"player_result", "Hasil pemain"},
                 {"deposits", "Deposit"},
                 {"withdrawals", "Penarikan"}};
    for (const auto& [day, f] : days)
        s.rows.push_back({Cell::text(dayText(day)), Cell::count(f.rounds), Cell::coins(f.bets),
                          Cell::coins(f.wins), Cell::coins(f.gambleWon - f.gambleLost),
                          Cell::coins(-f.result()), Cell::coins(f.deposits),
                          Cell::coins(f.withdrawals - f.withdrawalsReturned)});
    return s;
}

// Must list the same 13 fields in the same order as ledgerCells, since the ledger file writes the
// header from here and each line from there.
std::vector<Column> ledgerColumns()
{
    return {{"id", "No"},
            {"at", "Waktu"},
            {"player", "Pemain"},
            {"kind", "Jenis"},
            {"balance_change", "Saldo +/-"},
            {"credit_change", "Kredit +/-"},
            {"stake_change", "Stake +/-"},
            {"bonus_change", "Bonus +/-"},
            {"balance", "Saldo"},
            {"credit", "Kredit"},
            {"table", "Meja"},
            {"round", "Putaran"},
            {"note", "Catatan"}};
}

// The time is shown in the given zone, the one that also sets the bounds of the day range, so a
// row's date agrees with the days asked for.
std::vector<Cell> ledgerCells(const store::LedgerRow& r, const QTimeZone& zone)
{
    return {Cell::count(r.id),
            Cell::text(QDateTime::fromSecsSinceEpoch(r.at, zone).toString("yyyy-MM-dd HH:mm:ss")),
            Cell::text(QString::fromStdString(r.player)),
            Cell::text(QString::fromStdString(r.kind)),
            Cell::coins(r.dBalance),
            Cell::coins(r.dCredit),
            Cell::coins(r.dStake),
            Cell::coins(r.dBonus),
            Cell::coins(r.balance),
            Cell::coins(r.credit),
            Cell::count(r.tableNo),
            Cell::count(r.roundId),
            Cell::text(QString::fromStdString(r.note))};
}

} // namespace console
