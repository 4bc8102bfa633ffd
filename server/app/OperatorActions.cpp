#include "app/OperatorActions.h"

#include "game/CoinText.h"
#include "game/Settings.h"
#include "store/AccountLock.h"
#include "store/Chat.h"
#include "store/Profiles.h"

#include <sodium.h>

namespace app {

namespace {

QString name(const store::Decided& d)
{
    return QString::fromStdString(d.player);
}

} // namespace

std::optional<ActionDone> decideWithdrawal(store::Db& db, int64_t id, bool pay, int64_t now)
{
    const std::optional<store::Decided> d =
        pay ? store::payWithdrawal(db, id, now) : store::rejectWithdrawal(db, id, now);
    if (!d)
        return std::nullopt;
    if (pay)
        return ActionDone{*d, {}};
    return ActionDone{*d, {"balance", name(*d), "Penarikan dibatalkan, dana kembali ke saldo"}};
}

std::optional<ActionDone> decideConfirmation(store::Db& db, int64_t id, bool approve, int64_t now)
{
    const std::optional<store::Decided> d =
        approve ? store::approveConfirmation(db, id, now) : store::rejectConfirmation(db, id, now);
    if (!d)
        return std::nullopt;
    if (!approve)
        return ActionDone{*d, {}};
    const std::string text = "Deposit sebesar " + game::coinText(d->amount) + " sudah masuk";
    return ActionDone{*d, {"balance", name(*d), QString::fromStdString(text)}};
}

QStringList chatReply(store::Db& db, const store::Account& player, const std::string& operatorName,
                      std::string_view text, int64_t now)
{
    const std::string line = game::fieldText(std::string(text), 150);
    store::addChatLine(db, player.id, false, operatorName, line, now);
    return {"chat", QString::fromStdString(player.name), QString::fromStdString(operatorName),
            QString::fromStdString(line)};
}

bool setPlayerPassword(store::Db& db, const store::Account& player, const std::string& password,
                       const store::PwhashLimits& limits)
{
    if (!store::validNewPassword(password))
        return false;
    store::setPasswordHash(db, player.id, store::hashPassword(password, limits));
    return true;
}

std::string temporaryPassword()
{
    // Four letters and four digits, without the ones easily misheard or misread.
    static constexpr char letters[] = "abcdefghjkmnpqrstuvwxyz";
    // Leaves out 0 and 1, as the letters leave out i, l and o.
    static constexpr char digits[] = "23456789";
    // sodium_init() returns 1 when the library is already running, so only a negative result is a
    // failure and repeated calls are fine.
    if (sodium_init() < 0)
        throw store::AccountError("libsodium cannot start");
    std::string out;
    // sizeof counts the closing zero byte, hence the minus one: the index runs from 0 to 22 for
    // the letters and from 0 to 7 for the digits.
    for (int i = 0; i < 4; ++i)
        out += letters[randombytes_uniform(sizeof letters - 1)];
    for (int i = 0; i < 4; ++i)
        out += digits[randombytes_uniform(sizeof digits - 1)];
    return out;
}

QStringList chatLock(store::Db& db, const store::Account& player, bool locked)
{
    store::setChatLocked(db, player.id, locked);
    return {"lock", QString::fromStdString(player.name), locked ? "1" : "0"};
}

QStringList accountLock(store::Db& db, const store::Account& player, bool locked)
{
    store::setAccountLocked(db, player.id, locked);
    if (!locked)
        return {};
    return {"kick", QString::fromStdString(player.name), "Akun Anda dikunci oleh operator"};
}

QStringList messageNotice(std::string_view player, std::string_view text)
{
    const std::string t = game::fieldText(text, 200);
    if (t.find_first_not_of(' ') == std::string::npos)
        return {};
    return {"message", QString::fromStdString(std::string(player)), QString::fromStdString(t)};
}

} // namespace app
