/*
 * Checks that a server address is split into host and port, that a malformed text is refused as a
 * whole, and that a configured address replaces the built-in one.
 */
#include "net/ServerAddress.h"

#include <gtest/gtest.h>

TEST(ServerAddress, Parses)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* host;
        int port;
    };
    // A missing port becomes 7979, but "host:" with nothing after the colon is refused. 0 and
    // 65536 lie just outside the range of ports. Brackets let an IPv6 address carry a port and are
    // dropped from the host.
    const Case cases[] = {
        {"localhost", true, "localhost", 7979},
        {"127.0.0.1:8000", true, "127.0.0.1", 8000},
        {"game.example.id:7979", true, "game.example.id", 7979},
        {"[::1]", true, "::1", 7979},
        {"[::1]:9000", true, "::1", 9000},
        {"", false, "", 0},
        {"host:", false, "", 0},
        {":80", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:80x", false, "", 0},
        {"ho st", false, "", 0},
        {"host:1:2", false, "", 0},
        {"[::1", false, "", 0},
        {"[::1]x", false, "", 0},
        {"a;rm -rf", false, "", 0},
    };
    for (const Case& c : cases) {
        auto a = parseServerAddress(c.text);
        ASSERT_EQ(a.has_value(), c.ok) << c.text;
        // A refused text leaves the optional empty, so host and port may be read only here.
        if (c.ok) {
            EXPECT_EQ(a->host, c.host);
            EXPECT_EQ(a->port, c.port);
        }
    }
}

TEST(ServerAddress, EnvironmentOverridesTheBuiltInHost)
{
    std::string error;
    // Null means that no address is configured, the way getenv reports an unset variable.
    auto builtIn = configuredServerAddress(nullptr, error);
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(builtIn->port, 7979);
    auto env = configuredServerAddress("10.1.2.3:1234", error);
    ASSERT_TRUE(env);
    EXPECT_EQ(env->host, "10.1.2.3");
    EXPECT_FALSE(configuredServerAddress("bad host", error));
    EXPECT_NE(error.find("bad host"), std::string::npos);
}
