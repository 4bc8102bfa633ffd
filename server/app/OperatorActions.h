#pragma once
// The operator's actions on the player services, shared by the administration commands and the
// console. Each works in the caller's transaction and says what the connected player must be
// told: the words of a push, as the control socket takes them (empty: nothing to tell).

#include "store/Accounts.h"
#include "store/Bank.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace store {
class Db;
}

namespace app {

struct ActionDone
{
    store::Decided decided;
    QStringList push;
};

// Nothing for an id that is not pending.
std::optional<ActionDone> decideWithdrawal(store::Db& db, int64_t id, bool pay, int64_t now);
std::optional<ActionDone> decideConfirmation(store::Db& db, int64_t id, bool approve, int64_t now);

// The reply is stored (cut and cleaned as a player's line) and pushed as "s".
QStringList chatReply(store::Db& db, const store::Account& player, const std::string& operatorName,
                      std::string_view text, int64_t now);
// Sets a player's password (the rules of a new password hold); false when it breaks them.
bool setPlayerPassword(store::Db& db, const store::Account& player, const std::string& password,
                       const store::PwhashLimits& limits);

// A random password by the rules of a new one, for the operator to give by phone.
std::string temporaryPassword();

QStringList chatLock(store::Db& db, const store::Account& player, bool locked);

// Locks or unlocks a player's account. A locked player cannot log in; one online now is sent
// off with the forced-exit notice ("u" mode 2).
QStringList accountLock(store::Db& db, const store::Account& player, bool locked);

// The notice "m" (shown in a box; the game goes on) to one player, or to every player online
// when player is empty. The text is cut and cleaned as a field; nothing when it ends up empty.
QStringList messageNotice(std::string_view player, std::string_view text);

} // namespace app
