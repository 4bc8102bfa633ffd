#pragma once
// The table window's ways into the bank windows, and the bank messages' handlers as the
// catalogue calls them (with the board redrawn after a balance change).

#include "proto/Messages.h"

class AppContext;
class frmPlay;

namespace app {

// Connects the "&Bank" menu items (and through them the star picture) to their windows.
void wireBankMenus(AppContext& ctx, frmPlay& window);
// Adds wireBankMenus to what runs when the table window loads.
void wireBankWays(AppContext& ctx);

} // namespace app

namespace MessageHandler {

void OnBankHistory(AppContext& ctx, const msg::BankHistory& m);                 // "o"
void OnBankResult(AppContext& ctx, const msg::WithdrawalAnswer& m);             // "p"
void OnBankResult(AppContext& ctx, const msg::TransferAnswer& m);               // "q"
void OnBalanceNotice(AppContext& ctx, const msg::BalanceNotice& m);             // "r"
void OnDepositAccount(AppContext& ctx, const msg::DepositAccount& m);           // "rdp"
void OnDepositAnswer(AppContext& ctx, const msg::DepositAnswer& m);             // "kdp"
void OnBonusCredit(AppContext& ctx, const msg::BonusCredit& m);                 // "bnc"
void OnBonusTransferResult(AppContext& ctx, const msg::BonusTransferAnswer& m); // "tbc"

} // namespace MessageHandler
