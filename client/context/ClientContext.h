#pragma once
// What the subsystems (start-up, lobby, account, update, table) use of the program: the
// program-wide values and the game state record, the connection, the windows every subsystem
// may show or hide, message boxes and the program's end. The application context implements
// it; a subsystem never sees the application itself.

#include "model/GameState.h"
#include "net/ConnectionContext.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

// One message box request; the style and result values are the Windows ones.
struct BoxRequest
{
    std::string text;
    int style = 0;
    std::string title;
    QWidget* owner = nullptr;
};

class ClientContext : public ConnectionContext
{
  public:
    GameState game; // the game state record of the table

    // Windows, set by their owners once they exist.
    QPointer<QWidget> loginWindow; // frmLogin
    QPointer<QWidget> tableWindow; // frmPlay
    QPointer<QWidget> chatWindow;  // frmChat

    // The running text shows in the strip at the top (true) or in the window caption.
    bool ShowScrollStrip = true;

    // Message boxes go through here; a test installs a presenter that records and answers.
    std::function<int(const BoxRequest&)> boxPresenter;

    // Run once when the program ends.
    std::function<void()> quitHook;
    // Extra clean-up run when the program ends (the table's music player, ...).
    std::function<void()> closeMusicPlayer;

    // The parent of the helper objects that live as long as the program (the lobby, the list of
    // loaded forms); they are found among its children.
    virtual QObject* helpers() = 0;

    // The one way to reach a window or helper of the program (each type's `of`): by its type,
    // among the windows named above and the helpers the context holds; null when there is none.
    template <class T> T* find()
    {
        for (QWidget* window : {loginWindow.data(), tableWindow.data(), chatWindow.data()})
            if (T* found = qobject_cast<T*>(window))
                return found;
        for (QObject* helper : helpers()->children())
            if (T* found = qobject_cast<T*>(helper))
                return found;
        return nullptr;
    }

    // The hidden form with the socket exists already (temp() creates it).
    virtual bool hasTemp() const = 0;
    virtual void seedRandom(uint64_t seed) = 0;

    // The context deletes the window when it ends (windows created on first use live as long
    // as the context; the last adopted goes first).
    virtual void adoptWindow(QWidget* window) = 0;
};
