#pragma once
// The operator's actions on the players, shared by the administration commands and the console.
// Each works in the caller's transaction and writes its audit row there, with the acting
// operator's name (CommandLine for the administration commands), and says what the connected
// player must be told: the words of a push, as the control socket takes them (empty: nothing to
// tell). A money action the balance limit does not allow throws store::LimitError before it
// writes anything; its text is the reason both ways show the operator.

#include "store/Accounts.h"
#include "store/Bank.h"
#include "store/Profiles.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace store {
class Db;
}

namespace console {

// The operator of the administration commands, as the audit names it.
constexpr const char* CommandLine = "(command line)";

struct ActionDone
{
    store::Decided decided;
    QStringList push;
};

// Nothing for an id that is not pending. A rejected confirmation's reason goes to the audit.
std::optional<ActionDone> decideWithdrawal(store::Db& db, std::string_view by, int64_t id, bool pay,
                                           int64_t now);
std::optional<ActionDone> decideConfirmation(store::Db& db, std::string_view by, int64_t id, bool approve,
                                             int64_t now, std::string_view reason = {});
// A deposit the operator books directly (a DEP row); decided.balance is the new balance.
ActionDone bookDeposit(store::Db& db, std::string_view by, const store::Account& player, int64_t amount,
                       int64_t now);

struct BonusGranted
{
    int64_t bonus = 0; // the player's bonus credit now
    QStringList push;  // "bnc" with that credit
};
BonusGranted grantBonus(store::Db& db, std::string_view by, const store::Account& player, int64_t amount,
                        int64_t now);

// The reply is stored (cut and cleaned as a player's line) and pushed as "s".
QStringList chatReply(store::Db& db, std::string_view by, const store::Account& player,
                      const std::string& operatorName, std::string_view text, int64_t now);
QStringList chatLock(store::Db& db, std::string_view by, const store::Account& player, bool locked,
                     int64_t now);

// Locks or unlocks a player's account. A locked player cannot log in; one online now is sent
// off with the forced-exit notice ("u" mode 2).
QStringList accountLock(store::Db& db, std::string_view by, const store::Account& player, bool locked,
                        int64_t now);

// The notice "m" (shown in a box; the game goes on) to one player, or to every player online
// when player is empty. The text is cut and cleaned as a field; nothing (and no audit row) when
// it ends up empty.
QStringList messageNotice(store::Db& db, std::string_view by, std::string_view player, std::string_view text,
                          int64_t now);

// A mobile number starts with 0 and has 10 to 12 digits; false (nothing written) otherwise.
bool setPlayerMobile(store::Db& db, std::string_view by, const store::Account& player,
                     const std::string& mobile, int64_t now);

// The hash of a new password for setPlayerPassword; nothing when the password breaks the rules
// of a new one. Hashing takes a while: the command line does it before its transaction.
std::optional<std::string> newPasswordHash(std::string_view password, const store::PwhashLimits& limits);
void setPlayerPassword(store::Db& db, std::string_view by, const store::Account& player,
                       const std::string& passHash, int64_t now);

// A random password by the rules of a new one, for the operator to give by phone.
std::string temporaryPassword();

struct TemporaryPassword
{
    store::ResetRequest request;
    std::string password; // shown to the operator once, never stored in the clear
};
// Sets a temporary password for the player of an open reset request and closes it; nothing
// when the request is not open or matches no account.
std::optional<TemporaryPassword> resetWithTemporaryPassword(store::Db& db, std::string_view by, int64_t id,
                                                            const store::PwhashLimits& limits, int64_t now);
// Closes an open reset request; nothing when there is none with that id.
std::optional<store::ResetRequest> closeReset(store::Db& db, std::string_view by, int64_t id, int64_t now);

} // namespace console
