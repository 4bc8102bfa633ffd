#pragma once
// The application context: owns the program-wide state, the connection and the windows.
// Handlers receive it by reference; a test builds a fresh one.

#include "app/Globals.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <random>
#include <string>

class frmTemp;
class ConnectionOwner;

// One message box request; the style and result values are the Windows ones.
struct BoxRequest
{
    std::string text;
    int style = 0;
    std::string title;
    QWidget* owner = nullptr;
};

class AppContext : public QObject
{
    Q_OBJECT
  public:
    explicit AppContext(QObject* parent = nullptr);
    ~AppContext() override;

    Globals g;

    // The hidden form with the socket, the connection poll and the heartbeat; created on first use.
    frmTemp& temp();
    bool hasTemp() const { return temp_ != nullptr; }

    // Uniform random number in [0, 1).
    double rnd();
    void seedRandom(uint64_t seed) { rng_.seed(seed); }

    // Windows, set by their owners once they exist.
    QPointer<QWidget> loginWindow; // frmLogin
    QPointer<QWidget> tableWindow; // frmPlay

    // The forms that open a connection for one purpose each (login, registration, password reset).
    ConnectionOwner* loginOwner = nullptr;
    ConnectionOwner* registrationOwner = nullptr;
    ConnectionOwner* passwordResetOwner = nullptr;

    // Message boxes go through here; a test installs a presenter that records and answers.
    std::function<int(const BoxRequest&)> boxPresenter;

    // Ends the program: timers and socket stop, the quit hook runs once.
    void endProgram();
    bool programEnded() const { return ended_; }
    std::function<void()> quitHook;

    // Extra clean-up run when the program ends (the table's music player, ...).
    std::function<void()> closeMusicPlayer;

  private:
    std::unique_ptr<frmTemp> temp_;
    std::mt19937_64 rng_;
    bool ended_ = false;
};
