#pragma once
// The chat window "Chat Room": the transcript over the operator's name, the line being typed
// and "Kirim". Created on first use and kept for the whole run: closing only hides it, so the
// transcript survives. While it shows, the table window is disabled.

#include "info/ChatSession.h"

#include <QPointer>
#include <QWidget>

#include <string>

class ClientContext;
class ConnectionContext;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

class frmChat : public QWidget
{
    Q_OBJECT
  public:
    // Longest line the player may type, and longest operator name shown.
    static constexpr int MaxLine = 150;

    // The context's window, created on first use (hidden) and owned by the table window.
    static frmChat& get(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow);
    // The context's window if it exists, shown or hidden.
    static frmChat* of(const ClientContext& ctx);

    // The menu item "Chat Room": disables the table window and shows the chat over it.
    void openWindow();
    // "Kirim" (also Enter in the line box).
    void Command1_Click();

    // "s": a line for the transcript; an empty open flag with automatic display shows the window.
    void OnChatMessage(const std::string& line, const std::string& openFlag, bool autoShow);
    // "ma": the operator on duty (also the sponsor of a friend's registration).
    void OnOperatorName(const std::string& name);
    // "lc": "1" allows sending, "0" stops it.
    void OnChatLock(const std::string& value);

    const chat::ChatSession& session() const { return session_; }

    QTextEdit* txtArrived;
    QFrame* Frame1;
    QLineEdit* txtOP;
    QPlainTextEdit* txtMsg;
    QPushButton* Command1;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    frmChat(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow);
    void showOverTable();
    void sendingChanged();
    void keepLineShort();

    ClientContext& ctx_;
    ConnectionContext& connection_;
    QPointer<QWidget> tableWindow_;
    chat::ChatSession session_;
};
