// Several processes on one database: which process holds a player, pushes passed to it, and
// the seats of players whose process died.
//
// A message between processes is "origin<TAB>kind<TAB>target<TAB>text": kind 'd' delivers text
// to the player target, 'k' delivers it and closes the connection (the seat hangs as after a
// drop), 'r' does the same for a connection replaced by a login on another process (the seat
// stays with the new one), 'c' sends the player's waiting chat replies (text when none was
// stored), 'a' sends text to every player here, or those at table target when it is not 0.
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameLog.h"
#include "proto/MessageText.h"
#include "proto/Messages.h"
#include "store/Db.h"
#include "store/Processes.h"
#include "store/Rounds.h"
#include "store/Tables.h"

#include <QtGlobal>

#include <charconv>

namespace game {

namespace {

std::optional<int64_t> number(std::string_view text)
{
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

} // namespace

void Game::markOnline(int64_t accountId, SessionId session)
{
    if (shared()) {
        const std::optional<int64_t> previous = store::onlineProcess(db_, accountId);
        if (previous && *previous != cluster_.processId)
            publish(static_cast<char>(PushKind::Replaced), accountId,
                    msg::compose(msg::UserNotice{.text = SecondLogin, .mode = "2"}));
    }
    store::setOnline(db_, accountId, cluster_.processId, session);
}

bool Game::releaseOnline(int64_t accountId, SessionId session)
{
    return store::clearOnline(db_, accountId, cluster_.processId, session);
}

void Game::hangOrFree(int64_t accountId, int64_t now)
{
    const std::optional<store::Seat> seat = store::seatOf(db_, accountId);
    if (!seat)
        return;
    const std::optional<store::Round> round = store::latestRound(db_, accountId);
    if (seat->credit == 0 && !(round && round->open()))
        store::freeSeat(db_, seat->tableNo);
    else
        store::setHung(db_, accountId, now);
}

void Game::publish(char kind, int64_t target, const std::string& text)
{
    if (!cluster_.peers)
        return;
    std::string m = std::to_string(cluster_.processId);
    m += '\t';
    m += kind;
    m += '\t';
    m += std::to_string(target);
    m += '\t';
    m += text;
    cluster_.peers->publish(m);
}

bool Game::pushTo(int64_t accountId, const std::string& text, PushKind kind)
{
    const auto local = online_.find(accountId);
    if (local != online_.end()) {
        const SessionId session = local->second;
        if (kind == PushKind::Chat) {
            if (!sendWaitingReplies(session, accountId))
                send(session, text);
            return true;
        }
        send(session, text);
        if (kind == PushKind::Kick || kind == PushKind::Replaced)
            commit_.closeAfter(session);
        return true;
    }
    if (!shared())
        return false;
    const std::optional<int64_t> holder = store::onlineProcess(db_, accountId);
    if (!holder || *holder == cluster_.processId)
        return false;
    publish(static_cast<char>(kind), accountId, text);
    return true;
}

int Game::sendHere(const std::string& text, int64_t tableNo)
{
    int count = 0;
    for (const auto& [account, session] : online_) {
        if (tableNo != 0) {
            const std::optional<store::Seat> seat = store::seatOf(db_, account);
            if (!seat || seat->tableNo != tableNo)
                continue;
        }
        send(session, text);
        ++count;
    }
    return count;
}

int Game::sendToAll(const std::string& text, int64_t tableNo)
{
    int count = sendHere(text, tableNo);
    if (shared()) {
        publish('a', tableNo, text);
        count += static_cast<int>(
            store::onlineElsewhere(db_, cluster_.processId, clock_() - cluster_.liveSeconds, tableNo));
    }
    return count;
}

void Game::fromPeer(std::string_view message)
{
    // origin, kind, target, then the text (which may hold anything but a line end).
    std::string_view rest = message;
    std::string_view parts[3];
    for (auto& part : parts) {
        const size_t tab = rest.find('\t');
        if (tab == std::string_view::npos)
            return;
        part = rest.substr(0, tab);
        rest.remove_prefix(tab + 1);
    }
    const std::optional<int64_t> origin = number(parts[0]);
    const std::optional<int64_t> target = number(parts[2]);
    if (!origin || !target || parts[1].size() != 1 || *origin == cluster_.processId)
        return;
    const char kind = parts[1][0];
    const std::string text(rest);
    if (kind == 'a') {
        commit_.transact([&] { sendHere(text, *target); });
        return;
    }
    const auto local = online_.find(*target);
    if (local == online_.end())
        return;
    const SessionId session = local->second;
    const int64_t accountId = *target;
    commit_.transact([&] {
        switch (kind) {
        case 'd':
            send(session, text);
            break;
        case 'c':
            if (!sendWaitingReplies(session, accountId))
                send(session, text);
            break;
        case 'k':
            send(session, text);
            commit_.closeAfter(session);
            break;
        case 'r': {
            // Only when the other process holds the player now (not a stale word about an
            // older login).
            const std::optional<int64_t> holder = store::onlineProcess(db_, accountId);
            if (holder && *holder == cluster_.processId)
                return;
            send(session, text);
            commit_.closeAfter(session);
            commit_.afterCommit([this, session, accountId] {
                const auto s = sessions_.find(session);
                if (s != sessions_.end())
                    s->second.accountId = 0; // its close must not hang the seat of the new login
                const auto o = online_.find(accountId);
                if (o != online_.end() && o->second == session)
                    online_.erase(o);
            });
            break;
        }
        default:
            break;
        }
    });
}

void Game::peersTick()
{
    if (!shared())
        return;
    const int64_t now = clock_();
    commit_.transact([&] {
        if (!store::touchProcess(db_, cluster_.processId, now)) {
            // Taken for dead during a stall: this process's players are its own again.
            qCWarning(lcGame, "this process was taken for dead by the others; marking its players again");
            for (const auto& [account, session] : online_) {
                store::setOnline(db_, account, cluster_.processId, session);
                if (store::seatOf(db_, account))
                    store::setHung(db_, account, std::nullopt);
            }
        }
        hangOrphanSeats(now);
    });
}

void Game::hangOrphanSeats(int64_t now)
{
    const int64_t liveSince = now - cluster_.liveSeconds;
    for (const store::OrphanSeat& orphan : store::orphanSeats(db_, liveSince)) {
        if (online_.count(orphan.accountId))
            continue;
        qCInfo(lcGame, "the seat at table %lld hangs: its player's server process is gone",
               static_cast<long long>(orphan.tableNo));
        hangOrFree(orphan.accountId, now);
    }
    store::forgetDeadProcesses(db_, liveSince);
}

void Game::leaveCluster()
{
    if (!shared())
        return;
    commit_.transact([&] { store::removeProcess(db_, cluster_.processId); });
}

} // namespace game
