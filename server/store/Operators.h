#pragma once
// Operator accounts of the console, their sessions and the failed-login lock (their changes are
// audited: store/Audit.h).
// Passwords are kept only as libsodium hashes; session tokens only as hashes.

#include "store/Accounts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

struct Operator
{
    int64_t id = 0;
    std::string name;
    std::string role; // "operator" or "admin"
    bool admin() const { return role == "admin"; }
};

// Throws AccountError for a bad or taken name, a short password or an unknown role.
Operator addOperator(Db& db, std::string_view name, std::string_view password, std::string_view role,
                     const PwhashLimits& limits, int64_t now);

// The same in the caller's transaction, audited as done by the operator named by.
Operator insertOperator(Db& db, std::string_view name, std::string_view password, std::string_view role,
                        const PwhashLimits& limits, std::string_view by, int64_t now);

// Changes of operator accounts, in the caller's transaction, each audited as done by the operator
// named by. They throw AccountError for an unknown operator, a bad password or role, and
// for a change that would leave no admin.
void setOperatorPassword(Db& db, std::string_view name, std::string_view password, const PwhashLimits& limits,
                         std::string_view by, int64_t now);
void setOperatorRole(Db& db, std::string_view name, std::string_view role, std::string_view by, int64_t now);
// Removes the account and ends its sessions.
void removeOperator(Db& db, std::string_view name, std::string_view by, int64_t now);

// An operator changing their own password: the old one is checked as a login is (a wrong one
// counts towards the lock). The operator's other sessions end; the one of keepToken stays.
enum class PasswordChange
{
    Changed,
    WrongOld,
    Refused
};
PasswordChange changeOwnPassword(Db& db, const Operator& op, std::string_view oldPassword,
                                 std::string_view newPassword, const PwhashLimits& limits,
                                 std::string_view keepToken, int64_t now);

struct OperatorRow
{
    std::string name, role;
    int64_t createdAt = 0;
};
std::vector<OperatorRow> operators(Db& db);

bool operatorExists(Db& db, std::string_view name);

// Five failed logins of a name within ten minutes lock it for fifteen minutes after the last.
bool operatorLocked(Db& db, std::string_view name, int64_t now);
// The operator when name and password match and the name is not locked; a mismatch is recorded.
// An unknown name is checked against a dummy hash of the cost new hashes get (dummyCost), so the
// time taken does not tell which names exist.
std::optional<Operator> checkLogin(Db& db, std::string_view name, std::string_view password, int64_t now,
                                   const PwhashLimits& dummyCost = {});
// The same in two steps, so that the hash is checked outside any transaction (which would hold
// the database's write lock that long): verifyLogin only reads, recordOperatorFailure writes (and
// drops failures too old to count).
std::optional<Operator> verifyLogin(Db& db, std::string_view name, std::string_view password, int64_t now,
                                    const PwhashLimits& dummyCost = {});
void recordOperatorFailure(Db& db, std::string_view name, int64_t now);

struct Session
{
    Operator op;
    std::string csrf;
};
constexpr int64_t SessionIdleSeconds = 30 * 60;
constexpr int64_t SessionMaxSeconds = 8 * 60 * 60;

// A new session; returns the cookie's token (random, only its hash is stored).
std::string openSession(Db& db, const Operator& op, int64_t now);
// The live session of a token (refreshing its idle time); nothing when unknown or expired.
std::optional<Session> findSession(Db& db, std::string_view token, int64_t now);
void closeSession(Db& db, std::string_view token);

// Random bytes as hex, for tokens.
std::string randomHex(size_t bytes);

} // namespace store
