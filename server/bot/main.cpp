// kelvira-bot: players that log in and play rounds against a kelvira-server, for trying a
// server out by hand. The accounts must exist (kelvira-server user add ...).
#include "bot/LoadRun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Plays rounds against a kelvira-server through the real protocol.");
    parser.addHelpOption();
    parser.addOptions({
        {"host", "Server address.", "addr", "127.0.0.1"},
        {"port", "Server port.", "n", "7979"},
        {"players", "Number of players (accounts PREFIX1, PREFIX2, ...).", "n", "1"},
        {"prefix", "Account name prefix.", "text", "bot"},
        {"password", "Password of every account.", "text", "rahasia1"},
        {"first-table", "Table of the first player; the others take the next ones.", "n", "481"},
        {"rounds", "Rounds per player.", "n", "100"},
        {"gamble", "Chance of gambling a win (0..1).", "p", "0.3"},
        {"think", "Milliseconds before each request.", "ms", "0"},
    });
    parser.process(application);
    std::vector<bot::PlayerConfig> configs;
    const int players = parser.value("players").toInt();
    for (int i = 0; i < players; ++i) {
        bot::PlayerConfig c;
        c.host = parser.value("host");
        c.port = static_cast<quint16>(parser.value("port").toUInt());
        c.name = (parser.value("prefix") + QString::number(i + 1)).toStdString();
        c.password = parser.value("password").toStdString();
        c.table = parser.value("first-table").toInt() + i;
        c.rounds = parser.value("rounds").toInt();
        c.gambleChance = parser.value("gamble").toDouble();
        c.thinkMs = parser.value("think").toInt();
        c.seed = static_cast<uint32_t>(i + 1);
        configs.push_back(c);
    }
    bot::LoadRun run(std::move(configs));
    run.start();
    const bot::LoadResult r = run.run(24 * 3600 * 1000);
    QTextStream out(stdout);
    out << "players " << r.players << ", rounds " << r.rounds << ", gambles " << r.gambles << ", answers "
        << r.answers << " in " << r.seconds << " s: " << r.requestsPerSecond() << " requests/s, p50 "
        << r.p50Ms << " ms, p99 " << r.p99Ms << " ms\n";
    for (const std::string& p : r.problems)
        out << "problem: " << QString::fromStdString(p) << "\n";
    return r.problems.empty() ? 0 : 1;
}
