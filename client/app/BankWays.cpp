/*
 * Joins the bank menu items to their windows and the bank messages to the code that answers them.
 * Handlers pass each message to BankMessages, some with a callback that redraws the board, and the
 * two bonus handlers also switch the table window's bonus ways. The Handles constants register the
 * handlers while they are constructed, which has to happen before AppContext's constructor
 * assembles the catalogue.
 */
#include "app/BankWays.h"

#include "account/BankHandlers.h"
#include "account/frmBank.h"
#include "account/frmBankTeman.h"
#include "account/frmKonfirmDepo.h"
#include "account/frmPoin.h"
#include "app/AppContext.h"
#include "net/HandlerRegistry.h"
#include "net/SendCommand.h"
#include "proto/Messages.h"
#include "table/TableGame.h"
#include "table/TableView.h"
#include "table/TableWindow.h"
#include "table/frmPlay.h"

namespace {

// Looks the table up when called, not when built, so a missing table or view just means no redraw.
// hasTable() comes first because table() would create one. The callback holds ctx by reference and
// must not outlive it.
BankMessages::Redraw redrawOf(AppContext& ctx)
{
    return [&ctx] {
        if (ctx.hasTable())
            if (TableView* view = ctx.table().view())
                view->redrawBoard(false);
    };
}

} // namespace

namespace app {

void wireBankWays(AppContext& ctx)
{
    // Only stored here and run later with the loaded window, so this call has to come before the
    // table window loads.
    ctx.tableWindowWiring.emplace_back([&ctx](frmPlay& window) {
        wireBankMenus(ctx, window);
        // The star shows while there is bonus credit to move: ask once the player is in; an
        // operator's grant later comes as the same answer.
        Global::SendCommand(ctx, msg::compose(msg::BonusQuery{}));
    });
}

void wireBankMenus(AppContext& ctx, frmPlay& window)
{
    // ctx is passed twice because it serves as both client and connection context. With the window
    // as the receiver, Qt drops the connection when the window is destroyed, so the captured
    // reference is not used after that.
    QObject::connect(window.mnBankTarik, &QAction::triggered, &window,
                     [&ctx, &window] { frmBank::openWindow(ctx, ctx, &window); });
    QObject::connect(window.mnBankTeman, &QAction::triggered, &window,
                     [&ctx, &window] { frmBankTeman::openWindow(ctx, ctx, &window); });
    QObject::connect(window.mnKonfirmDepo, &QAction::triggered, &window,
                     [&ctx, &window] { frmKonfirmDepo::get(ctx, ctx, &window).openWindow(&window); });
    QObject::connect(window.mnCreditPoin, &QAction::triggered, &window,
                     [&ctx, &window] { frmPoin::openWindow(ctx, ctx, &window); });
}

} // namespace app

namespace MessageHandler {

void OnBankHistory(AppContext& ctx, const msg::BankHistory& m)
{
    BankMessages::OnBankHistory(ctx, m);
}
const Handles<&OnBankHistory> bankHistory;

void OnBankResult(AppContext& ctx, const msg::WithdrawalAnswer& m)
{
    BankMessages::OnBankResult(ctx, ctx, m, redrawOf(ctx));
}
// OnBankResult has two overloads, so its bare address would be ambiguous as a template argument;
// the cast picks the one for this message.
const Handles<static_cast<void (*)(AppContext&, const msg::WithdrawalAnswer&)>(&OnBankResult)>
    withdrawalAnswer;

void OnBankResult(AppContext& ctx, const msg::TransferAnswer& m)
{
    BankMessages::OnBankResult(ctx, ctx, m, redrawOf(ctx));
}
const Handles<static_cast<void (*)(AppContext&, const msg::TransferAnswer&)>(&OnBankResult)> transferAnswer;

void OnBalanceNotice(AppContext& ctx, const msg::BalanceNotice& m)
{
    BankMessages::OnBalanceNotice(ctx, ctx, m, redrawOf(ctx));
}
const Handles<&OnBalanceNotice> balanceNotice;

void OnDepositAccount(AppContext& ctx, const msg::DepositAccount& m)
{
    QWidget* table = ctx.tableWindow.data();
    // Without a table window the form has no such parent to delete it, so it is handed to the
    // context, whose destructor deletes adopted windows.
    if (BankMessages::OnDepositAccount(ctx, ctx, table, m) && !table)
        if (frmKonfirmDepo* form = frmKonfirmDepo::of(ctx))
            ctx.adoptWindow(form);
}
const Handles<&OnDepositAccount> depositAccount;

void OnDepositAnswer(AppContext& ctx, const msg::DepositAnswer& m)
{
    BankMessages::OnDepositAnswer(ctx, m);
}
const Handles<&OnDepositAnswer> depositAnswer;

void OnBonusCredit(AppContext& ctx, const msg::BonusCredit& m)
{
    BankMessages::OnBonusCredit(ctx, m);
    // An amount of 500 shows the bonus ways and 0 hides them; without a table window only the call
    // above runs.
    if (TableWindow* board = TableWindow::of(ctx))
        board->showBonusWays(m.amount.val() > 0);
}
const Handles<&OnBonusCredit> bonusCredit;

void OnBonusTransferResult(AppContext& ctx, const msg::BonusTransferAnswer& m)
{
    BankMessages::OnBonusTransferResult(ctx, ctx, m, redrawOf(ctx));
    // Only outcome "1" hides the bonus ways; after any other outcome they stay as they were.
    if (m.outcome == "1")
        if (TableWindow* board = TableWindow::of(ctx))
            board->showBonusWays(false);
}
const Handles<&OnBonusTransferResult> bonusTransferAnswer;

} // namespace MessageHandler
