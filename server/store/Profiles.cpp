/*
 * Reads and writes the personal fields of accounts and keeps three logs beside them: registration
 * attempts, reset requests and wrong old passwords. Limits work by storing one timed row per event
 * and counting the rows inside a window; the caller supplies the clock. Apart from the password
 * lock, the functions only report counts and matches, and the caller decides what to refuse.
 */
#include "store/Profiles.h"

#include "store/Db.h"

namespace store {

namespace {

// Takes a reference because bind hands back the statement it was called on; the temporary from
// db.query lives until the whole expression ends.
int64_t count(Stmt& s)
{
    return s.step() ? s.integer(0) : 0;
}

} // namespace

bool nameTaken(Db& db, std::string_view normalisedName)
{
    // The comparison is with the stored text, so the name must be normalised the same way as the
    // one given to registerAccount.
    return count(db.query("SELECT COUNT(*) FROM accounts WHERE name = ?").bind(1, normalisedName)) > 0;
}

bool bankAccountTaken(Db& db, std::string_view bankAccount)
{
    return count(db.query("SELECT COUNT(*) FROM accounts WHERE bank_account = ?").bind(1, bankAccount)) > 0;
}

int64_t registrationAttemptsFrom(Db& db, std::string_view address, int64_t since)
{
    return count(db.query("SELECT COUNT(*) FROM registration_attempts WHERE address = ? AND at >= ?")
                     .bind(1, address)
                     .bind(2, since));
}

void recordRegistrationAttempt(Db& db, std::string_view address, int64_t now, int64_t since)
{
    // The table holds no more than the attempts of the last period.
    db.query("DELETE FROM registration_attempts WHERE at < ?").bind(1, since).run();
    db.query("INSERT INTO registration_attempts(address, at) VALUES (?, ?)")
        .bind(1, address)
        .bind(2, now)
        .run();
}

int64_t registerAccount(Db& db, const Registration& r, const std::string& passHash, int64_t now)
{
    // The balance is a literal 0, so ten values fill eleven columns and value 3 is created_at, not
    // the balance.
    Stmt s = db.query(
        "INSERT INTO accounts(name, pass_hash, balance, created_at, mobile, bank_name, bank_account, "
        "bank_holder, email, sponsor, registered_from) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING "
        "id");
    s.bind(1, r.name).bind(2, passHash).bind(3, now).bind(4, r.mobile).bind(5, r.bankName);
    s.bind(6, r.bankAccount).bind(7, r.bankHolder).bind(8, r.email).bind(9, r.sponsor).bind(10, r.address);
    return s.insertedId();
}

void setPasswordHash(Db& db, int64_t accountId, const std::string& passHash)
{
    db.query("UPDATE accounts SET pass_hash = ? WHERE id = ?").bind(1, passHash).bind(2, accountId).run();
}

std::string mobileOf(Db& db, int64_t accountId)
{
    Stmt s = db.query("SELECT mobile FROM accounts WHERE id = ?");
    s.bind(1, accountId);
    return s.step() ? s.text(0) : std::string();
}

void setMobile(Db& db, int64_t accountId, std::string_view digits)
{
    db.query("UPDATE accounts SET mobile = ? WHERE id = ?").bind(1, digits).bind(2, accountId).run();
}

std::string bankAccountOf(Db& db, int64_t accountId)
{
    // An empty result means either no such account or an account without a bank account.
    Stmt s = db.query("SELECT COALESCE(bank_account, '') FROM accounts WHERE id = ?");
    s.bind(1, accountId);
    return s.step() ? s.text(0) : std::string();
}

std::optional<int64_t> accountByBank(Db& db, std::string_view holder, std::string_view bankAccount)
{
    Stmt s = db.query("SELECT id FROM accounts WHERE bank_account = ? AND bank_holder = ?");
    s.bind(1, bankAccount).bind(2, holder);
    if (!s.step())
        return std::nullopt;
    return s.integer(0);
}

void recordResetRequest(Db& db, std::string_view holder, std::string_view bankAccount,
                        std::optional<int64_t> accountId, std::string_view address, int64_t now)
{
    Stmt s = db.query(
        "INSERT INTO reset_requests(at, holder, bank_account, account_id, address) VALUES (?, ?, ?, ?, ?)");
    s.bind(1, now).bind(2, holder).bind(3, bankAccount);
    // A request that matched nobody is stored with a NULL account, which openResetRequests later
    // shows as an empty player and mobile.
    if (accountId)
        s.bind(4, *accountId);
    else
        s.bindNull(4);
    s.bind(5, address);
    s.run();
}

int64_t resetRequestsFrom(Db& db, std::string_view address, int64_t since)
{
    // Requests count in whatever state they are, so closing one does not lower the number for its
    // address.
    return count(db.query("SELECT COUNT(*) FROM reset_requests WHERE address = ? AND at >= ?")
                     .bind(1, address)
                     .bind(2, since));
}

std::vector<ResetRequest> openResetRequests(Db& db)
{
    std::vector<ResetRequest> out;
    // The left join keeps requests without an account; an inner join would hide them from the
    // operator.
    Stmt s =
        db.query("SELECT r.id, r.at, r.holder, r.bank_account, COALESCE(a.name, ''), COALESCE(a.mobile, '') "
                 "FROM reset_requests r LEFT JOIN accounts a ON a.id = r.account_id "
                 "WHERE r.state = 'open' ORDER BY r.id");
    while (s.step())
        out.push_back({s.integer(0), s.integer(1), s.text(2), s.text(3), s.text(4), s.text(5)});
    return out;
}

bool closeResetRequest(Db& db, int64_t id)
{
    // Testing the state as well makes a second close of the same request change no row and return
    // false.
    db.query("UPDATE reset_requests SET state = 'done' WHERE id = ? AND state = 'open'").bind(1, id).run();
    return db.changes() == 1;
}

void recordPasswordFailure(Db& db, int64_t accountId, int64_t now)
{
    db.query("INSERT INTO password_failures(account_id, at) VALUES (?, ?)")
        .bind(1, accountId)
        .bind(2, now)
        .run();
    // Purges old failures of all accounts. passwordChangeLocked looks back the same 600 seconds,
    // so nothing it would still count at this time is lost.
    db.query("DELETE FROM password_failures WHERE at < ?").bind(1, now - 600).run();
}

bool passwordChangeLocked(Db& db, int64_t accountId, int64_t now)
{
    Stmt s = db.query("SELECT COUNT(*), MAX(at) FROM password_failures WHERE account_id = ? AND at > ?");
    s.bind(1, accountId).bind(2, now - 600);
    if (!s.step())
        return false;
    // With failures at 1000, 1010, 1020, 1030 and 1040, a change at 1339 is locked (299 seconds
    // after the last) and one at 1340 is not. With no failures MAX(at) is NULL, but the count test
    // fails first and it is not read.
    return s.integer(0) >= 5 && now - s.integer(1) < 300;
}

void clearPasswordFailures(Db& db, int64_t accountId)
{
    db.query("DELETE FROM password_failures WHERE account_id = ?").bind(1, accountId).run();
}

} // namespace store
