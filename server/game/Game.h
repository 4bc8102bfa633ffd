#pragma once
// The game server's decisions: one request text in, answers out, every change of state and
// money in one database transaction per request. No sockets here: the network layer hands
// texts in and carries the answers out through a Transport.

#include "game/Dealer.h"
#include "game/LoginLimits.h"
#include "game/Metrics.h"
#include "game/PasswordCheck.h"
#include "game/Peers.h"
#include "game/RequestCommit.h"
#include "game/Settings.h"
#include "game/Transport.h"
#include "store/Accounts.h"
#include "store/Engine.h"
#include "store/Profiles.h"
#include "store/Rounds.h"
#include "store/Tables.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace store {
class Db;
}

namespace msg {
struct Message;
}

namespace game {

namespace out {
struct TableFigures;
}

using Clock = std::function<int64_t()>; // seconds since the epoch

class Game
{
  public:
    // With cluster.peers set the process shares its database with others (game/Cluster.cpp).
    Game(store::Db& db, Transport& transport, Dealer& dealer, Clock clock, Settings settings,
         Cluster cluster = {});
    ~Game();

    // Requests handled between these two share one transaction (each in its own savepoint), and
    // their answers go out after its commit: many requests, one commit. Without a batch every
    // request commits on its own (see RequestCommit).
    void beginBatch() { commit_.beginBatch(); }
    void endBatch() { commit_.endBatch(); }

    // The owner locks of a request that changes only its own player's rows (the account, the
    // seat, its table, rounds, ledger lines) and perhaps takes a free table: the account's id,
    // and tableOwner of the table.
    using Owners = RequestCommit::Owners;
    static int64_t tableOwner(int64_t tableNo) { return (int64_t{1} << 31) | tableNo; }

    // Password checks go to this (not owned) instead of running inside the request.
    void setPasswordCheck(PasswordCheck* check) { check_ = check; }

    // A new connection from an address (login attempts, registrations and reset requests are
    // limited per address).
    void opened(SessionId session, std::string address = {});
    // A login waiting for its password check holds back the requests of its session that
    // follow it: they are handled, in order, once it is answered.
    void received(SessionId session, std::string_view text);
    // The connection is gone: the seat and its credit hang (or the seat frees when empty).
    void closed(SessionId session);
    // True while logins from the address are refused without a check (too many failures);
    // the answer they get.
    bool addressLocked(const std::string& address);
    static std::string addressRefusal();

    // Closes the connections that have not logged in (nor wait for a login's check) for this
    // many seconds.
    void closeGuests(int64_t seconds);
    // Periodic work: connections that never log in are closed after two minutes, seated players
    // without a round get the idle notice, and hung credit past its time goes back.
    void tick();

    // Pushes from the operator's side (the control socket of the running server). Each returns
    // false when the player is not online.
    bool pushBalance(std::string_view player, std::string_view text);
    // The player's bonus credit as the answer to "bnc" gives it.
    bool pushBonus(std::string_view player);
    bool pushChat(std::string_view player, std::string_view from, std::string_view text);
    bool pushChatLock(std::string_view player, bool locked);
    // The operator's notices (game/OperatorPushes.cpp): a player is told the text as a forced
    // exit ("u" mode 2) and disconnected, its seat hanging as after a drop (false when offline);
    // the running text "t" goes to every player online, or to one table's (returns how many).
    bool kick(std::string_view player, std::string_view text);
    int announce(std::string_view text, int64_t tableNo = 0);
    // The information notice "u" (empty mode) to every player online; returns how many.
    int noticeAll(std::string_view text);
    // The notice "m" mode "0" (a box; the game goes on) to one player, or to every player online
    // when player is empty; returns how many were told.
    int message(std::string_view text, std::string_view player = {});
    // The "au" update notice for clients older than minVersion (an empty address refuses them).
    void setUpdateNotice(int minVersion, std::string url, int64_t size, std::string page);
    // The login announcement and the chat operator's name ("ma"), for the logins to come.
    void setServiceTexts(std::string announcement, std::string chatOperator);
    const Settings& settings() const { return settings_; }
    // Settings the operator changed while the server runs; they hold from the next request.
    void setSettings(Settings settings) { settings_ = std::move(settings); }
    // Players logged in now.
    std::size_t onlineCount() const { return online_.size(); }
    // Monitoring: the figures kept while serving, and the logins waiting for a password check
    // to start (beyond login_checks).
    const Metrics& metrics() const { return metrics_; }
    std::size_t loginChecksWaiting() const { return queuedChecks_.size(); }
    // A message from another process on the same database (see Peers).
    void fromPeer(std::string_view message);
    // Shows this process alive to the others and hangs the seats of players whose process
    // died. Run every few seconds when the database is shared.
    void peersTick();
    // A clean stop: this process's players are gone (their connections closed) and the others
    // need not wait for it to be seen dead.
    void leaveCluster();

