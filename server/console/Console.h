#pragma once
// The operator console's requests: login and logout, the session cookie, the CSRF check on
// every change, the static files, and the screens. Without a live session a request reads
// nothing but the login page and changes nothing.

#include "console/GameLink.h"
#include "console/Http.h"
#include "console/LoginGuard.h"
#include "game/Game.h"
#include "game/Settings.h"
#include "store/Db.h"
#include "store/Operators.h"

#include <functional>
#include <map>

namespace console {

constexpr const char* CookieName = "kelvira_console";

// What a screen works with.
struct Context
{
    store::Db& db;
    GameLink game; // none in tests without a running game
    const game::Settings& settings;
    int64_t now;
    int64_t startedAt; // when the console (and so the server) started
    const store::Session& session;
    const Request& request;
    mutable store::Transaction* transaction = nullptr; // of a change, until committed

    // The game's settings as they are now (the console may have changed some), else the start's.
    game::Settings current() const;
    // Players logged in (every process's where several share the database); nothing without a game.
    std::optional<int64_t> online() const;
    // Commits a change before its pushes: nothing goes out that could still roll back.
    void commit() const;

    // Records the action in the audit, in the caller's transaction.
    void audit(const QString& action, const QString& target, const QString& detail = {}) const;
    // Tells a connected player (the words of a control request); false when offline.
    bool push(const QStringList& words) const;
    // A page of this screen, with the menu of the operator.
    Response page(const QString& title, const QString& content) const;
    // Back to a screen (an address that may hold a query) after a change, with a notice to show.
    static Response done(const QString& to, const QString& notice);
};

using Screen = std::function<Response(const Context&)>;

struct Route
{
    QByteArray method;
    QString path;
    Screen screen;
    bool adminOnly = false;
};

class Console
{
  public:
    // secure: served over HTTPS, so the session cookie is marked Secure.
    Console(store::Db& db, GameLink game, game::Settings settings, game::Clock clock, bool secure = false,
            LoginGuard::Limits logins = {});
    // Never throws: a failure answers 500.
    Response handle(const Request& request);

  private:
    Response dispatch(const Request& request);
    Response login(const Request& request);
    Response logout(const Request& request, const store::Session& session);

    store::Db& db_;
    GameLink game_;
    game::Settings settings_;
    game::Clock clock_;
    std::vector<Route> routes_;
    bool secure_;
    int64_t startedAt_;
    LoginGuard logins_;
};

// The screens, each adding its routes.
void addMoneyScreens(std::vector<Route>& routes);
void addChatScreens(std::vector<Route>& routes);
void addPlayerScreens(std::vector<Route>& routes);
void addNoticeScreens(std::vector<Route>& routes);
void addOperatorScreens(std::vector<Route>& routes);
void addSettingsScreens(std::vector<Route>& routes);
void addBookScreens(std::vector<Route>& routes);

} // namespace console
