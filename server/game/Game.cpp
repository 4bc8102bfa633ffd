#include "game/Game.h"

#include "game/GameContext.h"
#include "game/GameLog.h"
#include "game/Messages.h"
#include "proto/Frame.h"
#include "store/Books.h"
#include "store/Db.h"
#include "store/Gauges.h"
#include "store/Ledger.h"
#include "store/Processes.h"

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

struct Route
{
    const char* word;
    bool needsLogin;
    void (Game::*handler)(Game::Context&);
    bool eitherWay = false; // also before login (a registration for a friend comes after it)
    bool stored = true;     // false: the handler reads and writes nothing in the database
    // true: changes only the asking player's own rows (Game::Owners)
    bool shared = false;
    bool takesTable = false; // and may take the free table its first field names
};

} // namespace

Game::Game(store::Db& db, Transport& transport, Dealer& dealer, Clock clock, Settings settings,
           Cluster cluster)
    : db_(db), transport_(transport), dealer_(dealer), clock_(std::move(clock)),
      settings_(std::move(settings)), cluster_(cluster),
      loginLimits_(settings_.loginChecksPerAddress, settings_.loginFailuresPerAddress)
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
    transact([&] {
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

void Game::send(SessionId session, std::string text)
{
    if (text.size() > static_cast<size_t>(frame::MaxPayload)) {
        qCWarning(lcGame, "dropped an answer of %zu characters: it does not fit one frame", text.size());
        return;
    }
    outbox_.emplace_back(session, std::move(text));
}

void Game::broadcast(const std::string& text)
{
    sendHere(text);
    publish('a', 0, text);
}

void Game::endForStorage(SessionId session)
{
    transport_.deliver(session, msg::Compose("u", {StorageDown, "2"}));
    transport_.close(session);
    const auto it = sessions_.find(session);
    if (it != sessions_.end())
        it->second.refused = true;
}

void Game::transact(const std::function<void()>& fn, SessionId asking, const Owners& owners)
{
    outbox_.clear();
    closing_.clear();
    afterCommit_.clear();
    using W = store::Writers;
    const W writers = !owners.empty() && db_.sharesWriters() ? W::Shared : W::Exclusive;
    if (batching_) {
        // An exclusive request waits for every shared writer: the shared batch so far ends here.
        if (batch_ && batchWriters_ == W::Shared && writers == W::Exclusive) {
            finishBatch();
            batchSessions_.clear();
        }
        if (!batch_)
            openBatch(writers);
    }
    try {
        if (batch_) {
            try {
                savepoint(batchWriters_ == W::Shared ? ownerLocks(owners) : std::vector<std::string>());
            } catch (const std::exception& e) {
                // A write the last request left to run later failed here: that request is
                // answered already, so the batch is not kept.
                const auto* db = dynamic_cast<const store::DbError*>(&e);
                if (db && db->later)
                    batchLost_ = true;
                // The savepoint may stand (the owner lock failed): the batch goes on without this.
                try {
                    db_.exec("ROLLBACK TO request; RELEASE request");
                } catch (const std::exception&) {
                }
                throw;
            }
            try {
                fn();
            } catch (...) {
                db_.exec("ROLLBACK TO request; RELEASE request");
                throw;
            }
            releasePending_ = true; // with the next request's savepoint, or by the commit
        } else {
            const auto began = Metrics::Clock::now();
            store::Transaction tx(db_, writers);
            if (writers == W::Shared)
                db_.runEach(ownerLocks(owners));
            fn();
            tx.commit();
            metrics_.transaction(Metrics::secondsSince(began));
        }
    } catch (const std::exception& e) {
        // The request changes nothing; the client's own repeat (or the player) tries again.
        qCWarning(lcGame, "request failed and was rolled back: %s", e.what());
        outbox_.clear();
        closing_.clear();
        afterCommit_.clear();
        // Unless nothing can be written at all: then no repeat will ever be answered.
        const auto* db = dynamic_cast<const store::DbError*>(&e);
        if (asking != 0 && db && db->storageFailure())
            endForStorage(asking);
        return;
    }
    // Taken out first: delivering or closing may come back here for another session.
    auto actions = std::move(afterCommit_);
    auto outbox = std::move(outbox_);
    auto closing = std::move(closing_);
    afterCommit_.clear();
    outbox_.clear();
    closing_.clear();
    for (auto& action : actions)
        action();
    sendOrHold(std::move(outbox), closing, batch_);
}

std::vector<std::string> Game::ownerLocks(const Owners& owners) const
{
    std::vector<std::string> statements;
    for (int64_t key : owners)
        statements.push_back(db_.ownerLock(key));
    return statements;
}

void Game::savepoint(const std::vector<std::string>& then)
{
    std::vector<std::string> statements;
    if (std::exchange(releasePending_, false))
        statements.emplace_back("RELEASE request");
    statements.emplace_back("SAVEPOINT request");
    statements.insert(statements.end(), then.begin(), then.end());
    db_.runEach(statements); // on PostgreSQL one round trip, with the last request's writes
}

void Game::sendOrHold(std::vector<std::pair<SessionId, std::string>>&& outbox,
                      const std::vector<SessionId>& closing, bool hold)
{
    if (hold) {
        // Sent when the batch is committed.
        batchOutbox_.insert(batchOutbox_.end(), std::make_move_iterator(outbox.begin()),
                            std::make_move_iterator(outbox.end()));
        batchClosing_.insert(batchClosing_.end(), closing.begin(), closing.end());
        return;
    }
    for (auto& [session, text] : outbox)
        transport_.deliver(session, text);
    for (SessionId session : closing)
        transport_.close(session);
}

void Game::beginBatch()
{
    if (batching_)
        return;
    batching_ = true;
    batchBeginFailed_ = false;
    batchSessions_.clear();
}

void Game::openBatch(store::Writers writers)
{
    if (batchBeginFailed_)
        return;
    batchBegan_ = Metrics::Clock::now();
    try {
        db_.begin(writers);
    } catch (const std::exception& e) {
        qCWarning(lcGame, "cannot begin a batch: %s", e.what());
        batchBeginFailed_ = true; // the requests run one transaction each
        return;
    }
    batch_ = true;
    batchLost_ = false;
    batchWriters_ = writers;
    releasePending_ = false;
}

void Game::answerWithoutStore(const std::function<void()>& fn)
{
    outbox_.clear();
    closing_.clear();
    fn();
    auto outbox = std::move(outbox_);
    auto closing = std::move(closing_);
    outbox_.clear();
    closing_.clear();
    // Behind the earlier answers of the same batch.
    sendOrHold(std::move(outbox), closing, batching_);
}

void Game::endBatch()
{
    if (!batching_)
        return;
    batching_ = false;
    finishBatch();
    batchSessions_.clear();
}

void Game::finishBatch()
{
    auto outbox = std::move(batchOutbox_);
    auto closing = std::move(batchClosing_);
    batchOutbox_.clear();
    batchClosing_.clear();
    if (!batch_) {
        for (auto& [session, text] : outbox)
            transport_.deliver(session, text);
        for (SessionId session : closing)
            transport_.close(session);
        return;
    }
    batch_ = false;
    try {
        if (batchLost_)
            throw store::DbError("a write of the batch failed");
        db_.runEach({"COMMIT"}); // with the last request's writes
        metrics_.transaction(Metrics::secondsSince(batchBegan_));
    } catch (const std::exception& e) {
        // Nothing of the batch is kept: no answer goes out, and the sessions that asked are
        // closed, since what they hold in memory may no longer match the database.
        qCWarning(lcGame, "a batch of requests failed to commit: %s", e.what());
        try {
            db_.exec("ROLLBACK");
        } catch (const std::exception&) {
        }
        std::sort(batchSessions_.begin(), batchSessions_.end());
        batchSessions_.erase(std::unique(batchSessions_.begin(), batchSessions_.end()), batchSessions_.end());
        for (SessionId s : batchSessions_)
            endForStorage(s);
        return;
    }
    for (auto& [session, text] : outbox)
        transport_.deliver(session, text);
    for (SessionId session : closing)
        transport_.close(session);
}

void Game::received(SessionId id, std::string_view text)
{
    // clang-format off
    static constexpr Route routes[] = {
        {"i", false, &Game::onLogin},      {"a", true, &Game::onTableList},
        {"b", true, &Game::onJoin, false, true, true, true},        {"c", true, &Game::onSpecialHands},
        {"m", true, &Game::onLeave},       {"kk", true, &Game::onHangLeave},
        {"his", true, &Game::onHistory},   {"y", true, &Game::onHeartbeat, false, false},
        {"v", true, &Game::onCreditIn, false, true, true},
        {"w", true, &Game::onCreditOut, false, true, true},
        {"n", true, &Game::onNewRound, false, true, true},
        {"d", true, &Game::onStep, false, true, true},
        {"e", true, &Game::onStep, false, true, true},
        {"f", true, &Game::onGambleStart, false, true, true},
        {"g", true, &Game::onGambleGuess, false, true, true},
        // Services.
        {"rb", false, &Game::onRegister, true}, {"rx", false, &Game::onResetRequest},
        {"l", true, &Game::onPasswordChange}, {"o", true, &Game::onBankHistory},
        {"p", true, &Game::onWithdraw}, {"q", true, &Game::onTransfer},
        {"kdp", true, &Game::onDepositConfirm}, {"bnc", true, &Game::onBonusQuery},
        {"tbc", true, &Game::onBonusTransfer}, {"s", true, &Game::onChat},
    };
    // clang-format on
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
        if (!r.eitherWay && r.needsLogin != (session->second.accountId != 0))
            return; // before login only "i", after it everything but "i"
        if (session->second.served)
            return; // the connection is closing after its one request
        Context c{id, session->second, *message, clock_()};
        const auto began = Metrics::Clock::now();
        if (!r.stored)
            answerWithoutStore([&] { (this->*r.handler)(c); });
        else
            transact([&] { (this->*r.handler)(c); }, id, ownersOf(r.shared, r.takesTable, c));
        // In a batch the commit comes after: this is the request's own part.
        metrics_.request(r.word, Metrics::secondsSince(began));
        // After the request: a batch it ended before it ran is not its own.
        if (batching_)
            batchSessions_.push_back(id);
        return;
    }
}

Game::Owners Game::ownersOf(bool shared, bool takesTable, const Context& c)
{
    if (!shared)
        return {};
    Owners owners{c.session.accountId};
    if (takesTable)
        if (const std::optional<int64_t> t = wholeField(c.field(1), rooms::FirstTable, rooms::LastTable))
            owners.push_back(tableOwner(*t));
    return owners;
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
    transact([&] {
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
    transact([&] {
        for (const store::Seat& seat : store::idleBefore(db_, now - settings_.idleSeconds)) {
            const auto online = online_.find(seat.accountId);
            if (online == online_.end())
                continue;
            Session& s = sessions_[online->second];
            if (!s.idleNoticeSent) {
                s.idleNoticeSent = true;
                send(online->second, "wg:");
            }
        }
    });
    std::vector<store::Seat> expired;
    transact([&] { expired = store::hungBefore(db_, now - settings_.hangSeconds); });
    // Every process on a shared database samples every process's players: the slot keeps the most.
    transact([&] {
        store::recordOnline(db_, now,
                            shared() ? store::onlineMarkers(db_) : static_cast<int64_t>(online_.size()));
    });
    for (const store::Seat& seat : expired)
        transact([&] { settleHung(seat); });
}

} // namespace game
