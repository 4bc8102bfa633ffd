/*
 * Turns a report command into a date range, a database query and a sheet on standard output, as
 * plain text or CSV. runReportAdmin checks the words first, so a wrong report command prints the
 * usage without a query. Takings, days and players are built whole and printed by write; the
 * ledger goes through writeLedger, which prints rows while the query is still delivering them.
 */
#include "app/ReportAdmin.h"

#include "console/BookSheets.h"
#include "store/BookReports.h"

#include <QDateTime>
#include <QTextStream>

#include <cstdio>

namespace app {

using console::Column;
using console::csv;
using console::csvHeader;
using console::csvLine;
using console::daysSheet;
using console::ledgerCells;
using console::ledgerColumns;
using console::plainText;
using console::playersSheet;
using console::Sheet;
using console::takingsSheet;

namespace {

store::DayRange rangeOf(const Options& o, int64_t now)
{
    const QTimeZone zone = store::zoneNamed(o.settings.timeZone);
    QDate to = o.reportTo.value_or(QDateTime::fromSecsSinceEpoch(now, zone).date());
    // Both ends count, so 29 days back makes 30 days: with the end on the 30th, the start is the
    // 1st. Dates given in the wrong order are swapped below.
    QDate from = o.reportFrom.value_or(to.addDays(-29));
    if (from > to)
        std::swap(from, to);
    return {from, to, zone};
}

void write(const Sheet& sheet, bool asCsv)
{
    QTextStream out(stdout);
    if (asCsv)
        out << QString::fromUtf8(csv(sheet));
    else
        out << plainText(sheet);
}

// The ledger is written as it is read: a month of a busy room holds tens of millions of rows.
void writeLedger(store::Db& db, const store::DayRange& range, bool asCsv)
{
    const std::vector<Column> columns = ledgerColumns();
    QTextStream out(stdout);
    if (asCsv) {
        out << csvHeader(columns) << "\r\n";
        store::forEachLedgerRow(db, range.start(), range.end(), [&](const store::LedgerRow& r) {
            out << csvLine(ledgerCells(r, range.zone)) << "\r\n";
        });
        return;
    }
    // Widths fixed ahead (a wider cell pushes its line): the rows are not held to measure them.
    const std::vector<qsizetype> widths{8, 19, 12, 12, 14, 13, 12, 12, 14, 10, 5, 9, 0};
    // The page is a buffer of at most 1000 rows: 2500 rows print as two full pages in the loop and
    // 500 after it. Passing the same widths to each call keeps the batches aligned.
    Sheet page{columns, {}};
    out << plainText(page, widths);
    store::forEachLedgerRow(db, range.start(), range.end(), [&](const store::LedgerRow& r) {
        page.rows.push_back(ledgerCells(r, range.zone));
        if (page.rows.size() == 1000) {
            out << plainText(page, widths, false);
            page.rows.clear();
        }
    });
    out << plainText(page, widths, false);
}

} // namespace

std::optional<int> runReportAdmin(const Options& o, store::Db& db, int64_t now)
{
    const QStringList& c = o.command;
    // value(0) yields an empty string for an empty command, so no length check is needed. nullopt
    // leaves the command to the caller; 0 and 1 mean it was handled here.
    if (c.value(0) != "report")
        return std::nullopt;
    const QString what = c.value(1);
    if (c.size() != 2 || (what != "takings" && what != "days" && what != "players" && what != "ledger")) {
        QTextStream(stderr) << "kelvira-server: usage:\n" << reportUsage();
        return 1;
    }
    const store::DayRange range = rangeOf(o, now);
    if (what == "takings")
        write(takingsSheet(store::takings(db, range)), o.csv);
    else if (what == "days")
        write(daysSheet(store::takings(db, range)), o.csv);
    else if (what == "players")
        write(playersSheet(store::playerResults(db, range), range), o.csv);
    else
        writeLedger(db, range, o.csv);
    return 0;
}

QString reportUsage()
{
    return "  kelvira-server [--db FILE] report takings|days|players|ledger [--from DATE] [--to DATE] "
           "[--csv]\n"
           "      (DATE as 2024-05-31, whole days in the time_zone setting; the last 30 days by default)\n";
}

} // namespace app
