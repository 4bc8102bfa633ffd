// The books: takings per day, room and table with their charts, the players' results, one
// player's days, and the CSV files of each.
#include "console/BookScreens.h"

#include "console/BookSheets.h"
#include "console/Charts.h"
#include "console/Console.h"
#include "console/Html.h"
#include "store/Accounts.h"
#include "store/BookReports.h"
#include "store/Db.h"

#include <QDateTime>
#include <QUrlQuery>

namespace console {

namespace {

// A ledger file larger than this is for the report command, which writes as it reads.
constexpr int64_t LedgerFileRows = 200000;
// Counted with both end days, so a whole leap year from 1 January to 31 December just fits.
constexpr int MaxPageDays = 366;

// The links made here carry the range on, so moving between the pages keeps the chosen days. The
// result starts with "?" and is encoded for a URL only: where it is pasted into HTML in this code
// it goes through esc as well, because of the "&" between the items.
QString queryOf(const store::DayRange& range, const std::vector<std::pair<QString, QString>>& more = {})
{
    QUrlQuery q;
    q.addQueryItem("from", dayText(range.from));
    q.addQueryItem("to", dayText(range.to));
    for (const auto& [k, v] : more)
        q.addQueryItem(k, v);
    return "?" + q.toString(QUrl::FullyEncoded);
}

// The range becomes part of the file name, as in takings-2024-01-01-2024-01-31.csv, so files of
// different ranges don't overwrite each other. The name goes into a quoted header value as it is,
// so it must be plain ASCII without quotes.
Response csvFile(const QString& name, const store::DayRange& range, QByteArray body)
{
    Response r;
    r.contentType = "text/csv; charset=utf-8";
    r.body = std::move(body);
    r.headers.emplace_back("Content-Disposition", ("attachment; filename=\"" + name + "-" +
                                                   dayText(range.from) + "-" + dayText(range.to) + ".csv\"")
                                                      .toLatin1());
    return r;
}

// hidden is pasted in unescaped and must be finished HTML. Sending a GET form replaces the query
// of its action address, so anything besides the dates that the page needs, such as the player's
// id, has to travel as a hidden field.
QString rangeForm(const QString& action, const store::DayRange& range, const QString& hidden = {})
{
    return "<form method=\"get\" action=\"" + esc(action) + "\" class=\"range\">" + hidden +
           "<label>Dari <input type=\"date\" name=\"from\" value=\"" + dayText(range.from) +
           "\"></label> <label>Sampai <input type=\"date\" name=\"to\" value=\"" + dayText(range.to) +
           "\"></label> " + button("Tampilkan") + "</form>";
}

// Shows "-" when no return can be given, and adds the 99 % interval only when both bounds exist. A
// ratio of 0.9512 shows as "95.12 %".
QString returnText(const store::BookFigures& f)
{
    const std::optional<store::Realised> r = store::realisedReturn(f);
    if (!r)
        return "-";
    const QString ratio = QString::number(r->ratio * 100, 'f', 2) + " %";
    if (!r->low || !r->high)
        return ratio;
    return ratio + " (99 %: " + QString::number(*r->low * 100, 'f', 2) + " - " +
           QString::number(*r->high * 100, 'f', 2) + " %)";
}

// Goes through the table cells' own formatter, so an amount in the running text looks the same as
// in the tables.
QString coinsText(int64_t v)
{
    return Cell::coins(v).shown;
}

// Every day of the range, for the charts' x axis (days without rows show as nothing or zero).
std::vector<QDate> daysOf(const store::DayRange& range)
{
    std::vector<QDate> days;
    for (QDate d = range.from; d <= range.to; d = d.addDays(1))
        days.push_back(d);
    return days;
}

// Labels, results, both lines and the band are matched by position, so each pass of the loop must
// add exactly one entry to every one of them, even for a day without takings.
QString dailyCharts(const store::Takings& t, const store::DayRange& range, int rtpPercent)
{
    QStringList labels;
    std::vector<double> results;
    Line realised{"RTP nyata", {}, "#1d3557", false};
    Line setting{"Pengaturan " + QString::number(rtpPercent) + " %", {}, "#e63946", true};
    std::vector<std::optional<std::pair<double, double>>> band;
    for (const QDate& d : daysOf(range)) {
        labels << d.toString("MM-dd");
        const auto f = t.days.find(d);
        // A day without takings is a zero bar here, but a gap in the return line below, since a
        // return of 0 % would be a false figure.
        results.push_back(f == t.days.end() ? 0.0 : static_cast<double>(f->second.result()));
        const std::optional<store::Realised> r =
            f == t.days.end() ? std::nullopt : store::realisedReturn(f->second);
        realised.values.push_back(r ? std::optional(r->ratio * 100) : std::nullopt);
        // The band needs both bounds; a day with a return but no interval still gets its point on
        // the line.
        band.push_back(r && r->low && r->high ? std::optional(std::pair(*r->low * 100, *r->high * 100))
                                              : std::nullopt);
        // The one setting passed in is repeated for every day, which makes a flat line to compare
        // the daily returns with.
        setting.values.push_back(rtpPercent);
    }
    return barChart({"Hasil rumah per hari (koin)", labels, "", 0}, results) +
           lineChart({"RTP nyata per hari dan pengaturan (pita: interval 99 %)", labels, "%", 1},
                     {realised, setting}, band);
}

QString dayCharts(store::Db& db, const QDate& day, const QTimeZone& zone)
{
    // Both ends are taken as midnight in the given zone instead of adding 86,400 seconds, so a day
    // on which the clocks change gets its 23 or 25 hours.
    const int64_t start = QDateTime(day, QTime(0, 0), zone).toSecsSinceEpoch();
    const int64_t end = QDateTime(day.addDays(1), QTime(0, 0), zone).toSecsSinceEpoch();
    QStringList slotLabels;
    Line online{"Pemain online", {}, "#2a7f62", false};
    const store::Samples samples = store::onlineSamples(db, start, end);
    auto sample = samples.begin();
    // Slots of 300 seconds, five minutes, make 288 points on a day of 24 hours.
    for (int64_t slot = start; slot < end; slot += 300) {
        slotLabels << QDateTime::fromSecsSinceEpoch(slot, zone).toString("HH:mm");
        // One iterator walks the samples along with the slots and never goes back, which relies on
        // the samples being in time order. The first sample inside a slot is the one drawn. With
        // samples 10 and 200 seconds after midnight, the first slot shows the one at 10, and the
        // second slot skips both.
        while (sample != samples.end() && sample->first < slot)
            ++sample;
        // A slot without a sample stays a gap, so a time without measurements doesn't look like a
        // time without players.
        online.values.push_back(sample != samples.end() && sample->first < slot + 300
                                    ? std::optional(static_cast<double>(sample->second))
                                    : std::nullopt);
    }
    QStringList hourLabels;
    std::vector<double> rounds;
    const store::Samples perHour = store::roundsPerHour(db, start, end);
    for (int64_t hour = start; hour < end; hour += 3600) {
        hourLabels << QDateTime::fromSecsSinceEpoch(hour, zone).toString("HH");
        double n = 0;
        // Counts are matched by time and not by position, so an hour missing from the result
        // becomes 0 and the bars stay in step with their labels.
        for (const auto& [at, count] : perHour)
            if (at >= hour && at < hour + 3600)
                n += static_cast<double>(count);
        rounds.push_back(n);
    }
    return lineChart({"Pemain online " + dayText(day), slotLabels, "", 0}, {online}) +
           barChart({"Putaran per jam " + dayText(day), hourLabels, "", 0}, rounds);
}

// A single takings result feeds the totals, the daily charts and both tables, so they agree with
// each other. The charts within a day show only the last day of the range.
Response takingsPage(const Context& c)
{
    const store::DayRange range = bookRange(c);
    const store::Takings t = store::takings(c.db, range);
    const int rtp = c.current().rtpPercent;
    const store::BookFigures& f = t.total;
    const QString q = queryOf(range);
    const QString content =
        rangeForm("/books", range) + "<p>Unduh CSV: <a href=\"/books/takings.csv" + esc(q) +
        "\">per meja</a> <a href=\"/books/days.csv" + esc(q) +
        "\">per hari</a> <a href=\"/books/players.csv" + esc(q) +
        "\">pemain</a> <a href=\"/books/ledger.csv" + esc(q) +
        "\">buku besar</a> - <a href=\"/books/players" + esc(q) +
        "\">Hasil per pemain</a></p><ul class=\"figures\"><li>Hasil rumah: <b id=\"book-result\">" +
        coinsText(f.result()) + "</b> koin</li><li>RTP nyata: <b id=\"book-return\">" + esc(returnText(f)) +
        "</b>, pengaturan <b>" + QString::number(rtp) + " %</b></li><li>Putaran: <b>" + coinsText(f.rounds) +
        "</b>, taruhan <b>" + coinsText(f.bets) + "</b>, kemenangan <b>" + coinsText(f.wins) +
        "</b></li><li>Deposit: <b>" + coinsText(f.deposits) + "</b>, penarikan dibayar <b>" +
        coinsText(f.withdrawalsPaid) + "</b></li></ul><div class=\"charts\">" + dailyCharts(t, range, rtp) +
        dayCharts(c.db, range.to, range.zone) + "</div><h2>Per hari</h2>" +
        htmlTable(daysSheet(t), "Belum ada.") + "<h2>Per ruang dan meja</h2>" +
        htmlTable(takingsSheet(t), "Belum ada putaran.");
    return c.page("Pembukuan", content);
}

Response playersPage(const Context& c)
{
    const store::DayRange range = bookRange(c);
    // Each name links to that player's own page with the same range, so the days there are those
    // behind the row.
    Sheet s = playersSheet(store::playerResults(c.db, range), range, [&](const store::PlayerRow& p) {
        return "/books/player" + queryOf(range, {{"id", QString::number(p.accountId)}});
    });
    const QString sort = c.request.query.queryItemValue("sort");
    const bool descending = c.request.query.queryItemValue("desc") == "1";
    s.sortBy(sort, descending);
    const QString content =
        rangeForm("/books/players", range) + "<p><a href=\"/books" + esc(queryOf(range)) +
        "\">Pembukuan</a> - <a href=\"/books/players.csv" + esc(queryOf(range)) + "\">Unduh CSV</a></p>" +
        htmlTable(s, "Tidak ada pemain yang bermain.", [&](const Column& col) {
            // A click on the column already sorted upwards asks for desc=1; a click on it when
            // sorted downwards, or on another column, asks for desc=0. So repeated clicks on one
            // header turn the order round each time.
            return "/books/players" +
                   queryOf(range, {{"sort", col.key}, {"desc", col.key == sort && !descending ? "1" : "0"}});
        });
    return c.page("Hasil per pemain", content);
}

Response playerPage(const Context& c)
{
    const store::DayRange range = bookRange(c);
    bool ok = false;
    const int64_t id = c.request.query.queryItemValue("id").toLongLong(&ok);
    // A missing id or one that isn't a number fails the conversion and skips the lookup; it ends
    // in the same 404 as an unknown account.
    const std::optional<store::Account> account = ok ? store::accountById(c.db, id) : std::nullopt;
    if (!account)
        return Response{404, "text/plain; charset=utf-8", "Pemain tidak ada.", {}};
    const std::map<QDate, store::BookFigures> days = store::playerDays(c.db, id, range);
    QStringList labels;
    std::vector<double> results;
    for (const QDate& d : daysOf(range)) {
        labels << d.toString("MM-dd");
        const auto f = days.find(d);
        // result() is the house's side, so the sign is turned: a day on which the house won 500
        // shows as -500 for the player.
        results.push_back(f == days.end() ? 0.0 : static_cast<double>(-f->second.result()));
    }
    // The account name is encoded twice for its link, first for the URL and then for the HTML
    // attribute, while the id can go in as the plain number it was parsed to.
    const QString content =
        rangeForm("/books/player", range, hidden("id", QString::number(id))) + "<p><a href=\"/books/players" +
        esc(queryOf(range)) + "\">Hasil per pemain</a> - <a href=\"/players/one?name=" +
        esc(QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(account->name)))) +
        "\">Data pemain</a></p>" + barChart({"Hasil pemain per hari (koin)", labels, "", 0}, results) +
        htmlTable(playerDaysSheet(days), "Tidak bermain dalam rentang ini.");
    return c.page("Pembukuan " + QString::fromStdString(account->name), content);
}

