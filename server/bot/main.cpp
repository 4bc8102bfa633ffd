// kelvira-bot: players that log in and play rounds against a kelvira-server, for trying a
// server out by hand. The accounts must exist (kelvira-server user add ...).
#include "bot/LoadRun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

// Used for the lookup and the error text; the help text of --password spells the name out itself,
// so a rename has to change both.
constexpr const char* PasswordVariable = "KELVIRA_BOT_PASSWORD";

// The accounts' password never comes from the command line, where every user of the machine
// sees it in the process list: "--password -" reads the first line of standard input, else
// the environment variable is used, else the password of the test accounts.
std::optional<std::string> password(const QString& option)
{
    if (option.isEmpty()) {
        // Only an unset variable falls back to the test password. One that is set but empty gives
        // an empty password.
        const char* fromEnvironment = std::getenv(PasswordVariable);
        return std::string(fromEnvironment ? fromEnvironment : "rahasia1");
    }
    // Any other value is refused rather than used; main turns the empty optional into exit code 2.
    if (option != "-")
        return std::nullopt;
    std::string line;
    // At end of input the line stays empty, and the empty string is returned as the password, not
    // as a refusal.
    std::getline(std::cin, line);
    // getline removes the newline but leaves the carriage return of input with Windows line ends,
    // which would otherwise become part of the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

// The exit code is 0 when the run reports no problems, 1 when it reports some and 2 when the
// password option is refused, so a script can tell the cases apart.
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
        {"password",
         "Password of every account: only \"-\" (read from standard input); without the option it is "
         "taken from KELVIRA_BOT_PASSWORD, else rahasia1.",
         "-"},
        {"first-table", "Table of the first player; the others take the next ones.", "n", "481"},
        {"rounds", "Rounds per player.", "n", "100"},
        {"gamble", "Chance of gambling a win (0..1).", "p", "0.3"},
        {"open-all", "Chance of opening all cards at a step instead of betting it (0..1).", "p", "0.1"},
        {"think", "Milliseconds before each request.", "ms", "0"},
        {"think-spread", "Each pause drawn within this fraction around --think (0..1).", "f", "0"},
    });
    // Ends the program itself on --help or an unknown option, so the code below sees only options
    // that parsed.
    parser.process(application);
    const std::optional<std::string> pass = password(parser.value("password"));
    if (!pass) {
        QTextStream(stderr) << "kelvira-bot: a password on the command line shows in the process list; use "
                               "--password - (standard input) or "
                            << PasswordVariable << "\n";
        return 2;
    }
    std::vector<bot::PlayerConfig> configs;
    // toInt gives 0 for text that is not a number, and the loop then adds no player.
    const int players = parser.value("players").toInt();
    for (int i = 0; i < players; ++i) {
        bot::PlayerConfig c;
        c.host = parser.value("host");
        c.port = static_cast<quint16>(parser.value("port").toUInt());
        // Names count from 1 and tables from the first table: with the defaults and --players 3,
        // the last player is bot3 at table 483 with seed 3.
        c.name = (parser.value("prefix") + QString::number(i + 1)).toStdString();
        c.password = *pass;
        c.table = parser.value("first-table").toInt() + i;
        c.rounds = parser.value("rounds").toInt();
        c.gambleChance = parser.value("gamble").toDouble();
        c.openAllChance = parser.value("open-all").toDouble();
        c.thinkMs = parser.value("think").toInt();
        c.thinkSpread = parser.value("think-spread").toDouble();
        // Each player gets a seed of its own, and the same one in every run with the same options.
        c.seed = static_cast<uint32_t>(i + 1);
        configs.push_back(c);
    }
    bot::LoadRun run(std::move(configs));
    run.start();
    // The limit comes to 86,400,000, a day in milliseconds, which still fits a 32-bit int.
    const bot::LoadResult r = run.run(24 * 3600 * 1000);
    QTextStream out(stdout);
    out << "players " << r.players << ", rounds " << r.rounds << ", gambles " << r.gambles << ", answers "
        << r.answers << " in " << r.seconds << " s: " << r.requestsPerSecond() << " requests/s, p50 "
        << r.p50Ms << " ms, p99 " << r.p99Ms << " ms (logins apart: p99 " << r.loginP99Ms << " ms)\n";
    for (const std::string& p : r.problems)
        out << "problem: " << QString::fromStdString(p) << "\n";
    return r.problems.empty() ? 0 : 1;
}
