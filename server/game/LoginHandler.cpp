// Login "i": product and version checks, the password, the failed-login lock, a second login
// of the same player, and the answer that puts the player back where the game was left.
#include "game/GambleDeal.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/Messages.h"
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
constexpr const char* SecondLogin = "akun Anda baru saja login dari tempat lain";

} // namespace

void Game::onLogin(Context& c)
{
    if (msg::ToLower(c.field(5)) != settings_.product) {
        send(c.id, msg::Compose("i", {"3", "0", "0", OtherProduct}));
        return;
    }
    if (msg::Val(c.field(3)) < settings_.minVersion) {
        if (!settings_.updateUrl.empty())
            send(c.id, msg::Compose("au", {fieldText(settings_.updateUrl, 1000),
                                           std::to_string(settings_.updateSize),
                                           fieldText(settings_.updatePage, 1000)}));
        else
            send(c.id, msg::Compose("i", {"3", "0", "0", OldVersion}));
        return;
    }
    const std::string name = store::normaliseName(c.field(1));
    const std::string& password = c.field(2);
    if (!store::validName(name)) {
        store::verifyPassword(dummyHash_, password);
        send(c.id, msg::Compose("i", {"0", "0", "0", WrongLogin}));
        return;
    }
    if (store::loginLocked(db_, name, c.now)) {
        send(c.id, msg::Compose("i", {"0", "0", "0", LockedLogin}));
        return;
    }
    const std::optional<store::Account> account = store::findAccount(db_, name);
    const bool ok = account ? store::verifyPassword(store::passwordHash(db_, account->id), password)
                            : (store::verifyPassword(dummyHash_, password), false);
    if (!ok) {
        store::recordLoginFailure(db_, name, c.now);
        send(c.id, msg::Compose("i", {"0", "0", "0", WrongLogin}));
        qInfo("login refused for %s", name.c_str());
        return;
    }
    store::clearLoginFailures(db_, name);

    // A second login of the same player: the first connection is told and closed.
    std::optional<SessionId> replaced;
    const auto previous = online_.find(account->id);
    if (previous != online_.end() && previous->second != c.id) {
        replaced = previous->second;
        send(*replaced, msg::Compose("u", {SecondLogin, "2"}));
        closing_.push_back(*replaced);
    }
    afterCommit_.push_back([this, id = c.id, accountId = account->id, name = account->name, replaced] {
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
    qInfo("login of %s", name.c_str());
    welcome(c, *account);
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
            send(c.id,
                 msg::Compose("i", {"4", std::to_string(seat->credit), std::to_string(account.balance),
                                    settings_.announcement, std::to_string(t.tableNo), std::to_string(t.room),
                                    std::to_string(t.figures[0]), std::to_string(t.figures[1]),
                                    std::to_string(t.figures[2]), std::to_string(t.figures[3])}));
            return;
        }
        store::freeSeat(db_, seat->tableNo);
    }
    send(c.id, msg::Compose("i", {"2", "0", std::to_string(account.balance), settings_.announcement}));
}

} // namespace game