// Unlike the other CSV files this one has a row limit, because the whole body is built in memory
// before the answer goes out.
Response ledgerFile(const Context& c)
{
    const store::DayRange range = bookRange(c);
    // Counting first refuses a range that is too large before any row is read. Exactly 200,000
    // rows still pass. The message below spells the limit out, so it has to change together with
    // LedgerFileRows.
    if (store::ledgerCount(c.db, range.start(), range.end()) > LedgerFileRows)
        return Response{
            413,
            "text/plain; charset=utf-8",
            "Rentang ini memuat lebih dari 200.000 baris buku besar. Perkecil rentangnya, atau pakai "
            "perintah: kelvira-server report ledger --from TANGGAL --to TANGGAL --csv",
            {}};
    // Written as the rows are read: no sheet of cells for a file of this size.
    QByteArray body = csvHeader(ledgerColumns()).toUtf8() + "\r\n";
    // The rows are added straight to the UTF-8 body with CRLF line ends, like the header line;
    // ledgerCells must therefore give its cells in the order of ledgerColumns.
    store::forEachLedgerRow(c.db, range.start(), range.end(), [&](const store::LedgerRow& row) {
        body += csvLine(ledgerCells(row, range.zone)).toUtf8();
        body += "\r\n";
    });
    return csvFile("ledger", range, std::move(body));
}

} // namespace

