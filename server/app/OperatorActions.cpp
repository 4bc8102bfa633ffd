#include "app/OperatorActions.h"

#include "game/Settings.h"
#include "store/Chat.h"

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
    return ActionDone{*d, {"balance", name(*d), QString("Deposit sebesar %1c sudah masuk").arg(d->amount)}};
}

QStringList chatReply(store::Db& db, const store::Account& player, const std::string& operatorName,
                      std::string_view text, int64_t now)
{
    const std::string line = game::fieldText(std::string(text), 150);
    store::addChatLine(db, player.id, false, operatorName, line, now);
    return {"chat", QString::fromStdString(player.name), QString::fromStdString(operatorName),
            QString::fromStdString(line)};
}

QStringList chatLock(store::Db& db, const store::Account& player, bool locked)
{
    store::setChatLocked(db, player.id, locked);
    return {"lock", QString::fromStdString(player.name), locked ? "1" : "0"};
}

} // namespace app
