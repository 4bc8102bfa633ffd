// The configuration file: every key the server documents reaches the setting it names.
#include "app/Options.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// Pairs one configuration line with a predicate on the parsed options and takes every pair through
// the same steps: write a server.ini holding just that line, hand its path to app::parseOptions as
// a command line would, then ask the predicate. A row whose predicate says no is reported and the
// loop goes on, while a file that cannot be written or parsed ends the test.
TEST(ServerOptions, ConfigurationKeysReachTheirSettings)
{
    using Check = std::function<bool(const app::Options&)>;
    // Two rows check more than a plain copy: console_connections_per_address=0 must come out as 1,
    // and console_body_bytes=5000000000 lies above 4294967295, so it would not survive a 32-bit
    // setting.
    const struct
    {
        const char* line;
        Check check;
    } rows[] = {
        // QSettings may serve a file rewritten within the same second at the same size from its
        // cache: neighbouring lines differ in length.
        {"login_queue=1000", [](const app::Options& o) { return o.settings.loginQueue == 1000; }},
        {"login_checks=3", [](const app::Options& o) { return o.settings.loginChecks == 3; }},
        {"login_checks_per_address=5",
         [](const app::Options& o) { return o.settings.loginChecksPerAddress == 5; }},
        {"login_failures_per_address=7",
         [](const app::Options& o) { return o.settings.loginFailuresPerAddress == 7; }},
        {"max_connections_per_address=900",
         [](const app::Options& o) { return o.connections.perAddress == 900; }},
        {"login_threads=3", [](const app::Options& o) { return o.loginThreads == 3; }},
        {"chat_lines_per_minute=9", [](const app::Options& o) { return o.settings.chatLinesPerMinute == 9; }},
        {"rtp_percent=90", [](const app::Options& o) { return o.settings.rtpPercent == 90; }},
        {"metrics=0.0.0.0:9100", [](const app::Options& o) { return o.metrics == "0.0.0.0:9100"; }},
        {"console_line_bytes=100", [](const app::Options& o) { return o.consoleLimits.lineBytes == 100; }},
        {"console_head_bytes=20000",
         [](const app::Options& o) { return o.consoleLimits.headBytes == 20000; }},
        {"console_headers=5", [](const app::Options& o) { return o.consoleLimits.headers == 5; }},
        {"console_body_bytes=5000000000",
         [](const app::Options& o) { return o.consoleLimits.bodyBytes == 5000000000; }},
        {"console_request_seconds=3",
         [](const app::Options& o) { return o.consoleLimits.requestSeconds == 3; }},
        {"console_idle_seconds=4", [](const app::Options& o) { return o.consoleLimits.idleSeconds == 4; }},
        {"console_connections=6", [](const app::Options& o) { return o.consoleLimits.connections == 6; }},
        {"console_connections_per_address=0",
         [](const app::Options& o) { return o.consoleLimits.connectionsPerAddress == 1; }},
        {"console_login_failures_per_address=8",
         [](const app::Options& o) { return o.consoleLimits.loginFailuresPerAddress == 8; }},
    };
    QTemporaryDir dir;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        const QString path = dir.filePath("server.ini");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[General]\n") + r.line + "\n");
        // Closing writes out what QFile still buffers; without it the parser could read an empty
        // file.
        file.close();
        // New for each row, so a value set by an earlier line cannot satisfy a later check.
        app::Options options;
        // No value returned counts as a successful parse. The first word stands for the program's
        // name, as in argv.
        ASSERT_FALSE(app::parseOptions({"kelvira-server", "--config", path}, options).has_value());
        EXPECT_TRUE(r.check(options));
    }
}

} // namespace
