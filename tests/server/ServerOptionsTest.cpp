// The configuration file: every key the server documents reaches the setting it names.
#include "app/Options.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

TEST(ServerOptions, ConfigurationKeysReachTheirSettings)
{
    using Check = std::function<bool(const app::Options&)>;
    const struct
    {
        const char* line;
        Check check;
    } rows[] = {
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
    };
    QTemporaryDir dir;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        const QString path = dir.filePath("server.ini");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[General]\n") + r.line + "\n");
        file.close();
        app::Options options;
        ASSERT_FALSE(app::parseOptions({"kelvira-server", "--config", path}, options).has_value());
        EXPECT_TRUE(r.check(options));
    }
}

} // namespace
