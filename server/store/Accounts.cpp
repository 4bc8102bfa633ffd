/*
 * Keeps player accounts in the accounts table and failed logins in login_failures, through the Db
 * the caller passes in. Names are normalised before they are checked and stored, so a lookup by
 * name needs the normalised form. Money goes through the ledger's apply after a check against
 * MaxBalance, for an opening balance as for a deposit. addUser and the deposit by name commit a
 * transaction of their own, while the deposit by Account runs inside the caller's.
 */
#include "store/Accounts.h"

#include "proto/Passwords.h"
#include "store/Db.h"
#include "store/Ledger.h"

#include <sodium.h>

#include <algorithm>

namespace store {

namespace {

bool isLetter(char c)
{
    // Plain ASCII ranges, so neither the locale nor a byte above 0x7F can make a letter.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

void ensureSodium()
{
    // sodium_init returns 1 when the library is already up, so only a negative result is a failure
    // and repeated calls are fine.
    if (sodium_init() < 0)
        throw AccountError("libsodium cannot start");
}

} // namespace

std::string normaliseName(std::string_view name)
{
    // Only blanks are trimmed: "  Anna B " has first 2 and last 7, giving "anna b". A tab stays,
    // and validName refuses it.
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const size_t last = name.find_last_not_of(' ');
    std::string out(name.substr(first, last - first + 1));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool validName(std::string_view name)
{
    return name.size() >= 3 && name.size() <= 20 && std::all_of(name.begin(), name.end(), [](char c) {
               return isLetter(c) || isDigit(c) || c == ' ';
           });
}

bool validNewPassword(std::string_view password)
{
    if (password.size() < size_t{passwords::MinLength} || password.size() > size_t{passwords::MaxLength})
        return false;
    // Bytes above 0x7F fail whether char is signed (below 0x20) or unsigned (above 0x7E).
    const bool printable = std::all_of(password.begin(), password.end(), [](char c) {
        return c >= 0x20 && c <= 0x7E && c != ';' && c != '\'' && c != '"';
    });
    return printable && std::any_of(password.begin(), password.end(), isLetter) &&
           std::any_of(password.begin(), password.end(), isDigit);
}

std::string hashPassword(std::string_view password, const PwhashLimits& limits)
{
    ensureSodium();
    // The result is zero-terminated text holding the salt and the limits too, so verifyPassword
    // needs no limits and older hashes still verify after they change.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), limits.ops, limits.mem) != 0)
        throw AccountError("not enough memory to hash the password");
    return out;
}

bool verifyPassword(const std::string& hash, std::string_view password)
{
    ensureSodium();
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::optional<Account> findAccount(Db& db, std::string_view normalisedName)
{
    Stmt s = db.query("SELECT id, name, balance FROM accounts WHERE name = ?");
    s.bind(1, normalisedName);
    if (!s.step())
        return std::nullopt;
    return Account{s.integer(0), s.text(1), s.integer(2)};
}

namespace {
// Shared so that the read and the one sent ahead cannot drift apart.
constexpr const char* AccountByIdSql = "SELECT id, name, balance FROM accounts WHERE id = ?";
}

std::optional<Account> accountById(Db& db, int64_t id)
{
    Stmt s = db.query(AccountByIdSql);
    s.bind(1, id);
    if (!s.step())
        return std::nullopt;
    return Account{s.integer(0), s.text(1), s.integer(2)};
}

void accountByIdAhead(Db& db, int64_t id)
{
    db.query(AccountByIdSql).bind(1, id).ahead();
}

std::string passwordHash(Db& db, int64_t accountId)
{
    Stmt s = db.query("SELECT pass_hash FROM accounts WHERE id = ?");
    s.bind(1, accountId);
    // An unknown id gives an empty string, which verifyPassword rejects.
    return s.step() ? s.text(0) : std::string();
}

Account addUser(Db& db, std::string_view name, std::string_view password, int64_t balance,
                const PwhashLimits& limits, int64_t now)
{
    const std::string n = normaliseName(name);
    if (!validName(n))
        throw AccountError("a name has 3 to 20 letters, digits or blanks");
    if (!validNewPassword(password))
        throw AccountError("a password has 6 to 12 characters with a letter and a digit, without ; ' or \"");
    if (balance < 0 || balance > MaxBalance)
        throw AccountError("the balance must be 0 to " + std::to_string(MaxBalance));
    // Hashing is slow and memory-hard by design, so it is done before the transaction opens.
    const std::string hash = hashPassword(password, limits);
    Transaction tx(db);
    if (findAccount(db, n))
        throw AccountError("the name " + n + " is taken");
    // The row starts at 0 because apply credits the opening balance below; inserting it here as
    // well would count it twice.
    Stmt s = db.query(
        "INSERT INTO accounts(name, pass_hash, balance, created_at) VALUES (?, ?, 0, ?) RETURNING id");
    s.bind(1, n).bind(2, hash).bind(3, now);
    const Account account{s.insertedId(), n, balance};
    if (balance > 0)
        apply(db, {.accountId = account.id, .kind = "DEP", .balance = balance, .note = "opening balance"},
              now);
    tx.commit();
    return account;
}

void requireBalanceRoom(std::string_view player, int64_t balance, int64_t amount)
{
    // Subtracting keeps the sum from overflowing. At a balance of 2147483600 the room is 47: an
    // amount of 47 passes, 48 throws.
    if (amount > MaxBalance - balance)
        throw LimitError("the balance of " + std::string(player) + " would pass " +
                         std::to_string(MaxBalance));
}

int64_t deposit(Db& db, const Account& player, int64_t amount, int64_t now)
{
    if (amount <= 0 || amount > MaxBalance)
        throw AccountError("the amount must be 1 to " + std::to_string(MaxBalance));
    // The balance as it is in this transaction.
    const std::optional<Account> current = accountById(db, player.id);
    if (!current)
        throw AccountError("no player is named " + player.name);
    requireBalanceRoom(current->name, current->balance, amount);
    apply(db, {.accountId = current->id, .kind = "DEP", .balance = amount, .note = "deposit"}, now);
    return current->balance + amount;
}

int64_t deposit(Db& db, std::string_view name, int64_t amount, int64_t now)
{
    Transaction tx(db);
    const std::optional<Account> account = findAccount(db, normaliseName(name));
    if (!account)
        throw AccountError("no player is named " + normaliseName(name));
    const int64_t balance = deposit(db, *account, amount, now);
    tx.commit();
    return balance;
}

void recordLoginFailure(Db& db, std::string_view name, int64_t now)
{
    db.query("INSERT INTO login_failures(name, at) VALUES (?, ?)").bind(1, name).bind(2, now).run();
    // Clears old rows of every name; loginLocked no longer counts them.
    db.query("DELETE FROM login_failures WHERE at < ?").bind(1, now - 600).run();
}

bool loginLocked(Db& db, std::string_view name, int64_t now)
{
    Stmt s = db.query("SELECT COUNT(*), MAX(at) FROM login_failures WHERE name = ? AND at > ?");
    s.bind(1, name).bind(2, now - 600);
    if (!s.step())
        return false;
    // Failures at seconds 0, 60, 120, 180 and 240 lock the name through 539. At 540 it is free,
    // but another failure then locks it again at once, as the earlier ones still count. With no
    // rows the count of 0 decides before the NULL maximum is read.
    return s.integer(0) >= 5 && now - s.integer(1) < 300;
}

void clearLoginFailures(Db& db, std::string_view name)
{
    db.query("DELETE FROM login_failures WHERE name = ?").bind(1, name).run();
}

} // namespace store
