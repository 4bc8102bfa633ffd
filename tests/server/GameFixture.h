#pragma once
// A game on a fresh database (a file, or a PostgreSQL schema: see support/TestDatabase.h) with a
// transport that records what it would send, a dealer that deals scripted cards, and a clock the
// test moves.

#include "game/Dealer.h"
#include "game/Game.h"
#include "store/Db.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace servertest {

class RecordingTransport : public game::Transport
{
  public:
    void deliver(game::SessionId session, const std::string& text) override { sent[session].push_back(text); }
    void close(game::SessionId session) override { closed.insert(session); }

    std::map<game::SessionId, std::deque<std::string>> sent;
    std::set<game::SessionId> closed;
};

// Deals the decks it is given (each a prefix of cards, the rest in order), then ordered decks;
// uniform() answers from its queue, else bound - 1 (so no jackpot hit unless asked for).
class ScriptedDealer : public game::Dealer
{
  public:
    game::Deck shuffled() override;
    uint32_t uniform(uint32_t bound) override;
    // Scripted deals stand as dealt unless a test lets the round choose its unseen cards.
    bool keepsDealtCards() const override { return keepDeal; }

    void next(const std::string& cards); // readable cards, e.g. "As Ks Qs Js Ts 2h 3d"
    std::deque<game::Deck> decks;
    std::deque<uint32_t> numbers;
    bool keepDeal = true;
};

// Password checks and new hashes that finish only when the test lets them, as the hashing
// threads' would.
class HeldPasswordWork : public game::PasswordCheck
{
  public:
    void check(std::string hash, std::string password, std::function<void(bool)> done) override;
    void hash(std::string password, store::PwhashLimits limits,
              std::function<void(std::string)> done) override;
    // Runs what is held now; work it starts is held again.
    void finishAll();

    struct Job
    {
        std::string hash; // the stored hash a check is against (empty for a new hash)
        std::function<void()> finish;
    };
    std::deque<Job> held;
    int started = 0; // checks started
};

class GameTest : public ::testing::Test
{
  protected:
    GameTest();
    // Every test ends with the money adding up.
    void TearDown() override { expectMoneyAddsUp(); }

    // Adds an account (fast password hashing) with a balance.
    int64_t addPlayer(const std::string& name, int64_t balance, const std::string& password = "rahasia1");
    // Opens a session from an address without logging in.
    game::SessionId connect(const std::string& address = "127.0.0.1");
    // Opens a session and logs it in; returns the session.
    game::SessionId login(const std::string& name, const std::string& password = "rahasia1");
    // Sends a text and returns everything the session got for it.
    std::vector<std::string> send(game::SessionId s, const std::string& text);
    // The one answer to a request, announcements and the pushes after a login aside (fails the test when
    // there is not exactly one).
    std::string ask(game::SessionId s, const std::string& text);
    // Announcements and what a login brings besides its answer ("ma", "lc", "rdp").
    static bool isPush(const std::string& text);
    // Logs in, joins a table and puts credit on it (one "v:").
    game::SessionId seated(const std::string& name, int table, int64_t balance);

    int64_t balance(const std::string& name);
    int64_t credit(const std::string& name); // coins on the seat, 0 without one
    int ledgerCount(const char* kind);
    // Balances, credits and stakes against the ledger, and money in against money out.
    void expectMoneyAddsUp();

    QTemporaryDir dir_;
    TestDatabase database_{dir_.filePath("game.db").toStdString()};
    std::unique_ptr<store::Db> db_;
    RecordingTransport transport_;
    ScriptedDealer dealer_;
    int64_t now_ = 1'700'000'000;
    game::Settings settings_;
    std::unique_ptr<game::Game> game_;
    game::SessionId nextSession_ = 1;
};

// Fields of a text, 1-based as the protocol numbers them (index 0 is the command word).
std::vector<std::string> fields(const std::string& text);

} // namespace servertest
