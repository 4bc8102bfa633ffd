#pragma once
// The bank's server messages: the history "o", the answers "p" and "q", the balance notice
// "r", the deposit account "rdp", the deposit answer "kdp", the bonus credit "bnc" and the
// bonus move's answer "tbc". Each works whether or not a bank window is open; the ones that
// change the balance call redraw afterwards.

#include "proto/Messages.h"

#include <functional>

class ClientContext;
class ConnectionContext;
class QWidget;

namespace BankMessages {

using Redraw = std::function<void()>;

// "o": fills the open bank window; nothing when none is open.
void OnBankHistory(ClientContext& ctx, const msg::BankHistory& m);
// "p" (withdrawal) and "q" (transfer): the outcome "1" done, "2" wrong password, "3" refused,
// "4" refused with the balance the server holds. The window that asked is closed on "1" and
// ready for another try otherwise.
void OnBankResult(ClientContext& ctx, ConnectionContext& connection, const msg::WithdrawalAnswer& m,
                  const Redraw& redraw);
void OnBankResult(ClientContext& ctx, ConnectionContext& connection, const msg::TransferAnswer& m,
                  const Redraw& redraw);
// "r": a notice with the new balance, at any time.
void OnBalanceNotice(ClientContext& ctx, ConnectionContext& connection, const msg::BalanceNotice& m,
                     const Redraw& redraw);
// "rdp": the deposit account into the deposit window, created hidden when needed; true when it
// was created now.
bool OnDepositAccount(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow,
                      const msg::DepositAccount& m);
// "kdp": the server's text with the style of its code.
void OnDepositAnswer(ClientContext& ctx, const msg::DepositAnswer& m);
// "bnc": the bonus credit into the open bonus window.
void OnBonusCredit(ClientContext& ctx, const msg::BonusCredit& m);
// "tbc": "1" moved (the new balance), "0" refused; anything else ignored.
void OnBonusTransferResult(ClientContext& ctx, ConnectionContext& connection,
                           const msg::BonusTransferAnswer& m, const Redraw& redraw);

} // namespace BankMessages
