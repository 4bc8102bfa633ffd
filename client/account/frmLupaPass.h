#pragma once
// The password reset window ("Lupa Password"), opened from the login form: the bank account
// holder's name and number, sent over a connection opened for this request alone.

#include "net/ConnectionOwner.h"

#include <QWidget>

class ClientContext;
class ConnectionContext;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmLupaPass : public QWidget, public ConnectionOwner
{
    Q_OBJECT
  public:
    // Shows the window owned by the login form (which the caller has disabled), reset mode on.
    static frmLupaPass* openWindow(ClientContext& ctx, ConnectionContext& connection, QWidget* loginForm);
    // The context's open window, if any.
    static frmLupaPass* of(ClientContext& ctx);
    ~frmLupaPass() override;

    void cmdOk_Click();
    // The server's answer: the connection is closed; "1" shows the text in the notice box,
    // "2" in a warning box; any other code only ends the wait. OK stays disabled.
    void resetResult(const std::string& code, const std::string& text);

    // What the connection poll asks of the form.
    void setStatusText(const std::string& text) override;
    bool requestSent() const override { return sendDataLupa; }
    void setRequestSent(bool sent) override { sendDataLupa = sent; }
    void sendRequest() override;
    void connectFailed() override;

    QGroupBox* Frame1;
    QLineEdit* txtNamaRek;
    QLineEdit* txtNoRek;
    QPlainTextEdit* Text1;
    QPushButton* cmdOk;
    QPushButton* Command1;
    QLabel* lblWait;
    QLabel* statusbar;
    bool sendDataLupa = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    frmLupaPass(ClientContext& ctx, ConnectionContext& connection, QWidget* owner);
    bool filterKey(QLineEdit* box, const QKeyEvent& key);

    ClientContext& ctx_;
    ConnectionContext& connection_;
};