// Every books page and CSV file gets its days from here, so a link with the same query gives the
// same days in each. Bad input is never an error: a missing or unreadable date falls back to a
// default, and a range too long is cut.
store::DayRange bookRange(const Context& c)
{
    const QTimeZone zone = store::zoneNamed(c.settings.timeZone);
    // Today is the date in the operator's zone, which can differ from the server's own date around
    // midnight.
    const QDate today = QDateTime::fromSecsSinceEpoch(c.now, zone).date();
    const auto dayIn = [&c](const char* key) {
        return QDate::fromString(c.request.query.queryItemValue(key), "yyyy-MM-dd");
    };
    QDate to = dayIn("to");
    QDate from = dayIn("from");
    // The end day has to be settled before the start, because the default start is counted back
    // from it.
    if (!to.isValid())
        to = today;
    if (!from.isValid())
        from = to.addDays(-29);
    if (from > to)
        std::swap(from, to);
    // The pages draw a bar or point a day: a year at most (a half-typed year would ask for
    // thousands); the report command takes any range.
    if (to.year() < 2000 || to.year() > 2999)
        to = today;
    // A range that is too long keeps its end and gets a new start: 2020-01-01 to 2024-12-31
    // becomes 2024-01-01 to 2024-12-31, which is 366 days.
    if (from.daysTo(to) > MaxPageDays - 1 || from.year() < 2000)
        from = to.addDays(-(MaxPageDays - 1));
    return {from, to, zone};
}