    struct Context; // one request being handled (internal to the handlers)
    // Registers the routes of the member handlers below (game/Game.cpp); the other handlers are
    // free functions of their files (game/Routes.h).
    friend struct MemberRoutes;

  private:
    struct Session
    {
        int64_t openedAt = 0;
        std::string address;
        int64_t accountId = 0;
        std::string name;
        bool idleNoticeSent = false;
        bool loginPending = false; // its password is being checked
        bool refused = false;      // a refused login (or a flood behind one): ends, nothing more is handled
        std::deque<std::string> waiting; // requests behind the pending login
        bool served = false;             // a registration or reset answered before login: nothing more
        int64_t tableHint = 0;           // the table the player last asked to join
    };
    struct LoginAttempt
    {
        SessionId session = 0;
        std::string name;
        int64_t accountId = 0; // 0 for a name without an account
        std::string address;
    };

    // Tells a session that the server cannot keep its changes and closes it.
    void endForStorage(SessionId session);
    // An answer of the request running now, sent once it is committed.
    void send(SessionId session, std::string text) { commit_.send(session, std::move(text)); }
    // What of its player's a request reads first (game/Routes.h, reads), sent ahead of it
    // (RequestCommit::ReadAhead).
    void readAhead(const Session& session, unsigned reads);
    void broadcast(const std::string& text);

