// The operator console under attack from strangers (no login), and the game beside it: a
// logged-in player's heartbeat answer time on a quiet server, then during each attack, in one
// run against one kelvira-server process with production password costs:
//   body      a POST /login declaring a 1 GiB body, streamed (a new one after each refusal)
//   header    a 48 MiB header line, streamed (likewise)
//   held      2,000 half-sent console requests held open (new ones as the server ends them);
//             game logins are tried meanwhile and counted
//   logins    4 clients posting console logins with random names
//   long      4 clients posting logins with a password over 128 characters
// Then the console's own answer time to a wrong password for a real operator and for an unknown
// name (pwhash_ops raised to 3), which must not tell them apart.
// The console's per-address login limit is raised out of the way, as for attackers on many
// addresses: every login is checked.
// Reports per attack the heartbeat p50/p99/max, the p99 ratio to quiet, the server's largest
// resident memory growth, and what the attack achieved.
// Run: build*/bin/bench_server_console_attack [--benchmark_counters_tabular=true]
//   KELVIRA_ATTACK_SECONDS (5 per phase)
#include "bench_env.h"
#include "bot/SyncClient.h"
#include "heartbeats.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using benchenv::freePort;
using benchenv::heartbeats;
using benchenv::Latency;

int connectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    const timeval wait{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    return fd;
}

