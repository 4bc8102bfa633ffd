#pragma once
// What the withdrawal and the transfer windows share: the frame with the balance, account and
// password boxes, the amount box, the history grid, the "Sedang proses" label and the
// "Transfer" button, the waiting states, and the answers "o", "p" and "q" that act on the bank
// window open.

#include "account/BankRules.h"

#include <QWidget>

#include <optional>
#include <string>

class ClientContext;
class ConnectionContext;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace msg {
struct BankHistory;
}

class BankWindow : public QWidget
{
    Q_OBJECT
  public:
    enum class Kind
    {
        Withdrawal, // frmBank: answered by "p"
        Transfer    // frmBankTeman: answered by "q"
    };

    // The bank window open in this context, if any.
    static BankWindow* of(ClientContext& ctx);

    Kind kind() const { return kind_; }
    // Submits the request (the button, or Enter in the amount box).
    virtual void cmdOK_Click() = 0;

    // The history answer "o": status, account number, (unread), rows. Status "0" shows the
    // failure and keeps waiting.
    void historyArrived(const msg::BankHistory& m);
    // An answer to this window's request: "1" closes the window; a refusal ends the waiting
    // and lets the player try again ("4" also brings the balance the server holds).
    void resultArrived(const std::string& code, const std::string& balance);

    QFrame* Frame1;
    QLineEdit* txtSaldo;
    QLineEdit* txtAccount;
    QLineEdit* txtPassword;
    QLineEdit* txtNilai;
    QTableWidget* gridBank;
    QLabel* lblWait;
    QPushButton* cmdOK;

  protected:
    BankWindow(ClientContext& ctx, ConnectionContext& connection, QWidget* owner, Kind kind, const char* name,
               const char* title, QSize size);

    // Shows the window centred over the table window, which it disables, and asks for the history.
    void openOver(QWidget* tableWindow);
    QLineEdit* addBox(const char* name, const char* caption, int top, int maxLength);
    void addGrid(int top, int height);
    void addButton(int top);
    // The waiting states: frame and label; the button only while a result is awaited.
    void setWaiting(bool waiting, bool forResult);
    // Shows a failed check and moves the focus to its box; true when there was one.
    bool refused(const std::optional<BankRules::Failure>& failure);
    virtual QLineEdit* boxOf(BankRules::Box box) const = 0;
    // Enter in a box: the next box, or the submit. Other keys: whether the box's rule drops them.
    virtual bool filterKey(QLineEdit* box, const QKeyEvent& key) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    ClientContext& ctx_;
    ConnectionContext& connection_;

  private:
    Kind kind_;
    int width_;
    int height_;
};
