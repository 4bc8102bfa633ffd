// The monitoring endpoint of the real program: /metrics parsed as Prometheus would, after a
// round; /health; what else it answers; its connection cap; and "off".
#include "HttpGet.h"
#include "ServerProgram.h"
#include "bot/SyncClient.h"
#include "store/Db.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using servertest::exchange;
using servertest::get;
using servertest::Reply;

// One scrape as a Prometheus server reads it; every break of the text format lands in problems.
struct Scrape
{
    using Labels = std::map<std::string, std::string>;
    struct Sample
    {
        std::string name;
        Labels labels;
        double value;
    };
    // Kept in the order of the text, which checkHistograms relies on to judge the order of the
    // buckets.
    std::vector<Sample> samples;
    std::map<std::string, std::string> types; // family -> counter, gauge, histogram
    std::vector<std::string> problems;

    // The value of one series; NaN when it is missing.
    double value(const std::string& name, const Labels& labels = {}) const
    {
        // The labels must match as a whole: asking for a name without labels does not find a
        // series that has some.
        for (const Sample& s : samples)
            if (s.name == name && s.labels == labels)
                return s.value;
        return std::numeric_limits<double>::quiet_NaN();
    }

    // Reads the text in one pass, so a HELP must precede its TYPE and a TYPE its samples. A fault
    // is noted and reading goes on, which lets one scrape show several problems.
    explicit Scrape(const QByteArray& text)
    {
        // The value must be the last field after a single blank, so a line with a timestamp is
        // reported as not a sample, as is a comment other than HELP or TYPE.
        static const QRegularExpression sampleLine(R"(^([a-zA-Z_:][a-zA-Z0-9_:]*)(?:\{(.*)\})? (\S+)$)");
        // A quoted value may hold commas, braces and escaped quotes, so labels are taken one by
        // one from the front instead of splitting at commas. Escapes stay as written.
        static const QRegularExpression label(R"re(^([a-zA-Z_][a-zA-Z0-9_]*)="((?:[^"\\]|\\.)*)"(?:,|$))re");
        std::set<std::string> helped;
        std::set<std::string> seen;
        if (!text.endsWith('\n'))
            problems.push_back("the text does not end with a line break");
        for (const QByteArray& raw : text.split('\n')) {
            const QString line = QString::fromUtf8(raw);
            if (line.isEmpty())
                continue;
            if (line.startsWith("# HELP ")) {
                helped.insert(line.section(' ', 2, 2).toStdString());
                continue;
            }
            if (line.startsWith("# TYPE ")) {
                const std::string family = line.section(' ', 2, 2).toStdString();
                // Takes the whole rest of the line, so stray words after the type make it unknown.
                const std::string type = line.section(' ', 3).toStdString();
                if (type != "counter" && type != "gauge" && type != "histogram")
                    problems.push_back("unknown type: " + line.toStdString());
                if (!helped.count(family))
                    problems.push_back("TYPE before HELP: " + family);
                // emplace keeps the first type when a family comes twice, and its false result
                // reveals the repeat.
                if (!types.emplace(family, type).second)
                    problems.push_back("family typed twice: " + family);
                if (type == "counter" && !family.ends_with("_total"))
                    problems.push_back("counter without _total: " + family);
                continue;
            }
            const QRegularExpressionMatch m = sampleLine.match(line);
            if (!m.hasMatch()) {
                problems.push_back("not a sample: " + line.toStdString());
                continue;
            }
            Sample s{m.captured(1).toStdString(), {}, 0};
            QString rest = m.captured(2);
            while (!rest.isEmpty()) {
                const QRegularExpressionMatch l = label.match(rest);
                if (!l.hasMatch()) {
                    problems.push_back("bad labels: " + line.toStdString());
                    break;
                }
                s.labels[l.captured(1).toStdString()] = l.captured(2).toStdString();
                // Drops the matched label with its comma; the loop ends when nothing is left or
                // the rest does not parse.
                rest = rest.mid(l.capturedLength());
            }
            const QString number = m.captured(3);
            bool ok = true;
            s.value = number == "+Inf" ? std::numeric_limits<double>::infinity() : number.toDouble(&ok);
            if (!ok)
                problems.push_back("bad value: " + line.toStdString());
            // A histogram declares its type under the base name while its samples carry suffixes,
            // so the declared family has to be found before the type lookup.
            const std::string family = familyOf(s.name);
            if (!types.count(family))
                problems.push_back("sample before its TYPE: " + line.toStdString());
            // Everything before the last blank is the series, name and labels as written; the
            // value is left out so that a repeat with another value is still caught.
            if (!seen.insert(line.section(' ', 0, -2).toStdString()).second)
                problems.push_back("series twice: " + line.toStdString());
            samples.push_back(std::move(s));
        }
        // Has to wait for the last line, since it compares buckets with _sum and _count samples
        // that may come after them.
        checkHistograms();
    }

  private:
    // Cuts a suffix only when the base is already typed as a histogram:
    // kelvira_request_seconds_count becomes kelvira_request_seconds, but a counter whose own name
    // ends in _count keeps it.
    std::string familyOf(const std::string& name) const
    {
        for (const char* suffix : {"_bucket", "_sum", "_count"}) {
            const std::string_view end(suffix);
            if (name.ends_with(end)) {
                const std::string base = name.substr(0, name.size() - end.size());
                const auto t = types.find(base);
                if (t != types.end() && t->second == "histogram")
                    return base;
            }
        }
        return name;
    }

    // Buckets by increasing bound ending at +Inf, counts never falling, +Inf equal to _count,
    // and a _sum, for every labelled histogram.
    void checkHistograms()
    {
        for (const auto& [family, type] : types) {
            if (type != "histogram")
                continue;
            // Keyed by the labels without le, so the buckets of each kind of request form a list
            // of their own.
            std::map<Labels, std::vector<std::pair<double, double>>> buckets;
            for (const Sample& s : samples) {
                if (s.name != family + "_bucket")
                    continue;
                Labels rest = s.labels;
                const auto le = rest.find("le");
                if (le == rest.end()) {
                    problems.push_back("bucket without le: " + family);
                    continue;
                }
                const double bound = le->second == "+Inf" ? std::numeric_limits<double>::infinity()
                                                          : QString::fromStdString(le->second).toDouble();
                // le must go before the labels serve as key: with it each bucket would stand
                // alone, and the lookups of _count and _sum below would find nothing.
                rest.erase(le);
                buckets[rest].emplace_back(bound, s.value);
            }
            for (const auto& [labels, list] : buckets) {
                // Neighbours are compared in the order of the text. Equal bounds are refused,
                // while equal counts are fine because buckets are cumulative and one may add
                // nothing.
                for (size_t i = 1; i < list.size(); ++i)
                    if (!(list[i].first > list[i - 1].first) || list[i].second < list[i - 1].second)
                        problems.push_back("buckets out of order or falling: " + family);
                // A missing _count is caught by the comparison too: value() then gives NaN, which
                // is unequal to every number.
                if (list.empty() || !std::isinf(list.back().first))
                    problems.push_back("no +Inf bucket: " + family);
                else if (value(family + "_count", labels) != list.back().second)
                    problems.push_back("+Inf bucket is not _count: " + family);
                if (std::isnan(value(family + "_sum", labels)))
                    problems.push_back("no _sum: " + family);
            }
        }
    }
};

// The TCP ports a process listens on, from its socket descriptors and the kernel's tables.
std::set<quint16> listeningPorts(qint64 pid)
{
    // The two sources share only the socket's inode: the descriptors tell which inodes the process
    // holds, the kernel tables which port and state belong to an inode.
    std::set<QString> inodes;
    // If the directory cannot be opened the loop has nothing to visit, and the result is an empty
    // set of ports.
    std::error_code error;
    for (const auto& fd :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        // The inode is the text between the brackets: socket:[12345] has 14 characters, so 5 are
        // taken from position 8.
        if (target.starts_with("socket:[") && target.ends_with("]"))
            inodes.insert(QString::fromStdString(target.substr(8, target.size() - 9)));
    }
    std::set<quint16> ports;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(table);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // The table pads its columns, so runs of blanks are collapsed first to keep the field
            // numbers fixed. State 0A is a listening socket, which leaves out established
            // connections on the same port.
            const QStringList f = QString::fromLatin1(line).simplified().split(' ');
            // sl local remote state ... inode (the tenth field)
            if (f.size() < 10 || f[3] != "0A" || !inodes.count(f[9]))
                continue;
            // The port follows the last colon in hexadecimal: 0100007F:1F90 gives 8080. A port
            // listed in both tables enters the set once.
            ports.insert(static_cast<quint16>(f[1].section(':', -1).toUInt(nullptr, 16)));
        }
    }
    return ports;
}

// Chooses a port for the monitoring endpoint and writes it to the configuration before a test
// starts the server, so the tests know where to ask.
class MetricsProcess : public servertest::ServerProgram
{
  protected:
    MetricsProcess() : metricsPort_(freePort())
    {
        configure("console=off\nverify=off\nmetrics=127.0.0.1:" + QByteArray::number(metricsPort_) + "\n");
    }
    // The sum of one kind of ledger row's change of the table credit.
    int64_t ledgerCredit(const char* kind)
    {
        // Opens a connection of its own to the server's database, so the figures are compared with
        // what was really stored.
        store::Db db(server_.databaseAddress());
        store::Stmt s = db.query("SELECT coalesce(sum(d_credit), 0) FROM ledger WHERE kind = ?");
        s.bind(1, kind);
        // The sum is 0 when no row has that kind; -1 appears only if the query yields no row at
        // all.
        return s.step() ? s.integer(0) : -1;
    }

