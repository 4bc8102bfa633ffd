#include "game/Game.h"

#include "game/GameContext.h"
#include "game/GameLog.h"
#include "game/Messages.h"
#include "game/Routes.h"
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

// The routes of the requests whose handlers are members of Game: they use its sessions, its
// players online, the password checks or the pushes. The others are registered beside their
// handlers.
struct MemberRoutes
{
    template <void (Game::*handler)(Game::Context&)> static void call(Game::Context& c)
    {
        (c.game.*handler)(c);
    }
    using enum Login;
    using enum Store;

    static inline const Routes::Add<msg::Login> login{{.handler = &call<&Game::onLogin>, .login = Before}};
    static inline const Routes::Add<msg::JoinTable> join{
        {.handler = &call<&Game::onJoin>, .store = OwnRowsAndTable}};
    static inline const Routes::Add<msg::LeaveTable> leave{{.handler = &call<&Game::onLeave>}};
    static inline const Routes::Add<msg::CreditOut> creditOut{
        {.handler = &call<&Game::onCreditOut>,
         .store = OwnRows,
         .reads = reads::Seat | reads::Round | reads::Account | reads::Table}};
    static inline const Routes::Add<msg::NewRound> newRound{
        {.handler = &call<&Game::onNewRound>,
         .store = OwnRows,
         .reads = reads::Seat | reads::Round | reads::Table | reads::Chain | reads::NewRound}};
    // The account for the balance of the result.
    static inline const Routes::Add<msg::StepQuery> step{
        {.handler = &call<&Game::onStep>,
         .store = OwnRows,
         .reads = reads::Seat | reads::Round | reads::Table | reads::Account}};
    static inline const Routes::Add<msg::OpenAllQuery> openAll{
        {.handler = &call<&Game::onStep>,
         .store = OwnRows,
         .reads = reads::Seat | reads::Round | reads::Table | reads::Account}};
    static inline const Routes::Add<msg::GambleStart> gambleStart{
        {.handler = &call<&Game::onGambleStart>, .store = OwnRows, .reads = reads::Seat | reads::Round}};
    static inline const Routes::Add<msg::GambleGuess> gambleGuess{
        {.handler = &call<&Game::onGambleGuess>, .store = OwnRows, .reads = reads::Seat | reads::Round}};
    // Services.
    static inline const Routes::Add<msg::Registration> registration{
        {.handler = &call<&Game::onRegister>, .login = Either}};
    static inline const Routes::Add<msg::PasswordReset> reset{
        {.handler = &call<&Game::onResetRequest>, .login = Before}};
    static inline const Routes::Add<msg::PasswordChange> passwordChange{
        {.handler = &call<&Game::onPasswordChange>}};
    static inline const Routes::Add<msg::Withdrawal> withdrawal{{.handler = &call<&Game::onWithdraw>}};
    static inline const Routes::Add<msg::Transfer> transfer{{.handler = &call<&Game::onTransfer>}};
};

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
    const Route* const route = Routes::registered().find(message->word);
    if (!route)
        return; // not a request
    const Route& r = *route;
    const bool loggedIn = session->second.accountId != 0;
    if ((r.login == Login::Needed && !loggedIn) || (r.login == Login::Before && loggedIn))
        return; // before login only "i", after it everything but "i"
    if (session->second.served)
        return; // the connection is closing after its one request
    Context c{*this, id, session->second, *message, clock_()};
    const auto began = Metrics::Clock::now();
    if (r.store == Store::OwnRowsAndTable)
        if (const std::optional<int64_t> t = joinedTable(c))
            c.session.tableHint = *t;
    if (r.store == Store::None)
        commit_.withoutStore([&] { r.handler(c); });
    else
        commit_.transact([&] { r.handler(c); }, id, ownersOf(r.store, c),
                         r.reads ? [&] { readAhead(c.session, r.reads); } : RequestCommit::ReadAhead());

    // In a batch the commit comes after: this is the request's own part.
    metrics_.request(r.word, Metrics::secondsSince(began));
    commit_.asked(id);
}

void Game::readAhead(const Session& session, unsigned reads)
{
    const int64_t account = session.accountId;
    if (reads & reads::Seat)
        store::seatOfAhead(db_, account);
    if (reads & reads::Round)
        store::latestRoundAhead(db_, account);
    if (reads & reads::Account)
        store::accountByIdAhead(db_, account);
    if (reads & reads::NewRound)
        store::roundIdAhead(db_);
    // The table the player last asked to join: where it sits unless that was refused (then the
    // reads are not used, and the request makes its own).
    if (session.tableHint == 0)
        return;
    if (reads & reads::Table)
        store::loadTableAhead(db_, session.tableHint);
    if ((reads & reads::Chain) && !dealer_.keepsDealtCards())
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
