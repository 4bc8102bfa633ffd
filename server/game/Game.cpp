#include "game/Game.h"

#include "game/GameContext.h"
#include "game/GameLog.h"
#include "game/Messages.h"
#include "proto/Frame.h"
#include "proto/Messages.h"
#include "store/Books.h"
#include "store/Db.h"
#include "store/Gauges.h"
#include "store/Ledger.h"
#include "store/Processes.h"
#include "store/SeedChains.h"
#include "store/Tables.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <limits>

namespace game {

namespace {

// Requests held behind a login being checked; a client sends a handful at most.
constexpr size_t MaxWaitingRequests = 64;

constexpr const char* StorageDown =
    "Server sedang mengalami gangguan penyimpanan data. Silakan coba lagi nanti";

// When a request is taken.
enum class Login
{
    Needed, // after login only
    Before, // before login only
    Either  // both (a registration for a friend comes after a login)
};

// What a request does to the database.
enum class Store
{
    Exclusive,      // reads and writes anything: waits for every other writer
    None,           // reads and writes nothing stored: no transaction
    OwnRows,        // changes only the asking player's own rows (Game::Owners)
    OwnRowsAndTable // those, and may take the free table its first field names
};

struct Route
{
    const char* word;
    void (Game::*handler)(Game::Context&);
    Login login = Login::Needed;
    Store store = Store::Exclusive;
    // What of the player's it reads first (Reads): sent ahead with the request's savepoint and
    // locks (see readAhead).
    unsigned reads = 0;
};

// The table a join asks for, when its number is one.
std::optional<int64_t> joinedTable(const Game::Context& c)
{
    return msg::read<msg::JoinTable>(c.message).tableNo.whole(rooms::FirstTable, rooms::LastTable);
}

// A request's owners: none unless it changes only its own rows.
Game::Owners ownersOf(Store store, const Game::Context& c)
{
    if (store != Store::OwnRows && store != Store::OwnRowsAndTable)
        return {};
    Game::Owners owners{c.session.accountId};
    if (store == Store::OwnRowsAndTable)
        if (const std::optional<int64_t> t = joinedTable(c))
            owners.push_back(Game::tableOwner(*t));
    return owners;
}

} // namespace

Game::Game(store::Db& db, Transport& transport, Dealer& dealer, Clock clock, Settings settings,
           Cluster cluster)
    : db_(db), transport_(transport), dealer_(dealer), clock_(std::move(clock)),
      settings_(std::move(settings)), cluster_(cluster),
      loginLimits_(settings_.loginChecksPerAddress, settings_.loginFailuresPerAddress),
      commit_(db, transport, metrics_, [this](SessionId session) { endForStorage(session); })
{
    settings_.announcement = fieldText(settings_.announcement, 1000);
    dummyHash_ = store::hashPassword("kelvira-dummy-password-1", settings_.pwhash);
    recover();
}

void Game::recover()
{
    // Nobody is connected here yet. Seats left without a hang time belonged to players
    // connected when the last run ended without a word (a crash, a kill): they hang from now,
    // or free when nothing is left on them. On a shared database only the seats no live
    // process holds.
    const int64_t now = clock_();
    commit_.transact([&] {
        if (shared()) {
            store::registerProcess(db_, cluster_.processId, now);
            hangOrphanSeats(now);
            return;
        }
        for (const store::Seat& seat : store::idleBefore(db_, std::numeric_limits<int64_t>::max()))
            hangOrFree(seat.accountId, now);
        store::clearAllOnline(db_);
    });
}

Game::~Game()
{
    // The database's share of the run: round trips per request (PostgreSQL), ticks included.
    if (const uint64_t trips = db_.roundTrips()) {
        uint64_t requests = 0;
        for (const auto& [kind, h] : metrics_.requests())
            requests += h.count();
        qCInfo(lcGame, "%llu requests handled with %llu database round trips",
               static_cast<unsigned long long>(requests), static_cast<unsigned long long>(trips));
    }
}

void Game::opened(SessionId id, std::string address)
{
    Session s;
    s.openedAt = clock_();
    s.address = std::move(address);
    sessions_.emplace(id, std::move(s));
}

void Game::broadcast(const std::string& text)
{
    sendHere(text);
    publish('a', 0, text);
}

void Game::endForStorage(SessionId session)
{
    transport_.deliver(session, msg::compose(msg::UserNotice{.text = StorageDown, .mode = "2"}));
    transport_.close(session);
    const auto it = sessions_.find(session);
    if (it != sessions_.end())
        it->second.refused = true;
}

void Game::received(SessionId id, std::string_view text)
{
    using enum Login;
    using enum Store;
    using enum Reads;
    static constexpr Route routes[] = {
        {.word = "i", .handler = &Game::onLogin, .login = Before},
        {.word = "a", .handler = &Game::onTableList},
        {.word = "b", .handler = &Game::onJoin, .store = OwnRowsAndTable},
        {.word = "c", .handler = &Game::onSpecialHands},
        {.word = "m", .handler = &Game::onLeave},
        {.word = "kk", .handler = &Game::onHangLeave},
        {.word = "his", .handler = &Game::onHistory},
        {.word = "y", .handler = &Game::onHeartbeat, .store = None},
        {.word = "v", .handler = &Game::onCreditIn, .store = OwnRows, .reads = Seat | Account | Table},
        {.word = "w",
         .handler = &Game::onCreditOut,
         .store = OwnRows,
         .reads = Seat | Round | Account | Table},
        {.word = "n",
         .handler = &Game::onNewRound,
         .store = OwnRows,
         .reads = Seat | Round | Table | Chain | NewRound},
        // The account for the balance of the result.
        {.word = "d", .handler = &Game::onStep, .store = OwnRows, .reads = Seat | Round | Table | Account},
        {.word = "e", .handler = &Game::onStep, .store = OwnRows, .reads = Seat | Round | Table | Account},
        {.word = "f", .handler = &Game::onGambleStart, .store = OwnRows, .reads = Seat | Round},
        {.word = "g", .handler = &Game::onGambleGuess, .store = OwnRows, .reads = Seat | Round},
        // Services.
        {.word = "rb", .handler = &Game::onRegister, .login = Either},
        {.word = "rx", .handler = &Game::onResetRequest, .login = Before},
        {.word = "l", .handler = &Game::onPasswordChange},
        {.word = "o", .handler = &Game::onBankHistory},
        {.word = "p", .handler = &Game::onWithdraw},
        {.word = "q", .handler = &Game::onTransfer},
        {.word = "kdp", .handler = &Game::onDepositConfirm},
        {.word = "bnc", .handler = &Game::onBonusQuery},
        {.word = "tbc", .handler = &Game::onBonusTransfer},
        {.word = "s", .handler = &Game::onChat},
    };
    const auto session = sessions_.find(id);
    if (session == sessions_.end() || session->second.refused)
        return;
    if (session->second.loginPending) {
        if (session->second.waiting.size() >= MaxWaitingRequests) {
            // No client sends this much before its login is answered: the rest is dropped,
            // and the connection ends once the login is answered.
            qCInfo(lcGame, "session %llu sent too much behind its login",
                   static_cast<unsigned long long>(id));
            session->second.refused = true;
            return;
        }
        session->second.waiting.emplace_back(text);
        return;
    }
    const std::optional<msg::Message> message = msg::Split(text);
    if (!message)
        return; // more than 25 fields: not a request
    const std::string word = msg::ToLower(message->word);
    for (const Route& r : routes) {
        if (word != r.word)
            continue;
        const bool loggedIn = session->second.accountId != 0;
        if ((r.login == Needed && !loggedIn) || (r.login == Before && loggedIn))
            return; // before login only "i", after it everything but "i"
        if (session->second.served)
            return; // the connection is closing after its one request
        Context c{id, session->second, *message, clock_()};
        const auto began = Metrics::Clock::now();
        if (r.store == OwnRowsAndTable)
            if (const std::optional<int64_t> t = joinedTable(c))
                c.session.tableHint = *t;
        if (r.store == None)
            commit_.withoutStore([&] { (this->*r.handler)(c); });
        else
            commit_.transact([&] { (this->*r.handler)(c); }, id, ownersOf(r.store, c),
                             r.reads ? [&] { readAhead(c.session, r.reads); } : RequestCommit::ReadAhead());

        // In a batch the commit comes after: this is the request's own part.
        metrics_.request(r.word, Metrics::secondsSince(began));
        commit_.asked(id);
        return;
    }
}

void Game::readAhead(const Session& session, unsigned reads)
{
    const int64_t account = session.accountId;
    if (reads & Reads::Seat)
        store::seatOfAhead(db_, account);
    if (reads & Reads::Round)
        store::latestRoundAhead(db_, account);
    if (reads & Reads::Account)
        store::accountByIdAhead(db_, account);
    if (reads & Reads::NewRound)
        store::roundIdAhead(db_);
    // The table the player last asked to join: where it sits unless that was refused (then the
    // reads are not used, and the request makes its own).
    if (session.tableHint == 0)
        return;
    if (reads & Reads::Table)
        store::loadTableAhead(db_, session.tableHint);
    if ((reads & Reads::Chain) && !dealer_.keepsDealtCards())
        store::currentChainAhead(db_, session.tableHint);
}

void Game::closed(SessionId id)
{
    const auto it = sessions_.find(id);
    if (it == sessions_.end())
        return;
    const int64_t account = it->second.accountId;
    sessions_.erase(it);
    if (account == 0)
        return;
    online_.erase(account);
    const int64_t now = clock_();
    commit_.transact([&] {
        // A later login (here or on another process) has taken the player: its seat stays.
        if (!releaseOnline(account, id))
            return;
        const std::optional<store::Seat> seat = store::seatOf(db_, account);
        if (!seat)
            return;
        std::optional<store::Round> round = store::latestRound(db_, account);
        // Whoever leaves after a won guess has the stake on screen as credit (collected or
        // about to be): it goes onto the table, so the next login finds credit, not a gamble.
        // A guess still due is kept and resumes as one.
        if (round && round->state == store::RoundState::GambleWon)
            settleCollected(*round);
        const int64_t credit = store::seatOf(db_, account)->credit;
        if (credit == 0 && !(round && round->open()))
            store::freeSeat(db_, seat->tableNo); // nothing to keep
        else
            store::setHung(db_, account, now);
    });
}

void Game::closeGuests(int64_t seconds)
{
    const int64_t now = clock_();
    for (const auto& [id, s] : sessions_)
        if (s.accountId == 0 && !s.loginPending && s.openedAt < now - seconds)
            transport_.close(id);
}

void Game::tick()
{
    const int64_t now = clock_();
    closeGuests(120);
    commit_.transact([&] {
        for (const store::Seat& seat : store::idleBefore(db_, now - settings_.idleSeconds)) {
            const auto online = online_.find(seat.accountId);
            if (online == online_.end())
                continue;
            Session& s = sessions_[online->second];
            if (!s.idleNoticeSent) {
                s.idleNoticeSent = true;
                send(online->second, msg::compose(msg::HangTimeout{}));
            }
        }
    });
    std::vector<store::Seat> expired;
    commit_.transact([&] { expired = store::hungBefore(db_, now - settings_.hangSeconds); });
    // Every process on a shared database samples every process's players: the slot keeps the most.
    commit_.transact([&] {
        store::recordOnline(db_, now,
                            shared() ? store::onlineMarkers(db_) : static_cast<int64_t>(online_.size()));
    });
    for (const store::Seat& seat : expired)
        commit_.transact([&] { settleHung(seat); });
}

} // namespace game
