#pragma once
// Whether the money of a database adds up: every balance, table credit, double-up stake and
// bonus credit equals the sum of its ledger rows and nothing is below zero; moves between them
// add up to nothing; transfers between players cancel out; every withdrawal has its ledger row
// and the rejected ones came back; bets and payouts charged equal those the rounds record.
// Reads only; run it inside a read transaction to see one moment of a database in use.

#include <cstdint>
#include <string>
#include <vector>

namespace store {

class Db;

struct MoneyReport
{
    int64_t accounts = 0;
    int64_t ledgerRows = 0;
    int64_t balances = 0; // the sum of all balances
    int64_t credit = 0;   // table credit
    int64_t stakes = 0;   // coins at stake in open double-ups
    int64_t bonus = 0;    // bonus credit not yet moved to a balance
    int64_t pendingWithdrawals = 0;
    int64_t pendingWithdrawn = 0; // their amount
    // Names of the accounts whose figures differ from their ledger rows, in name order.
    std::vector<std::string> accountsDiffering;
    // One line per fault found, for the operator; empty when everything adds up.
    std::vector<std::string> problems;

    bool clean() const { return problems.empty(); }
    // One line: the figures checked.
    std::string summary() const;
};

MoneyReport checkMoney(Db& db);

} // namespace store
