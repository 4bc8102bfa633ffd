#pragma once
// The password change window over the table window ("Ganti Password"): old password, new
// password twice, sent over the open connection.

#include <QString>
#include <QWidget>

#include <string>

class ClientContext;
class ConnectionContext;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class frmPassword : public QWidget
{
    Q_OBJECT
  public:
    // Disables the table window and shows the window centred over it, not modal. The
    // connection is the context's own (for the user name and the request).
    static frmPassword* openWindow(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow);
    // The context's open window, if any.
    static frmPassword* of(ClientContext& ctx);

    // Submits an attempt (the button, or Enter in the repeat box).
    void Command1_Click();
    // The server's answer: "0" refused, anything else done. A refusal whose reason came first
    // as a notice (a new password the server does not take, a lock) shows that reason;
    // without one, the old password was wrong.
    void passwordChanged(const std::string& result);
    // A server notice that arrived while an attempt waits for its answer: its reason.
    void noticeWhileWaiting(const QString& text);

    QGroupBox* fraProfile;
    QLineEdit* txtPassO;
    QLineEdit* txtPassN;
    QLineEdit* txtPassR;
    QPushButton* Command1;
    QLabel* statusbar1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    frmPassword(ClientContext& ctx, ConnectionContext& connection, QWidget* owner);
    QLineEdit* addBox(const char* name, const char* caption, int top);
    bool filterKey(QLineEdit* box, const QKeyEvent& key);
    void showStatus(const QString& text, const char* colour);
    void setWaiting(bool waiting);

    ClientContext& ctx_;
    ConnectionContext& connection_;
    QString notice_; // the reason a notice gave during the current attempt
};
