#pragma once
// The transfer window ("Transfer Deposit Antar Pemain"): the sender's balance and name, password
// and mobile number, the recipient and the amount over the bank history; a transfer goes out
// as "q:".

#include "account/BankWindow.h"

class frmBankTeman : public BankWindow
{
    Q_OBJECT
  public:
    // Opens a fresh window over the table window (disabled meanwhile) and asks for the history.
    static frmBankTeman* openWindow(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow);

    void cmdOK_Click() override;

    QLineEdit* txtHP;
    QLineEdit* txtNick;

  protected:
    QLineEdit* boxOf(BankRules::Box box) const override;
    bool filterKey(QLineEdit* box, const QKeyEvent& key) override;

  private:
    frmBankTeman(ClientContext& ctx, ConnectionContext& connection, QWidget* owner);
};
