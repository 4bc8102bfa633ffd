#pragma once
// The deposit confirmation window ("Konfirmasi Deposit"): the operator's deposit account that
// the server sent ("rdp") and the amount the player paid in; sent as "kdp:". Created once and
// hidden, never destroyed, while the program runs.

#include <QWidget>

#include <string>

class ClientContext;
class ConnectionContext;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace msg {
struct DepositAccount;
}

class frmKonfirmDepo : public QWidget
{
    Q_OBJECT
  public:
    // The context's window, created (hidden) when there is none yet; created tells which.
    static frmKonfirmDepo& get(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow,
                               bool* created = nullptr);
    // The context's window if it was created.
    static frmKonfirmDepo* of(ClientContext& ctx);

    // Shows the window centred over the table window, which it disables, with an empty amount.
    void openWindow(QWidget* tableWindow);
    // "rdp": bank name, holder's name, account number.
    void depositAccount(const msg::DepositAccount& m);
    // Submits the confirmation (the button, or Enter in the amount box).
    void cmdOk_Click();

    QGroupBox* Frame1;
    QLineEdit* txtNomorRek;
    QLineEdit* txtNamaRek;
    QLineEdit* txtJumlah;
    QPushButton* cmdOk;
    QPushButton* Command1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    frmKonfirmDepo(ClientContext& ctx, ConnectionContext& connection, QWidget* owner);
    void leave();

    ClientContext& ctx_;
    ConnectionContext& connection_;
};
