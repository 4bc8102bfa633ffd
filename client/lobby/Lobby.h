#pragma once
// The lobby's link to one application context: the open lobby window and the call that shows
// the special-hands window. Lives as long as the context.

#include <QObject>
#include <QPointer>

#include <functional>

class ClientContext;
class QWidget;
class frmTables;

class Lobby : public QObject
{
    Q_OBJECT
  public:
    // The lobby of this context, created on first use.
    static Lobby& of(ClientContext& ctx);
    ~Lobby() override;

    // The lobby window while it is open.
    QPointer<frmTables> window;

    // Shows the special-hands window (frmSpecial) for the records in Globals::SpecialHands:
    // its list filled from their ListLine, the first line selected when there is one, centred
    // over lobbyWindow (null when the lobby is closed) and owned by it. Set by the window's
    // owner; nothing is shown while it is unset.
    std::function<void(ClientContext& ctx, QWidget* lobbyWindow)> showSpecialHands;

  private:
    explicit Lobby(ClientContext& ctx);
};
