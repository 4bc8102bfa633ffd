#include "store/BookReports.h"

#include "store/Db.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace store {

namespace {

struct Whole
{
    const char* column;
    int64_t BookFigures::*field;
};
constexpr std::array<Whole, 18> Wholes{{
    {"rounds", &BookFigures::rounds},
    {"bets", &BookFigures::bets},
    {"wins", &BookFigures::wins},
    {"prizes", &BookFigures::prizes},
    {"bonuses", &BookFigures::bonuses},
    {"murni", &BookFigures::murni},
    {"stakes", &BookFigures::stakes},
    {"guesses", &BookFigures::guesses},
    {"gamble_won", &BookFigures::gambleWon},
    {"gamble_lost", &BookFigures::gambleLost},
    {"deposits", &BookFigures::deposits},
    {"withdrawals", &BookFigures::withdrawals},
    {"withdrawals_returned", &BookFigures::withdrawalsReturned},
    {"withdrawals_paid", &BookFigures::withdrawalsPaid},
    {"transfers_in", &BookFigures::transfersIn},
    {"transfers_out", &BookFigures::transfersOut},
    {"bonus_granted", &BookFigures::bonusGranted},
    {"bonus_moved", &BookFigures::bonusMoved},
}};
struct Real
{
    const char* column;
    double BookFigures::*field;
};
constexpr std::array<Real, 3> Reals{{
    {"sq_bet", &BookFigures::sqBet},
    {"sq_win", &BookFigures::sqWin},
    {"bet_win", &BookFigures::betWin},
}};

// "sum(rounds) AS rounds, ..." for a grouping query, and "g.rounds, ..." to read them outside it.
std::string sums()
{
    std::string out;
    for (const Whole& w : Wholes)
        out += std::string(out.empty() ? "" : ", ") + "sum(" + w.column + ") AS " + w.column;
    for (const Real& r : Reals)
        out += std::string(", sum(") + r.column + ") AS " + r.column;
    return out;
}

std::string columnsOf(const char* alias)
{
    std::string out;
    for (const Whole& w : Wholes)
        out += std::string(out.empty() ? "" : ", ") + alias + "." + w.column;
    for (const Real& r : Reals)
        out += std::string(", ") + alias + "." + r.column;
    return out;
}

BookFigures figuresAt(const Stmt& s, int first)
{
    BookFigures f;
    int i = first;
    for (const Whole& w : Wholes)
        f.*w.field = s.integer(i++);
    for (const Real& r : Reals)
        f.*r.field = s.real(i++);
    return f;
}

} // namespace

BookFigures& BookFigures::operator+=(const BookFigures& o)
{
    for (const Whole& w : Wholes)
        this->*w.field += o.*w.field;
    for (const Real& r : Reals)
        this->*r.field += o.*r.field;
    return *this;
}

std::optional<Realised> realisedReturn(const BookFigures& f)
{
    if (f.wagered() <= 0)
        return std::nullopt;
    const double wagered = static_cast<double>(f.wagered());
    const double ratio = static_cast<double>(f.returned()) / wagered;
    // The ratio estimator's variance: the spread of each draw's return around ratio times its wager.
    const double spread = f.sqWin - 2 * ratio * f.betWin + ratio * ratio * f.sqBet;
    const double half = 2.5758293035489 * std::sqrt(std::max(0.0, spread)) / wagered;
    return Realised{ratio, ratio - half, ratio + half};
}

int64_t DayRange::start() const
{
    return QDateTime(from, QTime(0, 0), zone).toSecsSinceEpoch();
}

int64_t DayRange::end() const
{
    return QDateTime(to.addDays(1), QTime(0, 0), zone).toSecsSinceEpoch();
}

QDate DayRange::dayOf(int64_t at) const
{
    return QDateTime::fromSecsSinceEpoch(at, zone).date();
}

