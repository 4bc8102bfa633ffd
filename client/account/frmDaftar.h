#pragma once
// The registration window ("Register"): from the login form over a connection opened for the
// request alone, or from the table window for a friend ("Register Teman") over the open one.

#include "net/ConnectionOwner.h"

#include <QWidget>

#include <array>

class ClientContext;
class ConnectionContext;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class frmDaftar : public QWidget, public ConnectionOwner
{
    Q_OBJECT
  public:
    // From the login form (which the caller has disabled): the default sponsor code.
    static frmDaftar* openWindow(ClientContext& ctx, ConnectionContext& connection, QWidget* loginForm);
    // From the table window: disables it; the operator's name in capitals is the sponsor.
    static frmDaftar* openForFriend(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow);
    // The context's open window, if any.
    static frmDaftar* of(ClientContext& ctx);
    ~frmDaftar() override;

    void cmdOk_Click();
    // The server's answer: "9" registered (the form closes), "1" nickname, "2" account number,
    // anything else another refusal.
    void registerResult(const std::string& code, const std::string& text);

    // What the connection poll asks of the form.
    void setStatusText(const std::string& text) override;
    bool requestSent() const override { return sendDataBaru; }
    void setRequestSent(bool sent) override { sendDataBaru = sent; }
    void sendRequest() override;
    void connectFailed() override;

    QGroupBox* Frame1;
    QComboBox* cbBank;
    QLineEdit* txtSponsor;
    QLineEdit* txtNamaRek;
    QLineEdit* txtNoRek;
    QLineEdit* txtNick;
    QLineEdit* txtHP;
    QLineEdit* txtEmail;
    QLineEdit* txtPass1;
    QLineEdit* txtPass2;
    QPushButton* cmdOk;
    QPushButton* Command1;
    QLabel* lblWait;
    QLabel* statusbar;
    bool sendDataBaru = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    frmDaftar(ClientContext& ctx, ConnectionContext& connection, QWidget* owner);
    QLineEdit* addBox(const char* name, const char* caption, int maxLength, int& top);
    bool filterKey(QLineEdit* box, const QKeyEvent& key);
    void setWaiting(bool waiting);
    void showCentred();

    ClientContext& ctx_;
    ConnectionContext& connection_;
    std::array<QLineEdit*, 7> chain_{}; // the Enter focus chain, cmdOk after the last
};
