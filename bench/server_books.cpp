// The operator's books over a busy month: 500 players, 30 days, about 10 million rounds (each
// player 28 rounds an hour, around the clock), as the books hold them (a row per player, table
// and hour, bank moves on a row of their own), with the players online every five minutes.
// Times the takings and the players' report of the 30 days, a player's days and the
// dashboard's today, on SQLite and (with KELVIRA_BENCH_PG set to an address) PostgreSQL, in a
// schema of its own. Goal: each report within 1 s.
// Run: build*/bin/bench_server_books [--benchmark_repetitions=9]
//      KELVIRA_BOOKS_DB=month.db keeps the SQLite file for `kelvira-server --db month.db report ...`.
#include "store/BookReports.h"
#include "store/Books.h"
#include "store/Db.h"
#include "store/Schema.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int Players = 500;
constexpr int Days = 30;
constexpr int RoundsPerHour = 28; // per player: 500 x 28 x 24 x 30 = 10,080,000 rounds
const QTimeZone Zone("Asia/Jakarta");
// The month ends with 2026-11-30 in the zone.
const QDate LastDay(2026, 11, 30);

int64_t startOf(const QDate& day)
{
    return QDateTime(day, QTime(0, 0), Zone).toSecsSinceEpoch();
}

// The rows go in as multi-row inserts of plain numbers: a few hundred statements for PostgreSQL.
class Rows
{
  public:
    Rows(store::Db& db, std::string head) : db_(db), head_(std::move(head)) {}
    ~Rows() { flush(); }
    void add(const std::string& values)
    {
        sql_ += (sql_.empty() ? head_ : ",") + "(" + values + ")";
        if (++n_ == 1000)
            flush();
    }
    void flush()
    {
        if (!sql_.empty())
            db_.exec(sql_.c_str());
        sql_.clear();
        n_ = 0;
    }

  private:
    store::Db& db_;
    std::string head_;
    std::string sql_;
    int n_ = 0;
};

// Fills a migrated database: accounts, every player's hours at a table, a day's bank moves for
// some, and the online samples. Returns the rounds written.
int64_t fillMonth(store::Db& db)
{
    std::mt19937_64 random(20261130);
    store::Transaction tx(db);
    {
        Rows accounts(db,
                      "INSERT INTO accounts(id, name, pass_hash, balance, created_at, last_login) VALUES ");
        for (int p = 1; p <= Players; ++p)
            accounts.add(std::to_string(p) + ", 'pemain" + std::to_string(p) + "', 'x', 1000000, 0, " +
                         std::to_string(startOf(LastDay) + p));
    }
    int64_t rounds = 0;
    Rows books(db,
               "INSERT INTO books(hour, account_id, table_no, rounds, bets, wins, prizes, bonuses, murni, "
               "guesses, gamble_won, gamble_lost, deposits, withdrawals, withdrawals_paid, sq_bet, sq_win, "
               "bet_win) VALUES ");
    const int64_t first = startOf(LastDay.addDays(1 - Days));
    const int64_t end = startOf(LastDay.addDays(1));
    std::uniform_int_distribution<int> win(0, 99);
    for (int64_t hour = first; hour < end; hour += store::HourSeconds) {
        for (int p = 1; p <= Players; ++p) {
            // Rooms 500 down to 25 (tables 1 to 480): ten coins a credit at the top.
            const int table = 1 + (p * 7 + static_cast<int>(hour / 86400)) % 480;
            const int64_t d = table <= 50 ? 10 : table <= 100 ? 5 : table <= 180 ? 2 : 1;
            int64_t bets = 0, wins = 0, sqBet = 0, sqWin = 0, betWin = 0;
            for (int r = 0; r < RoundsPerHour; ++r) {
                const int64_t bet = 200 * d;
                const int roll = win(random);
                const int64_t paid = roll < 38 ? bet * (1 + roll % 4) : 0; // returns 0.95
                bets += bet;
                wins += paid;
                sqBet += bet * bet;
                sqWin += paid * paid;
                betWin += bet * paid;
            }
            rounds += RoundsPerHour;
            const int64_t stakes = win(random) < 10 ? 400 * d : 0; // one guess: half won, half lost
            books.add(std::to_string(hour) + "," + std::to_string(p) + "," + std::to_string(table) + "," +
                      std::to_string(RoundsPerHour) + "," + std::to_string(bets) + "," +
                      std::to_string(wins) + "," + std::to_string(wins / 20) + "," +
                      std::to_string(wins / 50) + ",0," + std::to_string(stakes ? 1 : 0) + "," +
                      std::to_string(stakes / 2) + "," + std::to_string(stakes / 2) + ",0,0,0," +
                      std::to_string(sqBet) + "," + std::to_string(sqWin) + "," + std::to_string(betWin));
            // A tenth of the players move money once a day.
            if ((hour / 3600) % 24 == 9 && p % 10 == 0)
                books.add(std::to_string(hour) + "," + std::to_string(p) +
                          ",0,0,0,0,0,0,0,0,0,0,500000,200000,200000,0,0,0");
        }
    }
    books.flush();
    {
        Rows online(db, "INSERT INTO online_samples(slot, players) VALUES ");
        for (int64_t slot = first; slot < end; slot += store::OnlineSlotSeconds)
            online.add(std::to_string(slot) + "," + std::to_string(400 + slot / 300 % 100));
    }
    tx.commit();
    return rounds;
}

