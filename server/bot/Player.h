#pragma once
// A scripted player: logs in, sits at its table, puts credit on it and plays rounds through
// the real protocol, with gambles now and then. It keeps its own account of the money and
// checks every figure the server sends against it; after a lost connection it logs in again
// and checks that the resumed figures lose or double nothing.

#include "bot/Connection.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <array>
#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace bot {

struct PlayerConfig
{
    QString host = "127.0.0.1";
    quint16 port = 7979;
    std::string name;
    std::string password;
    int table = 481;            // 0: stays in the lobby and sends heartbeats, `rounds` of them
    int rounds = 100;           // rounds to finish, then the player stops
    double gambleChance = 0.3;  // of gambling a win that may be gambled
    double openAllChance = 0.1; // of opening all cards at a step instead of betting
    int thinkMs = 0;            // pause before each request
    double thinkSpread = 0;     // each pause drawn from thinkMs * (1 +- spread): the same mean
    bool reconnect = true;      // log in again after a lost connection
    uint32_t seed = 1;
};

struct PlayerStats
{
    int rounds = 0;
    int requests = 0;
    int gambles = 0;
    int reconnects = 0;
    int resumes = 0;                   // j, pg or k after a login
    std::vector<uint32_t> latencyUs;   // request to answer, logins apart
    std::vector<uint32_t> loginUs;     // login to its answer (the password check included)
    std::vector<std::string> problems; // figures that did not add up, unexpected answers
};

class Player : public QObject
{
    Q_OBJECT
  public:
    explicit Player(PlayerConfig config, QObject* parent = nullptr);
    void start();
    bool done() const { return done_.load(); } // may be read from another thread
    const PlayerStats& stats() const { return stats_; }
    // Money as the player knows it: balance + table credit + stake, in coins.
    int64_t money() const { return balance_ + credit_ + stake_; }

  signals:
    void finished();

  private:
    enum class Phase
    {
        Login,
        Join,
        Lobby,
        CreditIn,
        Betting,
        Result,
        Gamble,
        GambleWon,
        Stopped
    };

    void request(const std::string& text, const char* expect);
    void onMessage(const std::string& text);
    void onClosed();
    void next(); // the next request of the script
    void problem(const std::string& what);
    void finish();

    void onLogin(const std::string& word, const std::string& text);
    void onStep(const std::string& text);
    void onResult(const std::string& text);
    void onGambleRow(const std::string& text);
    void onGuess(const std::string& text);
    // The money a result pays, in coins, from its fields.
    int64_t payoutOf(int row, int hitRow, bool murni, int prize, bool fullHouseBonus) const;
    // After a lost connection: is the money the server shows one the pending request allows?
    void checkResumedMoney(const std::vector<int64_t>& allowed);

    int divisor() const;
    int maxBet() const;
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    PlayerConfig config_;
    Connection connection_;
    std::mt19937 rng_;
    QTimer think_;
    QElapsedTimer clock_;
    PlayerStats stats_;
    std::atomic<bool> done_{false};
    bool connectedOnce_ = false; // a player that never got a connection is told apart from a lost one

    Phase phase_ = Phase::Login;
    std::string expect_; // the word the pending request is answered with; empty when none
    std::string pendingText_;
    qint64 sentAt_ = 0;
    bool afterLoss_ = false;  // the connection was lost with the state below unconfirmed
    std::string lostPending_; // the request that was out when it was lost
    int64_t moneyAtLoss_ = 0;
    int64_t lostStake_ = 0;
    int lostBet_ = 0; // table credits the lost request bets if it went through

    int64_t balance_ = 0;       // coins
    int64_t credit_ = 0;        // coins
    int64_t stake_ = 0;         // coins
    int step_ = 0;              // last step answered
    std::array<int, 4> bets_{}; // table credits
    int win_ = 0;               // the hand's win of the last result, table credits
    bool gambleable_ = false;
};

} // namespace bot
