/*
 * Carries out an operator's decision in a fixed order: change the store, write the audit row, then
 * return the words for the player. The store's answer steers the rest: when it reports nothing to
 * decide, the function returns early and leaves neither an audit row nor a push. Nothing here
 * commits or sends anything, so the caller must finish its transaction and deliver the returned
 * words itself. Texts are cleaned once, and that same result is stored, audited and pushed.
 */
#include "console/OperatorActions.h"

#include "game/CoinText.h"
#include "game/Settings.h"
#include "store/AccountLock.h"
#include "store/Audit.h"
#include "store/Chat.h"

#include <sodium.h>

namespace console {

namespace {

// Also used for operator names and message lines; it only converts from UTF-8.
QString name(const std::string& player)
{
    return QString::fromStdString(player);
}

// Shared by approved confirmations and direct bookings, so the player reads the same sentence for
// both.
QString depositText(int64_t amount)
{
    return QString::fromStdString("Deposit sebesar " + game::coinText(amount) + " sudah masuk");
}

// Request 12 over 50000 gives "no 12, 50000", which ties the audit row to its request.
std::string requestDetail(const store::Decided& d, int64_t id)
{
    return "no " + std::to_string(id) + ", " + std::to_string(d.amount);
}

// Searches only the open requests, so an id that was already closed is not found. Both reset
// actions rely on this as their check.
std::optional<store::ResetRequest> openRequest(store::Db& db, int64_t id)
{
    for (const store::ResetRequest& r : store::openResetRequests(db))
        if (r.id == id)
            return r;
    return std::nullopt;
}

} // namespace

// The store decides whether the id is still pending, so a second click on the same request ends at
// the early return and is not audited twice.
std::optional<ActionDone> decideWithdrawal(store::Db& db, std::string_view by, int64_t id, bool pay,
                                           int64_t now)
{
    const std::optional<store::Decided> d =
        pay ? store::payWithdrawal(db, id, now) : store::rejectWithdrawal(db, id, now);
    if (!d)
        return std::nullopt;
    store::audit(db, by, pay ? "withdrawal pay" : "withdrawal reject", d->player, requestDetail(*d, id), now);
    if (pay)
        return ActionDone{*d, {}};
    // The order of the words is fixed: the command, the player, then the text to show.
    return ActionDone{*d, {"balance", name(d->player), "Penarikan dibatalkan, dana kembali ke saldo"}};
}

std::optional<ActionDone> decideConfirmation(store::Db& db, std::string_view by, int64_t id, bool approve,
                                             int64_t now, std::string_view reason)
{
    const std::optional<store::Decided> d =
        approve ? store::approveConfirmation(db, id, now) : store::rejectConfirmation(db, id, now);
    if (!d)
        return std::nullopt;
    // A reason extends the detail: "no 12, 50000, alasan: salah rekening". Without one the clause
    // is left out.
    store::audit(db, by, approve ? "deposit approve" : "deposit reject", d->player,
                 requestDetail(*d, id) + (reason.empty() ? "" : ", alasan: " + std::string(reason)), now);
    if (!approve)
        return ActionDone{*d, {}};
    return ActionDone{*d, {"balance", name(d->player), depositText(d->amount)}};
}

// There is no request behind this deposit, so the audit detail is the bare amount.
ActionDone bookDeposit(store::Db& db, std::string_view by, const store::Account& player, int64_t amount,
                       int64_t now)
{
    const int64_t balance = store::deposit(db, player, amount, now);
    store::audit(db, by, "deposit", player.name, std::to_string(amount), now);
    return ActionDone{{player.name, amount, balance}, {"balance", name(player.name), depositText(amount)}};
}

// The audit records the amount granted, while the returned bonus is the credit after it. The push
// names only the player; a caller that needs the credit takes it from bonus.
BonusGranted grantBonus(store::Db& db, std::string_view by, const store::Account& player, int64_t amount,
                        int64_t now)
{
    const int64_t bonus = store::grantBonus(db, player.id, amount, now);
    store::audit(db, by, "bonus grant", player.name, std::to_string(amount), now);
    return {bonus, {"bonus", name(player.name)}};
}

QStringList chatReply(store::Db& db, std::string_view by, const store::Account& player,
                      const std::string& operatorName, std::string_view text, int64_t now)
{
    // Cleaned before the first use, so the stored line, the audit row and the push cannot differ.
    const std::string line = game::fieldText(std::string(text), 150);
    store::addChatLine(db, player.id, false, operatorName, line, now);
    store::audit(db, by, "chat reply", player.name, line, now);
    return {"chat", name(player.name), name(operatorName), name(line)};
}

QStringList chatLock(store::Db& db, std::string_view by, const store::Account& player, bool locked,
                     int64_t now)
{
    store::setChatLocked(db, player.id, locked);
    store::audit(db, by, locked ? "chat lock" : "chat unlock", player.name, "", now);
    return {"lock", name(player.name), locked ? "1" : "0"};
}

// Unlocking returns an empty push, since there is no session to end.
QStringList accountLock(store::Db& db, std::string_view by, const store::Account& player, bool locked,
                        int64_t now)
{
    store::setAccountLocked(db, player.id, locked);
    store::audit(db, by, locked ? "account lock" : "account unlock", player.name, "", now);
    if (!locked)
        return {};
    return {"kick", name(player.name), "Akun Anda dikunci oleh operator"};
}

QStringList messageNotice(store::Db& db, std::string_view by, std::string_view player, std::string_view text,
                          int64_t now)
{
    const std::string t = game::fieldText(text, 200);
    // Tested after cleaning, so a text made up of spaces counts as empty.
    if (t.find_first_not_of(' ') == std::string::npos)
        return {};
    // The audit writes "semua" for everyone, but the push keeps the empty name, which is how
    // everyone is addressed there.
    store::audit(db, by, "message", player.empty() ? std::string_view("semua") : player, t, now);
    return {"message", name(std::string(player)), name(t)};
}

bool setPlayerMobile(store::Db& db, std::string_view by, const store::Account& player,
                     const std::string& mobile, int64_t now)
{
    // The length test comes first, so mobile[0] is read only when there is a first character.
    if (mobile.size() < 10 || mobile.size() > 12 || mobile[0] != '0' ||
        mobile.find_first_not_of("0123456789") != std::string::npos)
        return false;
    store::setMobile(db, player.id, mobile);
    store::audit(db, by, "player mobile", player.name, mobile, now);
    return true;
}

std::optional<std::string> newPasswordHash(std::string_view password, const store::PwhashLimits& limits)
{
    // Checked before hashing, so a refused password does not cost the slow hash.
    if (!store::validNewPassword(password))
        return std::nullopt;
    return store::hashPassword(password, limits);
}

void setPlayerPassword(store::Db& db, std::string_view by, const store::Account& player,
                       const std::string& passHash, int64_t now)
{
    store::setPasswordHash(db, player.id, passHash);
    // The detail stays empty on purpose: the audit tells that the password changed, not what it
    // is.
    store::audit(db, by, "player password", player.name, "", now);
}

std::string temporaryPassword()
{
    // Four letters and four digits, without the ones easily misheard or misread.
    static constexpr char letters[] = "abcdefghjkmnpqrstuvwxyz";
    static constexpr char digits[] = "23456789";
    // sodium_init may be called again at no harm: it returns 1 when the library is already
    // running, and only a negative value is a failure.
    if (sodium_init() < 0)
        throw store::AccountError("libsodium cannot start");
    std::string out;
    // sizeof counts the closing zero byte, hence the minus one: 23 letters give an index from 0 to
    // 22. randombytes_uniform picks each index with equal chance, which a plain remainder would
    // not.
    for (int i = 0; i < 4; ++i)
        out += letters[randombytes_uniform(sizeof letters - 1)];
    for (int i = 0; i < 4; ++i)
        out += digits[randombytes_uniform(sizeof digits - 1)];
    return out;
}

// Nothing is written until both the open request and its account are found. The audit row names
// the request but not the password.
std::optional<TemporaryPassword> resetWithTemporaryPassword(store::Db& db, std::string_view by, int64_t id,
                                                            const store::PwhashLimits& limits, int64_t now)
{
    const std::optional<store::ResetRequest> r = openRequest(db, id);
    const std::optional<store::Account> a = r ? store::findAccount(db, r->player) : std::nullopt;
    if (!a)
        return std::nullopt;
    // Keeps a copy of the request, so the caller still knows whose it was after it is closed.
    TemporaryPassword t{*r, temporaryPassword()};
    store::setPasswordHash(db, a->id, store::hashPassword(t.password, limits));
    store::closeResetRequest(db, id);
    store::audit(db, by, "reset password", a->name, "permintaan " + std::to_string(id), now);
    return t;
}

std::optional<store::ResetRequest> closeReset(store::Db& db, std::string_view by, int64_t id, int64_t now)
{
    // Read before closing, because a closed request no longer appears in the open list and the
    // player's name is needed for the audit.
    const std::optional<store::ResetRequest> r = openRequest(db, id);
    if (!r || !store::closeResetRequest(db, id))
        return std::nullopt;
    store::audit(db, by, "reset done", r->player, "permintaan " + std::to_string(id), now);
    return r;
}

} // namespace console
