#pragma once
// The login window: a borderless 354 x 184 picture with the user name and password boxes and
// three picture buttons. It opens the connection for the login and is hidden, not closed,
// once the player is in.

#include "net/ConnectionOwner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class ClientContext;
class PictureButton;
namespace platform {
class SingleInstanceLock;
}

class frmLogin : public QWidget, public ConnectionOwner
{
    Q_OBJECT
  public:
    // commandLine: the program's whole command line (arguments after the program's name).
    frmLogin(ClientContext& ctx, QString commandLine = {});
    ~frmLogin() override;

    // The login form of the context, if one is loaded.
    static frmLogin* of(ClientContext& ctx);

    // Controls.
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    PictureButton* pbLogin;
    PictureButton* pbBatal;
    PictureButton* pbDaftar;
    QLabel* Label1;     // "Lupa password?"
    QLabel* lblVers;    // version
    QLabel* statusbar1; // connection status texts, shown while there is one
    QPushButton* cmdOk; // "&Login": enabled while no login is in progress
    QPushButton* cmdDaftar;

    // Stores of the button looks: 0 normal, 1 highlighted, 2 disabled.
    std::array<QPixmap, 3> picLogin;
    std::array<QPixmap, 3> picDaftar;
    std::array<QPixmap, 2> picBatal;

    // The login request has been sent on the current connection.
    bool sendUNPass = false;

    // The single-instance lock file; the user's own by default.
    QString instanceLockPath;

    // Registration and password reset (their forms live elsewhere); unset, the links do nothing.
    std::function<void()> openRegistration;
    std::function<void()> openPasswordReset;

    // The load sequence: single instance, machine identity, connection, command-line login.
    void Form_Load();
    // Starts a login (login button, Enter in the password box, Alt+L, the command line).
    void StartLogin();
    // Back to taking input after a failed connection or a refused login.
    void returnToIdle();

    // Moving the borderless window with the mouse.
    void GetAxis(const QPoint& pos);
    void ResizeForm(const QPoint& globalPos, Qt::MouseButtons buttons);
    void FormDrag(const QPoint& globalPos);
    void Release();

    // ConnectionOwner
    void setStatusText(const std::string& text) override;
    bool requestSent() const override { return sendUNPass; }
    void setRequestSent(bool sent) override { sendUNPass = sent; }
    void sendRequest() override;
    void connectFailed() override;

    // The login request "i:" as it goes out.
    std::string loginRequest() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void loadPictures();
    void setLoginLook(int look);
    void setBatalLook(int look);
    void setDaftarLook(int look);
    void formMouseOver();
    void cmdDaftar_Click();
    void Label1_Click();
    bool filterKey(QLineEdit* box, QKeyEvent* key);

    ClientContext& ctx_;
    QString commandLine_;
    QPixmap background_;
    std::unique_ptr<platform::SingleInstanceLock> instanceLock_;
    bool dragging_ = false;
    bool systemMove_ = false;
    QPoint dragOffset_;
};
