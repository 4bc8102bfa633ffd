/*
 * Keeps the console's operators: their accounts and roles, password checks with a temporary lock
 * after repeated failures, and login sessions. A login goes through checkLogin, which verifies the
 * password and records a failure; openSession then hands out a token that findSession turns back
 * into an operator on later requests. Tokens and the names of failed logins are stored only as
 * hashes. Apart from addOperator, the functions open no transaction, so a caller that needs a
 * change and its audit row to stand or fall together must hold one.
 */
#include "store/Operators.h"

#include "store/Audit.h"
#include "store/Db.h"

#include <sodium.h>

#include <map>
#include <mutex>

namespace store {

namespace {

// Five failures within 600 seconds lock a name until 900 seconds after the last of them.
constexpr int MaxFailures = 5;
constexpr int64_t FailureWindow = 10 * 60;
constexpr int64_t LockSeconds = 15 * 60;

std::string hex(const unsigned char* data, size_t size)
{
    // sodium_bin2hex also writes a terminating zero, hence the extra byte, which is dropped again
    // afterwards: 32 bytes give 64 characters.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), data, size);
    out.pop_back();
    return out;
}

std::string tokenHash(std::string_view token)
{
    // Unkeyed and without a salt, so the same input always gives the same 64 characters and rows
    // can be found by equality.
    unsigned char h[32];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return hex(h, sizeof h);
}

std::optional<Operator> operatorByName(Db& db, const std::string& name, std::string* hash)
{
    Stmt s = db.query("SELECT id, name, role, pass_hash FROM operators WHERE name = ?");
    s.bind(1, name);
    if (!s.step())
        return std::nullopt;
    if (hash)
        *hash = s.text(3);
    return Operator{s.integer(0), s.text(1), s.text(2)};
}

// A hash of no password at the given cost, made once per cost.
const std::string& dummyHash(const PwhashLimits& cost)
{
    static std::mutex mutex;
    static std::map<std::pair<unsigned long long, size_t>, std::string> made;
    const std::lock_guard lock(mutex);
    // The first use of a cost creates an empty entry that is filled under the lock. If hashing
    // throws, the entry stays empty and the next call tries again. The returned reference outlives
    // the lock because later inserts into a std::map do not move its elements.
    std::string& hash = made[{cost.ops, cost.mem}];
    if (hash.empty())
        hash = hashPassword(randomHex(16), cost);
    return hash;
}

void checkOperatorPassword(std::string_view password)
{
    // Counts bytes, so a character encoded in several bytes counts more than once.
    if (password.size() < 10 || password.size() > 128)
        throw AccountError("an operator's password has 10 to 128 characters");
}

} // namespace

std::string randomHex(size_t bytes)
{
    // Calling sodium_init again is harmless: it returns 1 when the library is already set up, and
    // only a negative result is a failure.
    if (sodium_init() < 0)
        throw AccountError("libsodium cannot start");
    std::vector<unsigned char> b(bytes);
    randombytes_buf(b.data(), b.size());
    return hex(b.data(), b.size());
}

Operator insertOperator(Db& db, std::string_view name, std::string_view password, std::string_view role,
                        const PwhashLimits& limits, std::string_view by, int64_t now)
{
    const std::string n = normaliseName(name);
    if (!validName(n))
        throw AccountError("a name has 3 to 20 letters, digits or blanks");
    checkOperatorPassword(password);
    if (role != "operator" && role != "admin")
        throw AccountError("the role is operator or admin");
    // Looked up under the normalised name, and before the deliberately slow password hash is
    // computed.
    if (operatorByName(db, n, nullptr))
        throw AccountError("the operator " + n + " exists");
    const std::string hash = hashPassword(password, limits);
    Stmt s =
        db.query("INSERT INTO operators(name, pass_hash, role, created_at) VALUES (?, ?, ?, ?) RETURNING id");
    s.bind(1, n).bind(2, hash).bind(3, role).bind(4, now);
    const Operator op{s.insertedId(), n, std::string(role)};
    audit(db, by, "operator add", n, op.role, now);
    return op;
}

namespace {

Operator existing(Db& db, std::string_view name)
{
    const std::string n = normaliseName(name);
    const std::optional<Operator> op = operatorByName(db, n, nullptr);
    if (!op)
        throw AccountError("no operator is named " + n);
    return *op;
}

// Throws when op is the only admin: a change that takes that role away is refused.
void keepAnAdmin(Db& db, const Operator& op)
{
    if (!op.admin())
        return;
    // Counts the other admins, leaving op out, so zero means that op is the last one.
    Stmt s = db.query("SELECT count(*) FROM operators WHERE role = 'admin' AND id <> ?");
    s.bind(1, op.id);
    if (!s.step() || s.integer(0) == 0)
        throw AccountError(op.name + " is the last admin");
}

void setHash(Db& db, int64_t id, std::string_view password, const PwhashLimits& limits)
{
    Stmt s = db.query("UPDATE operators SET pass_hash = ? WHERE id = ?");
    s.bind(1, hashPassword(password, limits)).bind(2, id);
    s.run();
}

void endSessions(Db& db, int64_t id, std::string_view keepToken = {})
{
    Stmt s = db.query("DELETE FROM console_sessions WHERE operator_id = ? AND token_hash <> ?");
    // An empty keepToken ends every session of the operator: stored hashes have 64 characters, so
    // none equals the empty string.
    s.bind(1, id).bind(2, keepToken.empty() ? std::string() : tokenHash(keepToken));
    s.run();
}

} // namespace

void setOperatorPassword(Db& db, std::string_view name, std::string_view password, const PwhashLimits& limits,
                         std::string_view by, int64_t now)
{
    checkOperatorPassword(password);
    const Operator op = existing(db, name);
    setHash(db, op.id, password, limits);
    // Whoever was logged in with the old password has to log in again.
    endSessions(db, op.id);
    audit(db, by, "operator password", op.name, "", now);
}

void setOperatorRole(Db& db, std::string_view name, std::string_view role, std::string_view by, int64_t now)
{
    if (role != "operator" && role != "admin")
        throw AccountError("the role is operator or admin");
    const Operator op = existing(db, name);
    // Setting the role already held writes nothing, not even an audit row. Past this point an
    // admin can only be losing that role, which is why keepAnAdmin comes next.
    if (op.role == role)
        return;
    keepAnAdmin(db, op);
    Stmt s = db.query("UPDATE operators SET role = ? WHERE id = ?");
    s.bind(1, role).bind(2, op.id);
    s.run();
    audit(db, by, "operator role", op.name, op.role + " -> " + std::string(role), now);
}

void removeOperator(Db& db, std::string_view name, std::string_view by, int64_t now)
{
    const Operator op = existing(db, name);
    keepAnAdmin(db, op);
    endSessions(db, op.id);
    Stmt s = db.query("DELETE FROM operators WHERE id = ?");
    s.bind(1, op.id);
    s.run();
    audit(db, by, "operator remove", op.name, op.role, now);
}

PasswordChange changeOwnPassword(Db& db, const Operator& op, std::string_view oldPassword,
                                 std::string_view newPassword, const PwhashLimits& limits,
                                 std::string_view keepToken, int64_t now)
{
    // Goes through the same check as a login, so a wrong old password counts towards the lock, and
    // while the name is locked even the right one gives WrongOld.
    if (!checkLogin(db, op.name, oldPassword, now)) {
        audit(db, op.name, "password change refused", op.name, "", now);
        return PasswordChange::WrongOld;
    }
    if (newPassword.size() < 10 || newPassword.size() > 128 || newPassword == oldPassword)
        return PasswordChange::Refused;
    setHash(db, op.id, newPassword, limits);
    // The session that made the change stays open when its token is passed; the operator's others
    // end.
    endSessions(db, op.id, keepToken);
    audit(db, op.name, "password change", op.name, "", now);
    return PasswordChange::Changed;
}

Operator addOperator(Db& db, std::string_view name, std::string_view password, std::string_view role,
                     const PwhashLimits& limits, int64_t now)
{
    // A throw before the commit rolls back the operator and its audit row together.
    Transaction tx(db);
    const Operator op = insertOperator(db, name, password, role, limits, "(command line)", now);
    tx.commit();
    return op;
}

std::vector<OperatorRow> operators(Db& db)
{
    Stmt s = db.query("SELECT name, role, created_at FROM operators ORDER BY name");
    std::vector<OperatorRow> rows;
    while (s.step())
        rows.push_back({s.text(0), s.text(1), s.integer(2)});
    return rows;
}

bool operatorExists(Db& db, std::string_view name)
{
    return operatorByName(db, normaliseName(name), nullptr).has_value();
}

bool operatorLocked(Db& db, std::string_view name, int64_t now)
{
    // The last failure may be up to 900 seconds old and its window reaches 600 further back, so
    // failures of the past 1500 seconds can matter. Fewer than five of them cannot make a lock.
    Stmt s = db.query("SELECT count(*), max(at) FROM console_failures WHERE name = ? AND at > ?");
    s.bind(1, tokenHash(normaliseName(name))).bind(2, now - FailureWindow - LockSeconds);
    if (!s.step() || s.integer(0) < MaxFailures)
        return false;
    // Locked while the last failure is recent and five of them fall within one window before it.
    const int64_t last = s.integer(1);
    if (now - last >= LockSeconds)
        return false;
    // Failures at 1000, 1100, 1200, 1300 and 1400 all fall in the 600 seconds up to the last, so
    // the name is locked until 2300. At 0, 300, 600, 900 and 1200 only the last two do, since the
    // lower bound is exclusive, and there is no lock.
    Stmt w = db.query("SELECT count(*) FROM console_failures WHERE name = ? AND at > ? AND at <= ?");
    w.bind(1, tokenHash(normaliseName(name))).bind(2, last - FailureWindow).bind(3, last);
    return w.step() && w.integer(0) >= MaxFailures;
}

std::optional<Operator> verifyLogin(Db& db, std::string_view name, std::string_view password, int64_t now,
                                    const PwhashLimits& dummyCost)
{
    const std::string n = normaliseName(name);
    // Refused before any password hashing, and with the same empty result as a wrong password.
    // This function records no failure; checkLogin does that.
    if (n.empty() || n.size() > 64 || password.size() > 128 || operatorLocked(db, n, now))
        return std::nullopt;
    std::string hash;
    const std::optional<Operator> op = operatorByName(db, n, &hash);
    if (op && verifyPassword(hash, password))
        return op;
    // An unknown name also costs one password verification, so the answer does not come back
    // noticeably sooner than for a wrong password. That holds as far as dummyCost matches the cost
    // of the stored hashes.
    if (!op)
        verifyPassword(dummyHash(dummyCost), password);
    return std::nullopt;
}

void recordOperatorFailure(Db& db, std::string_view name, int64_t now)
{
    // By a hash of the name: a password typed into the name field is not kept.
    Stmt s = db.query("INSERT INTO console_failures(name, at) VALUES (?, ?)");
    s.bind(1, tokenHash(normaliseName(name))).bind(2, now);
    s.run();
    // The cut-off is the one operatorLocked counts from, so the rows deleted, for whatever name,
    // could no longer add to a lock.
    Stmt old = db.query("DELETE FROM console_failures WHERE at <= ?");
    old.bind(1, now - FailureWindow - LockSeconds);
    old.run();
}

std::optional<Operator> checkLogin(Db& db, std::string_view name, std::string_view password, int64_t now,
                                   const PwhashLimits& dummyCost)
{
    // A try while locked is not counted: it would only draw the lock out.
    const bool locked = operatorLocked(db, normaliseName(name), now);
    // The lock state was read beforehand because the empty result alone does not tell a locked
    // name from a wrong password. A success deletes no failures: four failures, a success and a
    // fifth failure within the window still lock the name.
    std::optional<Operator> op = verifyLogin(db, name, password, now, dummyCost);
    if (!op && !locked)
        recordOperatorFailure(db, name, now);
    return op;
}

std::string openSession(Db& db, const Operator& op, int64_t now)
{
    const std::string token = randomHex(32);
    Stmt s = db.query("INSERT INTO console_sessions(token_hash, operator_id, csrf, created_at, seen_at) "
                      "VALUES (?, ?, ?, ?, ?)");
    // Only the hash is stored, so the token itself exists nowhere but in the return value. The
    // second random value is the session's csrf, kept as it is because findSession returns it.
    s.bind(1, tokenHash(token)).bind(2, op.id).bind(3, randomHex(32)).bind(4, now).bind(5, now);
    s.run();
    // Each new session also clears out expired ones, of every operator.
    Stmt old = db.query("DELETE FROM console_sessions WHERE seen_at < ? OR created_at < ?");
    old.bind(1, now - SessionIdleSeconds).bind(2, now - SessionMaxSeconds);
    old.run();
    return token;
}

std::optional<Session> findSession(Db& db, std::string_view token, int64_t now)
{
    // openSession makes tokens of 32 random bytes, 64 hex characters; another length cannot match
    // and needs no query.
    if (token.size() != 64)
        return std::nullopt;
    const std::string h = tokenHash(token);
    Stmt s = db.query("SELECT o.id, o.name, o.role, s.csrf, s.created_at, s.seen_at FROM console_sessions s "
                      "JOIN operators o ON o.id = s.operator_id WHERE s.token_hash = ?");
    s.bind(1, h);
    if (!s.step())
        return std::nullopt;
    // The idle limit runs from seen_at, which each successful lookup moves forward; the total
    // limit runs from created_at, which stays put, so even a session in constant use ends.
    if (now - s.integer(5) >= SessionIdleSeconds || now - s.integer(4) >= SessionMaxSeconds)
        return std::nullopt;
    Session session{{s.integer(0), s.text(1), s.text(2)}, s.text(3)};
    Stmt seen = db.query("UPDATE console_sessions SET seen_at = ? WHERE token_hash = ?");
    seen.bind(1, now).bind(2, h);
    seen.run();
    return session;
}

void closeSession(Db& db, std::string_view token)
{
    // A token that matches no session deletes nothing and raises no error.
    Stmt s = db.query("DELETE FROM console_sessions WHERE token_hash = ?");
    s.bind(1, tokenHash(token));
    s.run();
}

} // namespace store
