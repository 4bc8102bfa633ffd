#pragma once
// The withdrawal window ("Tarik (Cancel) Deposit Anda"): balance, bank account, password and
// amount over the bank history; a withdrawal goes out as "p:".

#include "account/BankWindow.h"

class frmBank : public BankWindow
{
    Q_OBJECT
  public:
    // Opens a fresh window over the table window (disabled meanwhile) and asks for the history.
    static frmBank* openWindow(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow);

    void cmdOK_Click() override;

  protected:
    QLineEdit* boxOf(BankRules::Box box) const override;
    bool filterKey(QLineEdit* box, const QKeyEvent& key) override;

  private:
    frmBank(ClientContext& ctx, ConnectionContext& connection, QWidget* owner);
};
