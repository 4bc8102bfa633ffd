#pragma once
// A gtest fixture around kelvira-server run as a program (see support/ServerProcess.h), with
// the announcement "Halo", and a team of bots to play on it.

#include "bot/Player.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace servertest {

// Eight bot players bot1..bot8 (password rahasia1) spread over the rooms, gambling every other
// win; their accounts are the caller's to add, with a million coins each.
inline std::vector<bot::PlayerConfig> botTeam(quint16 port, int rounds, uint32_t firstSeed)
{
    const int tables[] = {1, 51, 101, 181, 351, 481, 2, 482};
    std::vector<bot::PlayerConfig> players;
    for (int i = 0; i < 8; ++i) {
        bot::PlayerConfig c;
        c.port = port;
        c.name = "bot" + std::to_string(i + 1);
        c.password = "rahasia1";
        c.table = tables[i];
        c.rounds = rounds;
        c.gambleChance = 0.5;
        c.seed = firstSeed + static_cast<uint32_t>(i);
        players.push_back(c);
    }
    return players;
}

class ServerProgram : public ::testing::Test
{
  protected:
    ServerProgram() { server_.configure("announcement=Halo\n"); }
    void TearDown() override
    {
        // What the server and the commands wrote, for a test that failed.
        if (HasFailure())
            std::fprintf(stderr, "%s\n", server_.output().toLocal8Bit().constData());
    }
    void configure(const QByteArray& lines) { server_.configure(lines); }
    // Starts the server, with more words on its command line if given.
    void start(const QStringList& words = {})
    {
        ASSERT_TRUE(server_.start(words)) << "the server does not listen";
    }
    // Runs an administration command; returns its exit code.
    int admin(const QStringList& words, QString* output = nullptr) { return server_.admin(words, output); }

    ServerProcess server_;
};

} // namespace servertest