bool sendAll(int fd, const std::string& bytes)
{
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

std::string readAnswer(int fd)
{
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

long residentKiB(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// A stream of a huge request: its head, then filler until the server stops taking it.
void streamHuge(quint16 port, const std::string& head, std::atomic<bool>& stop, std::atomic<int>& refused)
{
    const std::string chunk(1 << 16, 'a');
    while (!stop) {
        const int fd = connectTo(port);
        if (fd < 0)
            continue;
        if (sendAll(fd, head))
            while (!stop && sendAll(fd, chunk)) {
            }
        if (readAnswer(fd).rfind("HTTP/1.1 4", 0) == 0)
            ++refused;
        ::close(fd);
    }
}

std::string loginPost(const std::string& name, const std::string& password)
{
    const std::string body = "name=" + name + "&password=" + password;
    return "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Console logins on one kept-alive connection (a new one when the server ends it).
void postLogins(quint16 port, std::function<std::string()> next, std::atomic<bool>& stop,
                std::atomic<int>& answered)
{
    int fd = -1;
    while (!stop) {
        if (fd < 0 && (fd = connectTo(port)) < 0)
            continue;
        if (!sendAll(fd, next()) || readAnswer(fd).empty()) {
            ::close(fd);
            fd = -1;
            continue;
        }
        ++answered;
    }
    if (fd >= 0)
        ::close(fd);
}

double consoleLoginMs(quint16 port, const std::string& name)
{
    const int fd = connectTo(port);
    QElapsedTimer t;
    t.start();
    sendAll(fd, loginPost(name, "salah-sekali-123"));
    readAnswer(fd);
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    ::close(fd);
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_ConsoleAttack(benchmark::State& state)
{
    const int seconds = benchenv::setting("KELVIRA_ATTACK_SECONDS", 5);
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 8192); // the held connections' descriptors
    setrlimit(RLIMIT_NOFILE, &files);
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString db = dir.filePath("attack.db");
        QFile config(dir.filePath("server.ini"));
        config.open(QIODevice::WriteOnly);
        config.write("[General]\npwhash_ops=3\nconsole_login_failures_per_address=100000000\n");
        config.close();
        const QStringList common{"--db", db, "--config", config.fileName()};
        const auto admin = [&common](const QStringList& words, const QByteArray& input = {}) {
            QProcess p;
            p.start(KELVIRA_SERVER_BIN, common + words);
            p.write(input);
            p.closeWriteChannel();
            p.waitForFinished(60000);
        };
        admin({"user", "add", "pemain", "rahasia1", "--balance", "1000"});
        admin({"user", "add", "tamu", "rahasia1", "--balance", "1000"});
        admin({"operator", "add", "dewi"}, "kunci-rahasia-1\n");
        const quint16 port = freePort();
        const quint16 consolePort = freePort();
        QProcess server;
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.setStandardOutputFile(QProcess::nullDevice());
        server.start(KELVIRA_SERVER_BIN,
                     common + QStringList{"--port", QString::number(port), "--console",
                                          QString("127.0.0.1:%1").arg(consolePort), "--metrics", "off"});
        server.waitForStarted();
        QThread::msleep(700);
        const qint64 pid = server.processId();

        bot::SyncClient player;
        player.connectTo("127.0.0.1", port);
        player.login("pemain", "rahasia1");
        const Latency quiet = heartbeats(player, seconds);
        state.counters["quiet_p50_ms"] = quiet.p50;
        state.counters["quiet_p99_ms"] = quiet.p99;

        // One phase: the attack on its threads, the heartbeat and the server's memory meanwhile.
        const auto phase = [&](const char* name, int threads,
                               const std::function<void(std::atomic<bool>&)>& attack,
                               const std::function<void()>& during = {}) {
            std::atomic<bool> stop{false};
            std::vector<std::thread> attackers;
            for (int i = 0; i < threads; ++i)
                attackers.emplace_back([&] { attack(stop); });
            const long rssBefore = residentKiB(pid);
            std::atomic<long> rssMax{rssBefore};
            std::thread sampler([&] {
                while (!stop) {
                    rssMax = std::max(rssMax.load(), residentKiB(pid));
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            });
            // Qt's sockets want a thread with an event dispatcher.
            std::unique_ptr<QThread> side(during ? QThread::create(during) : nullptr);
            if (side)
                side->start();
            const Latency l = heartbeats(player, seconds);
            stop = true;
            for (std::thread& t : attackers)
                t.join();
            sampler.join();
            if (side)
                side->wait();
            const std::string n(name);
            state.counters[n + "_p50_ms"] = l.p50;
            state.counters[n + "_p99_ms"] = l.p99;
            state.counters[n + "_max_ms"] = l.max;
            state.counters[n + "_p99_ratio"] = quiet.p99 > 0 ? l.p99 / quiet.p99 : 0;
            state.counters[n + "_rss_growth_mb"] = static_cast<double>(rssMax - rssBefore) / 1024.0;
            state.counters[n + "_unanswered"] = l.unanswered;
        };

        std::atomic<int> refusedBodies{0};
        phase("body", 1, [&](std::atomic<bool>& stop) {
            streamHuge(consolePort,
                       "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                       "application/x-www-form-urlencoded\r\nContent-Length: 1073741824\r\n\r\n",
                       stop, refusedBodies);
        });
        state.counters["body_refused"] = refusedBodies.load();

        std::atomic<int> refusedHeads{0};
        phase("header", 1, [&](std::atomic<bool>& stop) {
            streamHuge(consolePort, "GET /login HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: ", stop,
                       refusedHeads);
        });
        state.counters["header_refused"] = refusedHeads.load();

        std::atomic<int> gameLogins{0}, gameLoginsAnswered{0};
        phase(
            "held", 1,
            [&](std::atomic<bool>& stop) {
                std::vector<int> held;
                while (!stop) {
                    // Up to 2,000 at once, replaced as the server ends them.
                    held.erase(std::remove_if(held.begin(), held.end(),
                                              [](int fd) {
                                                  char b;
                                                  const ssize_t n = ::recv(fd, &b, 1, MSG_DONTWAIT);
                                                  if (n == 0 || (n < 0 && errno != EAGAIN)) {
                                                      ::close(fd);
                                                      return true;
                                                  }
                                                  return false;
                                              }),
                               held.end());
                    while (held.size() < 2000 && !stop) {
                        const int fd = connectTo(consolePort);
                        if (fd < 0)
                            break;
                        sendAll(fd, "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Le");
                        held.push_back(fd);
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
                for (int fd : held)
                    ::close(fd);
            },
            [&] {
                for (int i = 0; i < 5; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(seconds * 1000 / 6));
                    bot::SyncClient guest;
                    ++gameLogins;
                    const bool connected = guest.connectTo("127.0.0.1", port, 2000);
                    const std::string answer = connected ? guest.login("tamu", "rahasia1").value_or("") : "";
                    if (answer.rfind("i:2;", 0) == 0)
                        ++gameLoginsAnswered;
                }
            });
        state.counters["held_game_logins"] = gameLogins.load();
        state.counters["held_game_logins_answered"] = gameLoginsAnswered.load();

        std::atomic<int> loginAnswers{0};
        std::atomic<unsigned> counter{0};
        phase("logins", 4, [&](std::atomic<bool>& stop) {
            postLogins(
                consolePort,
                [&] { return loginPost("acak" + std::to_string(counter++), "salah-sekali-123"); }, stop,
                loginAnswers);
        });
        state.counters["logins_per_s"] = static_cast<double>(loginAnswers.load()) / seconds;

        // The flood's last requests out of the way, and the dummy hash made, before timing.
        QThread::msleep(1000);
        consoleLoginMs(consolePort, "pemanasan");
        std::vector<double> wrong, unknown;
        for (int i = 0; i < 4; ++i) { // the fifth failure would lock dewi
            wrong.push_back(consoleLoginMs(consolePort, "dewi"));
            unknown.push_back(consoleLoginMs(consolePort, "orang" + std::to_string(i)));
        }
        state.counters["login_wrong_password_ms"] = median(wrong);
        state.counters["login_unknown_name_ms"] = median(unknown);

        std::atomic<int> longAnswers{0};
        phase("long", 4, [&](std::atomic<bool>& stop) {
            postLogins(
                consolePort, [] { return loginPost("dewi", std::string(200, 'x')); }, stop, longAnswers);
        });
        state.counters["long_per_s"] = static_cast<double>(longAnswers.load()) / seconds;

        server.terminate();
        server.waitForFinished();
        QProcess audit;
        audit.start(KELVIRA_SERVER_BIN, common + QStringList{"audit"});
        audit.waitForFinished(30000);
        state.counters["audit_rows"] = static_cast<double>(audit.readAllStandardOutput().count('\n'));
        state.SetIterationTime(6.0 * seconds);
    }
}
BENCHMARK(BM_ConsoleAttack)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
