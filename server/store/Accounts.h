#pragma once
// Player accounts: names, password hashes, balances, and the failed-login record.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace store {

class Db;

// The client keeps balances as signed 32-bit numbers: no balance may grow beyond this.
constexpr int64_t MaxBalance = 2147483647;

struct PwhashLimits
{
    unsigned long long ops = 2;
    size_t mem = 16u << 20; // bytes
};

// A refusal with a text for the operator (bad name, weak password, unknown player...).
struct AccountError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A move the operator asked for that would take a balance or a bonus credit past MaxBalance:
// thrown before anything is written, so the caller's transaction may go on.
struct LimitError : AccountError
{
    using AccountError::AccountError;
};

// Throws LimitError when amount added to the player's balance would pass MaxBalance.
void requireBalanceRoom(std::string_view player, int64_t balance, int64_t amount);

struct Account
{
    int64_t id = 0;
    std::string name;
    int64_t balance = 0;
};

// Trimmed and lower-cased, the way the client keeps user names.
std::string normaliseName(std::string_view name);
// 3 to 20 characters of letters, digits and blanks (after normalising).
bool validName(std::string_view name);
// 6 to 12 printable characters with a letter and a digit, none of ; ' and the double quote.
bool validNewPassword(std::string_view password);

std::string hashPassword(std::string_view password, const PwhashLimits& limits);
bool verifyPassword(const std::string& hash, std::string_view password);

std::optional<Account> findAccount(Db& db, std::string_view normalisedName);
std::optional<Account> accountById(Db& db, int64_t id);
// Its read sent ahead of its need (Stmt::ahead).
void accountByIdAhead(Db& db, int64_t id);
std::string passwordHash(Db& db, int64_t accountId);

// Creates an account (throws AccountError for a bad or taken name, a weak password or a bad
// balance). The opening balance is written to the ledger as a deposit.
Account addUser(Db& db, std::string_view name, std::string_view password, int64_t balance,
                const PwhashLimits& limits, int64_t now);

// Credits a deposit to a player's balance with its ledger row, in the caller's transaction;
// returns the new balance. Throws AccountError for an amount that is not 1 to MaxBalance and
// LimitError when the balance cannot take it.
int64_t deposit(Db& db, const Account& player, int64_t amount, int64_t now);
// The same by name, in a transaction of its own.
int64_t deposit(Db& db, std::string_view name, int64_t amount, int64_t now);

// Failed logins: recorded per name; a name with five failures within ten minutes is refused
// for five minutes after the last of them.
void recordLoginFailure(Db& db, std::string_view name, int64_t now);
bool loginLocked(Db& db, std::string_view name, int64_t now);
void clearLoginFailures(Db& db, std::string_view name);

} // namespace store
