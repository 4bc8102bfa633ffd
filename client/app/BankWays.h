#pragma once
// The table window's ways into the bank windows, and the bank messages' handlers as the
// catalogue calls them (with the board redrawn after a balance change).

#include "proto/MessageText.h"

class AppContext;
class frmPlay;

namespace app {

// Connects the "&Bank" menu items (and through them the star picture) to their windows.
void wireBankMenus(AppContext& ctx, frmPlay& window);
// Adds wireBankMenus to what runs when the table window loads.
void wireBankWays(AppContext& ctx);

} // namespace app

namespace MessageHandler {

void OnBankHistory(AppContext& ctx, const msg::Message& m);         // "o"
void OnBankResult(AppContext& ctx, const msg::Message& m);          // "p" and "q"
void OnBalanceNotice(AppContext& ctx, const msg::Message& m);       // "r"
void OnDepositAccount(AppContext& ctx, const msg::Message& m);      // "rdp"
void OnDepositAnswer(AppContext& ctx, const msg::Message& m);       // "kdp"
void OnBonusCredit(AppContext& ctx, const msg::Message& m);         // "bnc"
void OnBonusTransferResult(AppContext& ctx, const msg::Message& m); // "tbc"

} // namespace MessageHandler