QTimeZone zoneNamed(const std::string& name)
{
    const QTimeZone zone(QByteArray::fromStdString(name));
    return !name.empty() && zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

Takings takings(Db& db, const DayRange& range)
{
    Takings t;
    Stmt s = db.query(("SELECT g.hour, g.table_no, coalesce(t.room, 0), " + columnsOf("g") +
                       " FROM (SELECT hour, "
                       "table_no, " +
                       sums() +
                       " FROM books WHERE hour >= ? AND hour < ? GROUP BY hour, table_no) g "
                       "LEFT JOIN game_tables t ON t.table_no = g.table_no")
                          .c_str());
    s.bind(1, range.start()).bind(2, range.end());
    // Hours folded into days: a few thousand rows at most.
    std::map<std::tuple<QDate, int, int64_t>, BookFigures> tables;
    std::map<int64_t, QDate> dayOfHour;
    while (s.step()) {
        const int64_t hour = s.integer(0);
        auto day = dayOfHour.find(hour);
        if (day == dayOfHour.end())
            day = dayOfHour.emplace(hour, range.dayOf(hour)).first;
        const BookFigures f = figuresAt(s, 3);
        const int64_t tableNo = s.integer(1);
        if (tableNo != 0)
            tables[{day->second, static_cast<int>(s.integer(2)), tableNo}] += f;
        t.days[day->second] += f;
        t.total += f;
    }
    // Rooms from the highest value down, as the lobby shows them.
    for (const auto& [key, f] : tables)
        t.tables.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), f});
    std::stable_sort(t.tables.begin(), t.tables.end(), [](const TakingsRow& a, const TakingsRow& b) {
        return std::tie(a.day, b.room, a.tableNo) < std::tie(b.day, a.room, b.tableNo);
    });
    return t;
}

std::vector<PlayerRow> playerResults(Db& db, const DayRange& range)
{
    std::vector<PlayerRow> out;
    Stmt s = db.query(("SELECT g.account_id, a.name, a.last_login, " + columnsOf("g") +
                       " FROM (SELECT account_id, " + sums() +
                       " FROM books WHERE hour >= ? AND hour < ? GROUP BY account_id) g JOIN accounts a ON "
                       "a.id = g.account_id ORDER BY a.name")
                          .c_str());
    s.bind(1, range.start()).bind(2, range.end());
    while (s.step())
        out.push_back({s.integer(0), s.text(1), s.isNull(2) ? std::nullopt : std::optional(s.integer(2)),
                       figuresAt(s, 3)});
    return out;
}

std::map<QDate, BookFigures> playerDays(Db& db, int64_t accountId, const DayRange& range)
{
    std::map<QDate, BookFigures> days;
    Stmt s = db.query(("SELECT hour, " + sums() +
                       " FROM books WHERE account_id = ? AND hour >= ? AND hour < ? GROUP BY hour")
                          .c_str());
    s.bind(1, accountId).bind(2, range.start()).bind(3, range.end());
    while (s.step())
        days[range.dayOf(s.integer(0))] += figuresAt(s, 1);
    return days;
}

Samples onlineSamples(Db& db, int64_t from, int64_t to)
{
    Samples out;
    Stmt s = db.query("SELECT slot, players FROM online_samples WHERE slot >= ? AND slot < ? ORDER BY slot");
    s.bind(1, from).bind(2, to);
    while (s.step())
        out.emplace_back(s.integer(0), s.integer(1));
    return out;
}

Samples roundsPerHour(Db& db, int64_t from, int64_t to)
{
    Samples out;
    Stmt s = db.query(
        "SELECT hour, sum(rounds) FROM books WHERE hour >= ? AND hour < ? GROUP BY hour ORDER BY hour");
    s.bind(1, from).bind(2, to);
    while (s.step())
        out.emplace_back(s.integer(0), s.integer(1));
    return out;
}

int64_t ledgerCount(Db& db, int64_t from, int64_t to)
{
    Stmt s = db.query("SELECT count(*) FROM ledger WHERE at >= ? AND at < ?");
    s.bind(1, from).bind(2, to);
    return s.step() ? s.integer(0) : 0;
}

void forEachLedgerRow(Db& db, int64_t from, int64_t to, const std::function<void(const LedgerRow&)>& each)
{
    Stmt s = db.query(
        "SELECT l.id, l.at, a.name, l.kind, l.d_balance, l.d_credit, l.d_stake, l.d_bonus, "
        "l.balance, l.credit, coalesce(l.table_no, 0), coalesce(l.round_id, 0), l.note FROM ledger l "
        "JOIN accounts a ON a.id = l.account_id WHERE l.at >= ? AND l.at < ? ORDER BY l.at, l.id");
    s.bind(1, from).bind(2, to);
    while (s.step())
        each({s.integer(0), s.integer(1), s.text(2), s.text(3), s.integer(4), s.integer(5), s.integer(6),
              s.integer(7), s.integer(8), s.integer(9), s.integer(10), s.integer(11), s.text(12)});
}

} // namespace store
