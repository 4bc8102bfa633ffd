#pragma once
// The bank side of an account: its history, withdrawals waiting for the operator, transfers
// between players, deposit confirmations and the bonus credit. Every money move goes through
// the ledger in the caller's transaction.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class Db;

// Ledger kinds of the bank.
namespace kind {
constexpr const char* Withdrawal = "WDR";         // the amount leaves the balance for the operator to pay
constexpr const char* WithdrawalReturned = "ADJ"; // a rejected withdrawal comes back
constexpr const char* TransferTo = "TR TO";
constexpr const char* TransferFrom = "TR FR";
constexpr const char* BonusGranted = "BONUS";
constexpr const char* BonusMoved = "BONUS_IN";
} // namespace kind

struct BankRow
{
    int64_t at = 0;
    std::string kind;   // as the history shows it: DEP, WDR0 (pending), WDR1 (paid), WDR, ADJ, TR TO, TR FR
    std::string player; // the other player of a transfer, else the account's own name
    int64_t amount = 0; // positive
};

// The latest bank rows of an account, newest first.
std::vector<BankRow> bankRows(Db& db, int64_t accountId, int limit);

// The amount leaves the balance (a WDR row) and waits for the operator; returns the new balance.
int64_t requestWithdrawal(Db& db, int64_t accountId, int64_t amount, int64_t now);

struct Withdrawal
{
    int64_t id = 0;
    int64_t at = 0;
    std::string player;
    int64_t amount = 0;
    std::string bank; // bank name, account number and holder as registered
};
std::vector<Withdrawal> pendingWithdrawals(Db& db);

struct Decided
{
    std::string player;
    int64_t amount = 0;
    int64_t balance = 0; // the player's balance afterwards
};
// Paid out by the operator: nothing moves, the request shows as paid. Nothing for an id that
// is not pending.
std::optional<Decided> payWithdrawal(Db& db, int64_t id, int64_t now);
// Rejected: the amount returns to the balance with an ADJ row (LimitError, before anything is
// written, when the balance cannot take it now).
std::optional<Decided> rejectWithdrawal(Db& db, int64_t id, int64_t now);

// Both rows in the caller's transaction; the balances must allow it. Returns the sender's balance.
int64_t transfer(Db& db, int64_t from, std::string_view fromName, int64_t to, std::string_view toName,
                 int64_t amount, int64_t now);

void recordDepositConfirmation(Db& db, int64_t accountId, int64_t amount, int64_t now);
int64_t pendingConfirmations(Db& db, int64_t accountId);

struct Confirmation
{
    int64_t id = 0;
    int64_t at = 0;
    std::string player;
    int64_t amount = 0;
};
std::vector<Confirmation> pendingConfirmationList(Db& db);
// Approved: the amount is credited with a DEP row (LimitError, before anything is written, when
// the balance cannot take it). Nothing for an id that is not pending.
std::optional<Decided> approveConfirmation(Db& db, int64_t id, int64_t now);
std::optional<Decided> rejectConfirmation(Db& db, int64_t id, int64_t now);

int64_t bonusOf(Db& db, int64_t accountId);
// The operator grants bonus credit; returns the new bonus credit. LimitError, before anything
// is written, when the bonus credit would pass MaxBalance.
int64_t grantBonus(Db& db, int64_t accountId, int64_t amount, int64_t now);
// The whole bonus credit moves into the balance; returns the amount moved.
int64_t moveBonus(Db& db, int64_t accountId, int64_t now);

} // namespace store
