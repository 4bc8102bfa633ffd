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
#include <vector>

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

    // A window the context does not name (an account, bank or history dialog) makes itself
    // known here when it is made, so find() reaches it; a deleted one drops out by itself.
    void noteWindow(QWidget* window)
    {
        std::erase_if(notedWindows_, [](const QPointer<QWidget>& w) { return w.isNull(); });
        notedWindows_.emplace_back(window);
    }

    // The one way to reach a window or helper of the program (each type's `of`): by its type,
    // among the windows named above, the noted windows (the newest first) and the helpers the
    // context holds; null when there is none.
    template <class T> T* find()
    {
        return find<T>([](const T&) { return true; });
    }
    // The same, the first that `accept` takes (a dialog that is still open, ...).
    template <class T, class Accept> T* find(Accept accept)
    {
        for (QWidget* window : {loginWindow.data(), tableWindow.data(), chatWindow.data()})
            if (T* found = qobject_cast<T*>(window); found && accept(*found))
                return found;
        for (auto it = notedWindows_.rbegin(); it != notedWindows_.rend(); ++it)
            if (T* found = qobject_cast<T*>(it->data()); found && accept(*found))
                return found;
        for (QObject* helper : helpers()->children())
            if (T* found = qobject_cast<T*>(helper); found && accept(*found))
                return found;
        return nullptr;
    }

    // The hidden form with the socket exists already (temp() creates it).
    virtual bool hasTemp() const = 0;
    virtual void seedRandom(uint64_t seed) = 0;

    // The context deletes the window when it ends (windows created on first use live as long
    // as the context; the last adopted goes first).
    virtual void adoptWindow(QWidget* window) = 0;

  private:
    std::vector<QPointer<QWidget>> notedWindows_;
};