    // Requests.
    void onLogin(Context& c);
    // The password check of a login is done: the answer, then the requests that waited.
    void loginChecked(const LoginAttempt& attempt, bool ok);
    void finishLogin(Context& c, const LoginAttempt& attempt, bool ok);
    void refuseLogin(Context& c, const std::string& answer);
    // Hands waiting checks to the password check as far as the limits allow.
    void startChecks();
    // Checks a logged-in player's password off the request, as a login's is: once this request
    // is committed the check starts, the session's later requests wait, and finish runs in a
    // transaction of its own with the outcome (not at all when the session is gone by then).
    void checkThen(Context& c, std::string password, std::function<void(Context&, bool)> finish);
    // The same for hashing a new password: finish gets the hash.
    void hashThen(Context& c, std::string password, std::function<void(Context&, std::string)> finish);
    // The common part: start runs once this request is committed and hands its outcome to the
    // function it is given; finish then runs in a transaction of its own, if the session is still
    // the same player's.
    template <typename Outcome>
    void offRequest(Context& c, std::function<void(std::function<void(Outcome)>)> start,
                    std::function<void(Context&, Outcome)> finish);
    // Handles, in order, the requests that waited behind a session's password check.
    void releaseWaiting(SessionId id);
    void onJoin(Context& c);
    void onLeave(Context& c);
    void onCreditOut(Context& c);
    void onNewRound(Context& c);
    void onStep(Context& c);
    void onGambleStart(Context& c);
    void onGambleGuess(Context& c);
    // Accounts.
    void onRegister(Context& c);
    void onResetRequest(Context& c);
    void onPasswordChange(Context& c);
    // Whether the nickname or the account number is taken: the answer code and text when so.
    std::optional<std::pair<const char*, const char*>> registrationTaken(const store::Registration& r);
    // Bank.
    void onWithdraw(Context& c);
    void onTransfer(Context& c);
    // Their ends once the password is checked.
    void finishWithdraw(Context& c, int64_t amount, bool passwordOk);
    void finishTransfer(Context& c, int64_t amount, int64_t to, const std::string& givenMobile,
                        bool passwordOk);
    // After an accepted login: the operator's name, the chat lock, the operator's replies the
    // player has not seen yet and the deposit account.
    void servicesAfterLogin(Context& c, const store::Account& account);
    // Sends the player's unseen operator replies as chat lines, once; false when there were none.
    bool sendWaitingReplies(SessionId session, int64_t accountId);
    // The account of a player by name.
    std::optional<store::Account> accountNamed(std::string_view player);
    // Pushes: delivered here when the player is connected to this process, else passed to the
    // process that holds the player (kind as in fromPeer). False when the player is offline.
    enum class PushKind : char
    {
        Deliver = 'd',
        Kick = 'k',
        Replaced = 'r',
        Chat = 'c'
    };
    bool pushTo(int64_t accountId, const std::string& text, PushKind kind = PushKind::Deliver);
    // A text for every player online (tableNo 0) or those at one table, on every process; how
    // many were told.
    int sendToAll(const std::string& text, int64_t tableNo = 0);
    // The same for the players of this process only.
    int sendHere(const std::string& text, int64_t tableNo = 0);
    // Seats marked connected that no live process holds hang (or free); dead processes are
    // forgotten.
    void hangOrphanSeats(int64_t now);
    void publish(char kind, int64_t target, const std::string& text);
    bool shared() const { return cluster_.peers != nullptr; }
    // The process marker of a logged-in player; the seat hangs on close only while it is ours.
    void markOnline(int64_t accountId, SessionId session);
    bool releaseOnline(int64_t accountId, SessionId session);
    void hangOrFree(int64_t accountId, int64_t now);

    // At start: seats of players who were connected when the last run ended begin to hang.
    void recover();

    // Rounds.
    // Settles a round whose result or won stake the client has taken without telling us
    // (any later request means it was collected). Returns false while a step or a guess is due.
    // seat, when given, is the player's seat as read: the stake taken onto it is added.
    bool settleCollected(store::Round& round, store::Seat* seat = nullptr);
    // The round's result: credit and balance are the player's figures now, table the table's
    // state now (with this step's bet fed in); nothing of them is read again.
    void finishRound(store::Round& round, int step, int64_t credit, int64_t balance, store::TableState table,
                     std::string_view player);
    void settleHung(const store::Seat& seat);
    // The answer to an accepted login: "i" outcome 2 or 4, or the resume message of an open round.
    void welcome(Context& c, const store::Account& account);
    // The seat's table state with the player's figures, for the login and resume answers.
    out::TableFigures tableFigures(const store::Seat& seat, int64_t balance);

    store::Db& db_;
    Transport& transport_;
    Dealer& dealer_;
    Clock clock_;
    Settings settings_;
    Cluster cluster_;
    std::string dummyHash_; // verified against for unknown names, so both failures cost the same
    InlinePasswordCheck inlineCheck_;
    PasswordCheck* check_ = &inlineCheck_;
    LoginLimits loginLimits_;
    struct QueuedCheck
    {
        LoginAttempt attempt;
        std::string hash;
        std::string password;
    };
    std::deque<QueuedCheck> queuedChecks_; // in the order the logins came
    int checksInFlight_ = 0;
    bool startingChecks_ = false;

    std::unordered_map<SessionId, Session> sessions_;
    std::unordered_map<int64_t, SessionId> online_; // account -> its session
    Metrics metrics_;
    RequestCommit commit_;
};

} // namespace game