// One month's database per engine, made once.
struct Month
{
    std::unique_ptr<QTemporaryDir> dir;
    std::string address;
    std::unique_ptr<store::Db> db;
};

Month& month(bool postgres)
{
    static Month months[2];
    Month& m = months[postgres ? 1 : 0];
    if (m.db)
        return m;
    if (postgres) {
        const std::string base = qEnvironmentVariable("KELVIRA_BENCH_PG").toStdString();
        {
            store::Db admin(base);
            admin.exec("DROP SCHEMA IF EXISTS books_bench CASCADE; CREATE SCHEMA books_bench");
        }
        m.address = base + (base.find('?') == std::string::npos ? "?" : "&") +
                    "options=-c%20search_path%3Dbooks_bench";
    } else if (const QString kept = qEnvironmentVariable("KELVIRA_BOOKS_DB"); !kept.isEmpty()) {
        QFile::remove(kept);
        m.address = kept.toStdString();
    } else {
        m.dir = std::make_unique<QTemporaryDir>();
        m.address = m.dir->filePath("month.db").toStdString();
    }
    m.db = std::make_unique<store::Db>(m.address);
    store::migrate(*m.db);
    const int64_t rounds = fillMonth(*m.db);
    int64_t rows = 0;
    if (store::Stmt count = m.db->query("SELECT count(*) FROM books"); count.step())
        rows = count.integer(0);
    std::fprintf(stderr, "%s: %lld rounds in %lld books rows\n", postgres ? "PostgreSQL" : "SQLite",
                 static_cast<long long>(rounds), static_cast<long long>(rows));
    // As the server's checkpoints leave a database: the month in the file, not in the WAL.
    m.db->exec(postgres ? "ANALYZE" : "PRAGMA wal_checkpoint(TRUNCATE)");
    return m;
}

const store::DayRange Range{LastDay.addDays(1 - Days), LastDay, Zone};

void report(benchmark::State& state, bool postgres, int which)
{
    if (postgres && qEnvironmentVariableIsEmpty("KELVIRA_BENCH_PG")) {
        state.SkipWithError("KELVIRA_BENCH_PG is not set");
        return;
    }
    store::Db& db = *month(postgres).db;
    int64_t rows = 0;
    for (auto _ : state) {
        if (which == 0)
            rows = static_cast<int64_t>(store::takings(db, Range).tables.size());
        else if (which == 1)
            rows = static_cast<int64_t>(store::playerResults(db, Range).size());
        else if (which == 2)
            rows = static_cast<int64_t>(store::playerDays(db, 250, Range).size());
        else
            rows = store::takings(db, {LastDay, LastDay, Zone}).total.rounds;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetLabel("goal: within 1 s");
}

void BM_Takings30Days(benchmark::State& s, bool pg)
{
    report(s, pg, 0);
}
void BM_Players30Days(benchmark::State& s, bool pg)
{
    report(s, pg, 1);
}
void BM_OnePlayer30Days(benchmark::State& s, bool pg)
{
    report(s, pg, 2);
}
void BM_Today(benchmark::State& s, bool pg)
{
    report(s, pg, 3);
}

BENCHMARK_CAPTURE(BM_Takings30Days, sqlite, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Players30Days, sqlite, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_OnePlayer30Days, sqlite, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Today, sqlite, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Takings30Days, postgres, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Players30Days, postgres, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_OnePlayer30Days, postgres, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Today, postgres, true)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