    quint16 metricsPort_;
};

TEST_F(MetricsProcess, ARoundMovesTheFiguresInAWellFormedScrape)
{
    ASSERT_EQ(admin({"user", "add", "ani", "rahasia1", "--balance", "5000"}), 0);
    start();
    bot::SyncClient ani;
    ASSERT_TRUE(ani.connectTo("127.0.0.1", server_.port()));
    ASSERT_EQ(ani.login("ani", "rahasia1").value_or("").substr(0, 2), "i:");
    // From the login to the deposit request each kind is sent exactly once, in the order a round
    // needs. The counters checked below expect 1 for each kind, so another request here changes
    // those figures.
    ASSERT_EQ(ani.ask("b:481;ani", "b").value_or(""), "b:1");
    ASSERT_TRUE(ani.ask("v:", "h"));
    ASSERT_TRUE(ani.ask("n:1", "d"));
    ASSERT_TRUE(ani.ask("d:2", "d"));
    ASSERT_EQ(ani.ask("e:3", "e").value_or("").substr(0, 2), "e:"); // the result
    // Leaves a deposit of 60000 waiting, which the pending figures below must show.
    ASSERT_EQ(ani.ask("kdp:60000", "kdp").value_or("").substr(0, 5), "kdp:1");

    const Reply reply = get(metricsPort_, "/metrics");
    ASSERT_EQ(reply.status, 200);
    const Scrape scrape(reply.body);
    for (const std::string& problem : scrape.problems)
        ADD_FAILURE() << problem;
    const std::map<std::string, std::string> types = {
        {"kelvira_players_online", "gauge"},
        {"kelvira_requests_total", "counter"},
        {"kelvira_request_seconds", "histogram"},
        {"kelvira_login_checks_waiting", "gauge"},
        {"kelvira_db_transaction_seconds", "histogram"},
        {"kelvira_rounds_total", "counter"},
        {"kelvira_bets_total", "counter"},
        {"kelvira_wins_total", "counter"},
        {"kelvira_pending_deposits", "gauge"},
        {"kelvira_pending_withdrawals", "gauge"},
    };
    // A family that was not declared compares as "missing", so the failure names it and at() is
    // not reached without an entry.
    for (const auto& [family, type] : types)
        EXPECT_EQ(scrape.types.count(family) ? scrape.types.at(family) : "missing", type) << family;

    EXPECT_EQ(scrape.value("kelvira_players_online"), 1);
    EXPECT_EQ(scrape.value("kelvira_login_checks_waiting"), 0);
    for (const char* kind : {"i", "b", "v", "n", "d", "e", "kdp"}) {
        EXPECT_EQ(scrape.value("kelvira_requests_total", {{"kind", kind}}), 1) << kind;
        EXPECT_EQ(scrape.value("kelvira_request_seconds_count", {{"kind", kind}}), 1) << kind;
    }
    EXPECT_GE(scrape.value("kelvira_db_transaction_seconds_count"), 1);
    EXPECT_GT(scrape.value("kelvira_request_seconds_sum", {{"kind", "n"}}), 0);
    // The round was in room 10 and its money is the ledger's.
    EXPECT_EQ(scrape.value("kelvira_rounds_total", {{"room", "10"}}), 1);
    // A missing series would be NaN and fail here, so a room without rounds must still be listed
    // with 0.
    EXPECT_EQ(scrape.value("kelvira_rounds_total", {{"room", "500"}}), 0);
    // A bet lowers the table credit, so its ledger sum is negative and the sign is turned for the
    // counter.
    EXPECT_EQ(scrape.value("kelvira_bets_total", {{"room", "10"}}), -ledgerCredit("BET"));
    EXPECT_GT(scrape.value("kelvira_bets_total", {{"room", "10"}}), 0);
    EXPECT_EQ(scrape.value("kelvira_wins_total", {{"room", "10"}}), ledgerCredit("PAYOUT"));
    EXPECT_EQ(scrape.value("kelvira_pending_deposits"), 1);
    EXPECT_EQ(scrape.value("kelvira_pending_deposit_coins"), 60000);
    EXPECT_EQ(scrape.value("kelvira_pending_withdrawals"), 0);

    // The player gone, nobody is online.
    ani.connection().close();
    // The server learns of the closed connection in its own time, so the figure is polled up to 50
    // times with 50 ms between. A scrape without the figure gives NaN, which also keeps the loop
    // going.
    double online = -1;
    for (int i = 0; i < 50 && online != 0; ++i, QThread::msleep(50))
        online = Scrape(get(metricsPort_, "/metrics").body).value("kelvira_players_online");
    EXPECT_EQ(online, 0);
}

TEST_F(MetricsProcess, PlayersOnlineCountsEveryProcessOnADatabaseTheyShare)
{
    if (!server_.postgres())
        GTEST_SKIP() << "one process per SQLite file";
    ASSERT_EQ(admin({"user", "add", "ani", "rahasia1"}), 0);
    ASSERT_EQ(admin({"user", "add", "budi", "rahasia1"}), 0);
    start();
    const quint16 otherMetrics = freePort();
    // Another process on the same database and configuration.
    ServerProcess other(server_.databaseAddress(), server_.configFile());
    // Both processes read the same configuration file, so the second needs its own metrics address
    // on the command line; the one in the file is already in use by the first.
    ASSERT_TRUE(other.start({"--metrics", "127.0.0.1:" + QString::number(otherMetrics)}))
        << other.output().toStdString();
    bot::SyncClient ani;
    ASSERT_TRUE(ani.connectTo("127.0.0.1", server_.port()));
    ASSERT_EQ(ani.login("ani", "rahasia1").value_or("").substr(0, 2), "i:");
    bot::SyncClient budi;
    ASSERT_TRUE(budi.connectTo("127.0.0.1", other.port()));
    ASSERT_EQ(budi.login("budi", "rahasia1").value_or("").substr(0, 2), "i:");
    // Each endpoint must count both players, though one is connected to each process. The request
    // counters are not shared: either process has seen one login.
    for (const quint16 port : {metricsPort_, otherMetrics}) {
        const Scrape scrape(get(port, "/metrics").body);
        EXPECT_EQ(scrape.value("kelvira_players_online"), 2) << port;
        EXPECT_EQ(scrape.value("kelvira_requests_total", {{"kind", "i"}}), 1) << port; // its own
    }
    other.kill();
}

TEST_F(MetricsProcess, AnswersHealthAndRefusesEverythingElse)
{
    start();
    // The query is ignored in matching the path, but a trailing slash is not. A known path with
    // another method gives 405, a malformed request line or foreign protocol 400, and an overlong
    // header 431.
    const struct
    {
        QByteArray request;
        int status;
    } cases[] = {
        {"GET /health HTTP/1.1\r\nHost: x\r\n\r\n", 200},
        {"GET /metrics?name[]=x HTTP/1.0\r\n\r\n", 200},
        {"GET / HTTP/1.1\r\n\r\n", 404},
        {"GET /status HTTP/1.1\r\n\r\n", 404},
        {"GET /metrics/ HTTP/1.1\r\n\r\n", 404},
        {"POST /metrics HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 405},
        {"HEAD /health HTTP/1.1\r\n\r\n", 405},
        {"hello\r\n\r\n", 400},
        {"GET /health SPDY/3\r\n\r\n", 400},
        {"GET /health HTTP/1.1\r\nX: " + QByteArray(5000, 'a') + "\r\n\r\n", 431},
    };
    // Only the first 40 bytes name the case, which keeps the 5000-byte header out of the message.
    for (const auto& c : cases)
        EXPECT_EQ(exchange(metricsPort_, c.request).status, c.status) << c.request.left(40).toStdString();
    EXPECT_EQ(get(metricsPort_, "/health").body, "ok\n");

    // Eight idle connections take every place: a ninth is closed unanswered.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 8; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, metricsPort_);
        ASSERT_TRUE(idle.back()->waitForConnected(3000));
        // A request without its end keeps the connection open, waiting for the rest.
        idle.back()->write("GET /hea");
        idle.back()->waitForBytesWritten(1000);
    }
    // A connection can be complete for the client before the program has accepted it, so the
    // server gets time to take all eight before the ninth arrives.
    QThread::msleep(200);
    // Status 0 is what the client gives when the connection closes without a valid answer.
    EXPECT_EQ(get(metricsPort_, "/health").status, 0);
    // Destroying the sockets closes them, but the places come free only once the server notices,
    // hence the polling below.
    idle.clear();
    int status = 0;
    for (int i = 0; i < 50 && status != 200; ++i, QThread::msleep(50))
        status = get(metricsPort_, "/health").status;
    EXPECT_EQ(status, 200);
}

TEST_F(MetricsProcess, HealthFailsWhenTheDatabaseDoesNot)
{
    start();
    // Health must be good first, so that the 503 below can be put down to the renamed table.
    ASSERT_EQ(get(metricsPort_, "/health").status, 200);
    {
        store::Db db(server_.databaseAddress());
        // The database itself stays reachable; what fails are queries that name the accounts
        // table.
        db.exec("ALTER TABLE accounts RENAME TO accounts_gone");
    }
    EXPECT_EQ(get(metricsPort_, "/health").status, 503);
    // The figures still come, without those the database could not give, and say so.
    const Reply figures = get(metricsPort_, "/metrics");
    EXPECT_EQ(figures.status, 200);
    const Scrape scrape(figures.body);
    EXPECT_TRUE(scrape.problems.empty());
    // The two cases differ: the database figure is present with value 0, while the player count is
    // left out of the text, which value() reports as NaN.
    EXPECT_EQ(scrape.value("kelvira_database_up"), 0);
    EXPECT_TRUE(std::isnan(scrape.value("kelvira_players_online")));
}

TEST_F(MetricsProcess, OffOnTheCommandLineOpensNothing)
{
    // The configuration file names an address; the command line wins.
    start({"--metrics", "off"});
    // Compares the whole set, so a listener on any port besides the game's fails the test, not
    // just one on the configured metrics port.
    EXPECT_EQ(listeningPorts(server_.pid()), std::set<quint16>{server_.port()});
    EXPECT_EQ(get(metricsPort_, "/health").status, 0);
}

TEST_F(MetricsProcess, ABadAddressIsRefusedAtStart)
{
    QString output;
    // A TCP port ends at 65535, so 99999 cannot be valid. The command must exit with 2 and name
    // the setting in its output.
    EXPECT_EQ(admin({"--metrics", "127.0.0.1:99999", "settings"}, &output), 2);
    EXPECT_TRUE(output.contains("metrics")) << output.toStdString();
}

} // namespace
