#pragma once
// The application context: owns the program-wide state, the connection and the windows.
// Handlers receive it by reference; a test builds a fresh one.

#include "model/GameState.h"
#include "net/ConnectionContext.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

class frmPlay;
class frmTemp;
class TableGame;
class ConnectionOwner;

// One message box request; the style and result values are the Windows ones.
struct BoxRequest
{
    std::string text;
    int style = 0;
    std::string title;
    QWidget* owner = nullptr;
};

class AppContext : public QObject, public ConnectionContext
{
    Q_OBJECT
  public:
    explicit AppContext(QObject* parent = nullptr);
    ~AppContext() override;

    GameState game; // the game state record of the table

    // The table's round flow with its timers; created on first use.
    TableGame& table();
    bool hasTable() const { return table_ != nullptr; }

    // The hidden form with the socket, the connection poll and the heartbeat; created on first use.
    frmTemp& temp() override;
    bool hasTemp() const { return temp_ != nullptr; }

    // Uniform random number in [0, 1).
    double rnd() override;
    void seedRandom(uint64_t seed) { rng_.seed(seed); }

    // Windows, set by their owners once they exist.
    QPointer<QWidget> loginWindow; // frmLogin
    QPointer<QWidget> tableWindow; // frmPlay
    QPointer<QWidget> chatWindow;  // frmChat

    // Run once each when the table window loads: the composition root connects the menu items
    // of the subsystems' windows here.
    std::vector<std::function<void(frmPlay&)>> tableWindowWiring;

    // The running text shows in the strip at the top (true) or in the window caption.
    bool ShowScrollStrip = true;

    // Message boxes go through here; a test installs a presenter that records and answers.
    std::function<int(const BoxRequest&)> boxPresenter;

    // The context deletes the window when it ends (windows created on first use live as long
    // as the context; the last adopted goes first).
    void adoptWindow(QWidget* window);

    // Ends the program: timers and socket stop, the quit hook runs once.
    void endProgram() override;
    bool programEnded() const override { return ended_; }
    std::function<void()> quitHook;

    // Extra clean-up run when the program ends (the table's music player, ...).
    std::function<void()> closeMusicPlayer;

    // What the connection asks of its owner.
    void dispatch(const std::string& text) override;
    void reportTrouble(ConnectionTrouble trouble) override;
    bool loginWindowShown() const override;
    bool tableWindowShown() const override;
    void enableTableWindow() override;

  private:
    std::unique_ptr<frmTemp> temp_;
    std::unique_ptr<TableGame> table_;
    std::vector<QPointer<QWidget>> windows_;
    std::mt19937_64 rng_;
    bool ended_ = false;
};