namespace {

// A range whose two ends are both today, with the date worked out in the same zone as in
// bookRange, so the figures match those of /books when asked for today alone.
store::BookFigures todaysFigures(const Context& c)
{
    const QTimeZone zone = store::zoneNamed(c.settings.timeZone);
    const QDate today = QDateTime::fromSecsSinceEpoch(c.now, zone).date();
    return store::takings(c.db, {today, today, zone}).total;
}

} // namespace

// Gives bare list items without a list around them; the caller has to supply it. The texts come
// from the same helpers as on the books page, so both places show a figure in the same form.
QString todaysFiguresHtml(const Context& c)
{
    const store::BookFigures f = todaysFigures(c);
    return "<li>Hasil rumah hari ini: <b id=\"today-result\">" + coinsText(f.result()) +
           "</b> koin dari <b>" + coinsText(f.rounds) +
           "</b> putaran</li><li>RTP nyata hari ini: <b id=\"today-return\">" + esc(returnText(f)) +
           "</b>, pengaturan <b>" + QString::number(c.current().rtpPercent) +
           " %</b> (<a href=\"/books\">pembukuan</a>)</li>";
}

// The CSV routes share no state with the pages: each reads the range from its own query and
// fetches the figures again, which is why the links to them must carry the dates.
void addBookScreens(std::vector<Route>& routes)
{
    routes.push_back({"GET", "/books", takingsPage});
    routes.push_back({"GET", "/books/players", playersPage});
    routes.push_back({"GET", "/books/player", playerPage});
    routes.push_back({"GET", "/books/takings.csv", [](const Context& c) {
                          const store::DayRange range = bookRange(c);
                          return csvFile("takings", range, csv(takingsSheet(store::takings(c.db, range))));
                      }});
    routes.push_back({"GET", "/books/days.csv", [](const Context& c) {
                          const store::DayRange range = bookRange(c);
                          return csvFile("days", range, csv(daysSheet(store::takings(c.db, range))));
                      }});
    routes.push_back({"GET", "/books/players.csv", [](const Context& c) {
                          const store::DayRange range = bookRange(c);
                          // Built without the link function, so the names in the file are plain
                          // cells.
                          return csvFile("players", range,
                                         csv(playersSheet(store::playerResults(c.db, range), range)));
                      }});
    routes.push_back({"GET", "/books/ledger.csv", ledgerFile});
}

} // namespace console
