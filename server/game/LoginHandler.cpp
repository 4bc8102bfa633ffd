// Login "i": product and version checks, the limits of attempts, the password (checked off the
// request: the answer goes out when the check is done), the failed-login lock, a second login
// of the same player, and the answer that puts the player back where the game was left.
#include "game/GambleDeal.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameLog.h"
#include "game/Messages.h"
#include "proto/Messages.h"
#include "store/AccountLock.h"
#include "store/Books.h"
#include "store/Db.h"
#include "store/Ledger.h"

#include <QtGlobal>

#include <algorithm>

namespace game {

namespace {

constexpr const char* WrongLogin = "Username atau password salah";
constexpr const char* LockedLogin = "Terlalu banyak percobaan login. Silakan coba lagi 5 menit lagi";
constexpr const char* OtherProduct = "Program ini tidak dapat dipakai di server ini";
constexpr const char* OldVersion = "Versi program Anda sudah lama, silakan update program Anda";
constexpr const char* AddressLocked =
    "Terlalu banyak percobaan login dari alamat Anda. Silakan coba lagi nanti";
constexpr const char* Busy = "Server sedang sibuk, silakan coba lagi sebentar";
constexpr const char* AccountLocked = "Akun Anda dikunci oleh operator. Silakan hubungi operator";

// A login answer without a table: the outcome, no credit or balance, and why.
std::string refusal(int outcome, const char* text)
{
    return msg::compose(msg::LoginAnswer{.outcome = outcome, .credit = 0, .balance = 0, .notice = text});
}

} // namespace

bool Game::addressLocked(const std::string& address)
{
    return loginLimits_.locked(address, clock_());
}

std::string Game::addressRefusal()
{
    return refusal(0, AddressLocked);
}

void Game::refuseLogin(Context& c, const std::string& answer)
{
    // A connection that has not logged in serves nothing else: it ends after the answer (the
    // client closes its side on a refusal too), so each attempt costs a new connection.
    send(c.id, answer);
    commit_.closeAfter(c.id);
    c.session.refused = true;
}

void Game::onLogin(Context& c)
{
    const auto request = msg::read<msg::Login>(c.message);
    if (msg::ToLower(request.product) != settings_.product) {
        refuseLogin(c, refusal(3, OtherProduct));
        return;
    }
    if (request.version.val() < settings_.minVersion) {
        if (!settings_.updateUrl.empty())
            refuseLogin(c, msg::compose(msg::UpdateOffer{.url = fieldText(settings_.updateUrl, 1000),
                                                         .size = settings_.updateSize,
                                                         .page = fieldText(settings_.updatePage, 1000)}));
        else
            refuseLogin(c, refusal(3, OldVersion));
        return;
    }
    if (loginLimits_.locked(c.session.address, c.now)) {
        refuseLogin(c, addressRefusal());
        return;
    }
    if (static_cast<int>(queuedChecks_.size()) >= settings_.loginQueue) {
        refuseLogin(c, refusal(0, Busy));
        return;
    }
    LoginAttempt attempt{c.id, store::normaliseName(request.user), 0, c.session.address};
    // Unknown and malformed names are checked against a dummy hash: every refusal costs the
    // same, so the time of an answer does not tell which names exist.
    std::string hash = dummyHash_;
    if (store::validName(attempt.name)) {
        if (store::loginLocked(db_, attempt.name, c.now)) {
            refuseLogin(c, refusal(0, LockedLogin));
            return;
        }
        if (const std::optional<store::Account> account = store::findAccount(db_, attempt.name)) {
            attempt.accountId = account->id;
            hash = store::passwordHash(db_, account->id);
        }
    }
    // The check is queued once this request is committed; the session's later requests wait.
    commit_.afterCommit([this, attempt, hash = std::move(hash), password = request.password]() mutable {
        const auto s = sessions_.find(attempt.session);
        if (s == sessions_.end())
            return;
        s->second.loginPending = true;
        queuedChecks_.push_back({attempt, std::move(hash), std::move(password)});
        startChecks();
    });
}

void Game::startChecks()
{
    if (startingChecks_)
        return; // a check finished at once (inline) inside the loop below: the loop goes on
    startingChecks_ = true;
    for (bool started = true; started;) {
        started = false;
        for (size_t i = 0; i < queuedChecks_.size() && checksInFlight_ < settings_.loginChecks; ++i) {
            const auto it = queuedChecks_.begin() + static_cast<std::ptrdiff_t>(i);
            if (!sessions_.count(it->attempt.session)) { // left while waiting
                queuedChecks_.erase(it);
                --i;
                continue;
            }
            if (!loginLimits_.mayStart(it->attempt.address))
                continue;
            QueuedCheck job = std::move(*it);
            queuedChecks_.erase(it);
            ++checksInFlight_;
            loginLimits_.checkStarted(job.attempt.address);
            // May finish at once and queue more: the scan starts over.
            checkPlayerPassword(*check_, std::move(job.hash), std::move(job.password),
                                [this, attempt = job.attempt](bool ok) { loginChecked(attempt, ok); });
            started = true;
            break;
        }
    }
    startingChecks_ = false;
}

void Game::loginChecked(const LoginAttempt& attempt, bool ok)
{
    --checksInFlight_;
    const int64_t now = clock_();
    loginLimits_.checkEnded(attempt.address, !ok, now);
    startChecks();
    const auto it = sessions_.find(attempt.session);
    if (it == sessions_.end()) {
        // Gone while the password was checked: a failure still counts against the name.
        if (!ok && store::validName(attempt.name))
            commit_.transact([&] { store::recordLoginFailure(db_, attempt.name, now); });
        return;
    }
    it->second.loginPending = false;
    const msg::Message none;
    Context c{*this, attempt.session, it->second, none, now};
    // A login changes only its own player's rows; a refusal counts against the name.
    commit_.transact([&] { finishLogin(c, attempt, ok); }, attempt.session,
                     ok && attempt.accountId != 0 ? Owners{attempt.accountId} : Owners{});
    if (it->second.refused) {
        transport_.close(attempt.session);
        return;
    }
    releaseWaiting(attempt.session);
}

void Game::releaseWaiting(SessionId id)
{
    const auto it = sessions_.find(id);
    if (it == sessions_.end())
        return;
    // The requests that arrived behind the check, in order, each on its own. One of them may
    // start a check again: the rest then wait behind that one.
    std::deque<std::string> waiting = std::move(it->second.waiting);
    it->second.waiting.clear();
    while (!waiting.empty()) {
        const auto s = sessions_.find(id);
        if (s == sessions_.end())
            return;
        if (s->second.loginPending) {
            waiting.insert(waiting.end(), std::make_move_iterator(s->second.waiting.begin()),
                           std::make_move_iterator(s->second.waiting.end()));
            s->second.waiting = std::move(waiting);
            return;
        }
        const std::string text = std::move(waiting.front());
        waiting.pop_front();
        received(id, text);
    }
}

template <typename Outcome>
void Game::offRequest(Context& c, std::function<void(std::function<void(Outcome)>)> start,
                      std::function<void(Context&, Outcome)> finish)
{
    const int64_t account = c.session.accountId;
    commit_.afterCommit([this, id = c.id, account, start = std::move(start), finish = std::move(finish)] {
        const auto s = sessions_.find(id);
        if (s == sessions_.end())
            return;
        s->second.loginPending = true;
        start([this, id, account, finish](Outcome outcome) {
            const auto it = sessions_.find(id);
            if (it == sessions_.end())
                return;
            it->second.loginPending = false;
            if (it->second.accountId == account) {
                const msg::Message none;
                Context done{*this, id, it->second, none, clock_()};
                commit_.transact([&] { finish(done, std::move(outcome)); }, id);
            }
            if (!it->second.refused)
                releaseWaiting(id);
        });
    });
}

void Game::checkThen(Context& c, std::string password, std::function<void(Context&, bool)> finish)
{
    offRequest<bool>(
        c,
        [this, hash = store::passwordHash(db_, c.session.accountId),
         password = std::move(password)](std::function<void(bool)> done) mutable {
            checkPlayerPassword(*check_, std::move(hash), std::move(password), std::move(done));
        },
        std::move(finish));
}

void Game::hashThen(Context& c, std::string password, std::function<void(Context&, std::string)> finish)
{
    offRequest<std::string>(
        c,
        [this, password = std::move(password)](std::function<void(std::string)> done) mutable {
            check_->hash(std::move(password), settings_.pwhash, std::move(done));
        },
        std::move(finish));
}

void Game::finishLogin(Context& c, const LoginAttempt& attempt, bool ok)
{
    const std::optional<store::Account> account =
        ok && attempt.accountId != 0 ? store::accountById(db_, attempt.accountId) : std::nullopt;
    if (!account) {
        if (store::validName(attempt.name)) {
            store::recordLoginFailure(db_, attempt.name, c.now);
            qCInfo(lcGame, "login refused for %s", attempt.name.c_str());
        }
        refuseLogin(c, refusal(0, WrongLogin));
        return;
    }
    const std::string& name = account->name;
    store::clearLoginFailures(db_, name);
    // Told only after the right password: the lock does not show who has an account.
    if (store::accountLocked(db_, account->id)) {
        qCInfo(lcGame, "login of %s refused: the account is locked", name.c_str());
        refuseLogin(c, refusal(0, AccountLocked));
        return;
    }

    // A second login of the same player: the first connection is told and closed.
    std::optional<SessionId> replaced;
    const auto previous = online_.find(account->id);
    if (previous != online_.end() && previous->second != c.id) {
        replaced = previous->second;
        send(*replaced, msg::compose(msg::UserNotice{.text = SecondLogin, .mode = "2"}));
        commit_.closeAfter(*replaced);
    }
    markOnline(account->id, c.id);
    store::recordLogin(db_, account->id, c.now);
    commit_.afterCommit([this, id = c.id, accountId = account->id, name, replaced] {
        if (replaced) {
            const auto old = sessions_.find(*replaced);
            if (old != sessions_.end())
                old->second.accountId = 0; // its close must not hang the seat of the new session
        }
        const auto s = sessions_.find(id);
        if (s == sessions_.end())
            return;
        s->second.accountId = accountId;
        s->second.name = name;
        s->second.idleNoticeSent = false;
        online_[accountId] = id;
    });
    qCInfo(lcGame, "login of %s", name.c_str());
    welcome(c, *account);
    servicesAfterLogin(c, *account);
}

out::TableFigures Game::tableFigures(const store::Seat& seat, int64_t balance)
{
    const std::optional<store::TableState> table = store::loadTable(db_, seat.tableNo);
    out::TableFigures t;
    t.tableNo = seat.tableNo;
    t.room = table ? table->room : 0;
    if (table)
        t.figures = table->jackpot;
    t.credit = seat.credit;
    t.balance = balance;
    t.announcement = settings_.announcement;
    return t;
}

void Game::welcome(Context& c, const store::Account& account)
{
    std::optional<store::Seat> seat = store::seatOf(db_, account.id);
    if (seat) {
        store::setHung(db_, account.id, std::nullopt);
        std::optional<store::Round> round = store::latestRound(db_, account.id);
        if (round && round->open() && round->tableNo == seat->tableNo) {
            if (round->state == store::RoundState::GambleWon) {
                // The client resumes a double-up in its guess phase: deal the stake a fresh row.
                dealGambleRow(*round, dealer_);
                round->gambleRequest.clear();
                round->gambleAnswer.clear();
                round->state = store::RoundState::GambleOpen;
                store::updateRound(db_, *round);
            }
            const out::TableFigures t = tableFigures(*seat, account.balance);
            if (round->state == store::RoundState::Betting)
                send(c.id, out::resumeBetting(*round, t));
            else if (round->state == store::RoundState::Result)
                send(c.id, out::resumeResult(*round, t));
            else
                send(c.id, out::resumeGamble(*round, t));
            return;
        }
        if (seat->credit > 0) {
            const out::TableFigures t = tableFigures(*seat, account.balance);
            send(c.id, msg::compose(msg::LoginAnswer{.outcome = 4,
                                                     .credit = seat->credit,
                                                     .balance = account.balance,
                                                     .notice = settings_.announcement,
                                                     .tableNo = t.tableNo,
                                                     .room = t.room,
                                                     .royalFigure = t.figures[0],
                                                     .fiveKindFigure = t.figures[1],
                                                     .straightFlushFigure = t.figures[2],
                                                     .fourKindFigure = t.figures[3]}));
            return;
        }
        store::freeSeat(db_, seat->tableNo);
    }
    send(c.id, msg::compose(msg::LoginAnswer{
                   .outcome = 2, .credit = 0, .balance = account.balance, .notice = settings_.announcement}));
}

} // namespace game
