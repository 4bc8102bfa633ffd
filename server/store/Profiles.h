#pragma once
// What a player gave at registration, the password reset requests, and the lock on password
// changes after wrong old passwords.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class Db;

struct Registration
{
    std::string name; // normalised
    std::string mobile;
    std::string bankName;
    std::string bankAccount;
    std::string bankHolder;
    std::string email;
    std::string sponsor;
    std::string address; // the connection's address
};

// Both checks read the committed state of the request's transaction.
bool nameTaken(Db& db, std::string_view normalisedName);
bool bankAccountTaken(Db& db, std::string_view bankAccount);
// Registration attempts from an address since a time, and one more (attempts before since are
// forgotten then).
int64_t registrationAttemptsFrom(Db& db, std::string_view address, int64_t since);
void recordRegistrationAttempt(Db& db, std::string_view address, int64_t now, int64_t since);
// Creates the account with a zero balance; returns its id.
int64_t registerAccount(Db& db, const Registration& r, const std::string& passHash, int64_t now);

void setPasswordHash(Db& db, int64_t accountId, const std::string& passHash);
std::string mobileOf(Db& db, int64_t accountId);
void setMobile(Db& db, int64_t accountId, std::string_view digits);
std::string bankAccountOf(Db& db, int64_t accountId);

// Reset requests: recorded whether or not they match an account.
std::optional<int64_t> accountByBank(Db& db, std::string_view holder, std::string_view bankAccount);
void recordResetRequest(Db& db, std::string_view holder, std::string_view bankAccount,
                        std::optional<int64_t> accountId, std::string_view address, int64_t now);
int64_t resetRequestsFrom(Db& db, std::string_view address, int64_t since);

struct ResetRequest
{
    int64_t id = 0;
    int64_t at = 0;
    std::string holder;
    std::string bankAccount;
    std::string player; // empty when nothing matched
    std::string mobile; // the registered number the operator calls back
};
std::vector<ResetRequest> openResetRequests(Db& db);
// Marks an open request handled; false when there is none with that id.
bool closeResetRequest(Db& db, int64_t id);

// Wrong old passwords of a password change: five within ten minutes lock changes for five
// minutes after the last of them, as failed logins lock a name.
void recordPasswordFailure(Db& db, int64_t accountId, int64_t now);
bool passwordChangeLocked(Db& db, int64_t accountId, int64_t now);
void clearPasswordFailures(Db& db, int64_t accountId);

} // namespace store
