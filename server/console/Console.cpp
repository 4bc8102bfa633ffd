/*
 * Answers the operators' web requests. handle() wraps dispatch(), which checks the host, serves
 * the static files and the login, then requires a session and, for a change, the session's form
 * token before it looks up a route. A screen gets a Context with the database, the game and the
 * session; for a change it also holds the open transaction, which push() commits before the game
 * is told anything. Notices travel to the next page in the "info" item of the redirect address.
 */
#include "console/Console.h"

#include "console/ConsoleLog.h"
#include "console/Html.h"
#include "console/PushWords.h"
#include "store/Audit.h"
#include "store/Db.h"
#include "store/Gauges.h"

#include <QFile>
#include <QHostAddress>

#include <sodium.h>

namespace console {

namespace {

// Scripts and styles may come only from the console's own files: an inline script or style
// attribute in a screen's HTML would be ignored by the browser. "no-store" keeps pages out of the
// browser's cache.
void secure(Response& r)
{
    r.headers.emplace_back("Content-Security-Policy",
                           "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
                           "img-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
    r.headers.emplace_back("X-Content-Type-Options", "nosniff");
    r.headers.emplace_back("X-Frame-Options", "DENY");
    r.headers.emplace_back("Referrer-Policy", "no-referrer");
    r.headers.emplace_back("Cache-Control", "no-store");
}

// The form carries no token, since there is no session yet to hold one; dispatch() handles /login
// before it tests tokens.
Response loginPage(const QString& notice, int status = 200)
{
    Response r;
    r.status = status;
    r.body =
        page("Masuk",
             "<form method=\"post\" action=\"/login\" class=\"login\">"
             "<label>Nama <input name=\"name\" autocomplete=\"username\" required></label>"
             "<label>Kata sandi <input name=\"password\" type=\"password\" autocomplete=\"current-password\" "
             "required></label>" +
                 button("Masuk") + "</form>",
             notice)
            .toUtf8();
    return r;
}

Response staticFile(const QString& path)
{
    const QString name = path.mid(QString("/static/").size());
    // The name must equal one of two fixed names before it becomes part of a path, so "../x" gets
    // a 404. A new static file has to be added here as well as to the Qt resources.
    if (name != "console.css" && name != "console.js")
        return Response{404, "text/plain", "not found", {}};
    QFile f(":/console/" + name);
    if (!f.open(QIODevice::ReadOnly))
        return Response{404, "text/plain", "not found", {}};
    Response r;
    r.contentType = name.endsWith(".css") ? "text/css; charset=utf-8" : "text/javascript; charset=utf-8";
    r.body = f.readAll();
    return r;
}

// Logout passes an empty token and a maxAge of 0, which makes the browser drop the cookie.
// "Secure" is set only under HTTPS, because browsers generally do not send such a cookie over
// plain HTTP.
QByteArray sessionCookie(const std::string& token, int64_t maxAge, bool secure)
{
    return QByteArray(CookieName) + "=" + QByteArray::fromStdString(token) +
           "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" +
           QByteArray::number(static_cast<qlonglong>(maxAge)) + (secure ? "; Secure" : "");
}

// Over plain HTTP only an address or localhost may name the console: a page whose own name was
// made to resolve to the loopback (DNS rebinding) is refused. Under HTTPS the certificate
// checks the name.
bool hostAllowed(const QByteArray& host, bool secure)
{
    if (host.isEmpty() || secure)
        return true;
    // The port is cut off before the test: "localhost:8080" becomes "localhost". An IPv6 address
    // without brackets has more than one colon and is left whole.
    QString name = QString::fromLatin1(host);
    if (name.startsWith('[')) // [::1]:8080
        name = name.mid(1, name.indexOf(']') - 1);
    else if (name.count(':') == 1)
        name = name.left(name.indexOf(':'));
    return name.compare("localhost", Qt::CaseInsensitive) == 0 || !QHostAddress(name).isNull();
}

bool sameToken(const QString& given, const std::string& expected)
{
    const QByteArray g = given.toUtf8();
    // The sizes are compared first because sodium_memcmp reads expected.size() bytes from both
    // sides. An empty expected token matches nothing, not even an empty field. The comparison
    // takes the same time wherever the bytes differ.
    return static_cast<size_t>(g.size()) == expected.size() && !expected.empty() &&
           sodium_memcmp(g.constData(), expected.data(), expected.size()) == 0;
}

} // namespace

void Context::audit(const QString& action, const QString& target, const QString& detail) const
{
    store::audit(db, session.op.name, action.toStdString(), target.toStdString(), detail.toStdString(), now);
}

void Context::commit() const
{
    // Clearing the pointer makes a second call do nothing: a screen that pushed has already
    // committed when dispatch() calls this again.
    if (transaction) {
        transaction->commit();
        transaction = nullptr;
    }
}

bool Context::push(const QStringList& words) const
{
    // The commit comes first, even when there are no words, so the game never hears of a change
    // that failed to be stored. Whatever a screen writes after this is outside the transaction.
    commit();
    if (words.isEmpty())
        return false;
    return game.call<bool>([words](game::Game& g) { return pushToGame(g, words).value_or(false); })
        .value_or(false);
}

game::Settings Context::current() const
{
    // The running game's settings win; those the console was built with serve only when the call
    // gives no answer.
    return game.call<game::Settings>([](game::Game& g) { return g.settings(); }).value_or(settings);
}

std::optional<int64_t> Context::online() const
{
    if (!game.present())
        return std::nullopt;
    // On Postgres the count comes from markers in the database; otherwise the game itself is
    // asked. Without a game there is no figure at all, which differs from 0.
    if (db.dialect() == store::Dialect::Postgres)
        return store::onlineMarkers(db);
    return game.call<int64_t>([](game::Game& g) { return static_cast<int64_t>(g.onlineCount()); });
}

Response Context::page(const QString& title, const QString& content) const
{
    Response r;
    r.body = console::page(title, content, request.query.queryItemValue("info", QUrl::FullyDecoded),
                           QString::fromStdString(session.op.name + " (" + session.op.role + ")"),
                           QString::fromStdString(session.csrf), session.op.admin())
                 .toUtf8();
    return r;
}

Response Context::done(const QString& to, const QString& notice)
{
    QUrlQuery q;
    q.addQueryItem("info", QString::fromUtf8(QUrl::toPercentEncoding(notice)));
    // An address that already has a query is extended with "&": "/chat" gets "?info=...",
    // "/chat/player?name=x" gets "&info=...".
    return Response::redirect(to + (to.contains('?') ? "&" : "?") + q.toString(QUrl::FullyEncoded));
}

// startedAt_ calls the member clock_, as the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so clock_ must be declared before startedAt_.
Console::Console(store::Db& db, GameLink game, game::Settings settings, game::Clock clock, bool secure,
                 LoginGuard::Limits logins)
    : db_(db), game_(game), settings_(std::move(settings)), clock_(std::move(clock)), secure_(secure),
      startedAt_(clock_()), logins_(logins)
{
    addMoneyScreens(routes_);
    addChatScreens(routes_);
    addPlayerScreens(routes_);
    addNoticeScreens(routes_);
    addOperatorScreens(routes_);
    addSettingsScreens(routes_);
    addBookScreens(routes_);
}

Response Console::handle(const Request& request)
{
    Response r;
    try {
        r = dispatch(request);
    } catch (const std::exception& e) {
        qCWarning(lcConsole, "console: %s %s failed: %s", request.method.constData(),
                  qPrintable(request.path), e.what());
        r = Response{500, "text/plain; charset=utf-8", "Terjadi kesalahan di server.", {}};
    }
    // Comes after the catch, so error answers carry the headers too. The exception's text goes to
    // the log only; the browser gets a fixed sentence.
    secure(r);
    return r;
}

Response Console::dispatch(const Request& request)
{
    if (!hostAllowed(request.host, secure_))
        return Response{421, "text/plain; charset=utf-8", "Alamat konsol tidak dikenal.", {}};
    // Served before the session check, because the login page is shown to someone who has no
    // session.
    if (request.method == "GET" && request.path.startsWith("/static/"))
        return staticFile(request.path);
    if (request.path == "/login") {
        if (request.method == "POST")
            return login(request);
        return loginPage({});
    }
    const int64_t now = clock_();
    const std::string token = request.cookieValue(CookieName).toStdString();
    std::optional<store::Session> session;
    if (token.size() == 64) { // no token, no write transaction: a stranger's requests take no lock
        store::Transaction tx(db_);
        session = store::findSession(db_, token, now);
        tx.commit();
    }
    // A page request is sent to the login, while a change gets a plain 403.
    if (!session)
        return request.method == "GET"
                   ? Response::redirect("/login")
                   : Response{403, "text/plain; charset=utf-8", "Silakan masuk dulu.", {}};
    // Every method but GET counts as a change and needs the token. Logout is handled below this
    // test, so another site cannot log an operator out.
    const bool change = request.method != "GET";
    if (change && !sameToken(request.field("csrf"), session->csrf))
        return Response{
            403, "text/plain; charset=utf-8", "Token formulir tidak sah. Muat ulang halaman.", {}};
    if (request.method == "POST" && request.path == "/logout")
        return logout(request, *session);
    // The first route with this method and path answers, so a later duplicate would never run. A
    // known path with the wrong method ends in the 404.
    for (const Route& route : routes_) {
        if (route.method != request.method || route.path != request.path)
            continue;
        if (route.adminOnly && !session->op.admin())
            return Response{403, "text/plain; charset=utf-8", "Hanya untuk admin.", {}};
        if (!change)
            return route.screen(Context{db_, game_, settings_, now, startedAt_, *session, request});
        // A change runs in one transaction with its audit row; pushes follow the commit.
        store::Transaction tx(db_);
        const Context c{db_, game_, settings_, now, startedAt_, *session, request, &tx};
        Response r = route.screen(c);
        c.commit();
        return r;
    }
    return Response{404, "text/plain; charset=utf-8", "Halaman tidak ada.", {}};
}

Response Console::login(const Request& request)
{
    const int64_t now = clock_();
    const std::string name = request.field("name").toStdString();
    const std::string peer = request.peer.toStdString();
    // A failure reaches the audit at most once a minute per address, with the count in between.
    const auto audited = [&](std::optional<int64_t> skipped, const std::string& who, const char* action) {
        // An empty skipped means no row is due now. With 3 failures left out since the last row,
        // the address is followed by "(+3 sebelumnya)"; with 0 it stands alone.
        if (skipped)
            store::audit(db_, who, action, "",
                         *skipped > 0 ? peer + " (+" + std::to_string(*skipped) + " sebelumnya)" : peer, now);
    };
    // Tested before the password, so a refused address costs no hash check.
    if (logins_.refused(request.peer, now)) {
        // Nothing is written between the audit rows: a flood takes no write lock.
        if (const std::optional<int64_t> skipped = logins_.failed(request.peer, now)) {
            store::Transaction tx(db_);
            audited(skipped, "(alamat)", "login refused (address)");
            tx.commit();
        }
        return loginPage("Terlalu banyak percobaan dari alamat ini. Coba lagi nanti.", 429);
    }
    // The hash is checked outside the transaction, which holds the database's write lock.
    const bool lockedBefore = store::operatorLocked(db_, name, now);
    const std::optional<store::Operator> op =
        store::verifyLogin(db_, name, request.field("password").toStdString(), now, settings_.pwhash);
    store::Transaction tx(db_);
    if (!op) {
        if (!lockedBefore) // a try while locked would only draw the lock out
            store::recordOperatorFailure(db_, name, now);
        // Read again after the failure is recorded, so the try that brings on the lock is already
        // answered and audited as locked.
        const bool locked = store::operatorLocked(db_, name, now);
        // An unknown name is not recorded: it may be a password typed into the wrong field.
        audited(logins_.failed(request.peer, now),
                store::operatorExists(db_, name) ? store::normaliseName(name) : "(nama tidak dikenal)",
                locked ? "login refused (locked)" : "login failed");
        tx.commit();
        return loginPage(
            locked ? "Terlalu banyak percobaan. Coba lagi nanti." : "Nama atau kata sandi salah.", 401);
    }
    // The session and its audit row are committed together before the cookie is handed out, so the
    // browser never holds a token that was not stored.
    const std::string token = store::openSession(db_, *op, now);
    store::audit(db_, op->name, "login", "", peer, now);
    tx.commit();
    Response r = Response::redirect("/");
    r.headers.emplace_back("Set-Cookie", sessionCookie(token, store::SessionMaxSeconds, secure_));
    return r;
}

Response Console::logout(const Request& request, const store::Session& session)
{
    store::Transaction tx(db_);
    // The session is closed in the database as well as in the browser, so a kept copy of the
    // cookie no longer opens it.
    store::closeSession(db_, request.cookieValue(CookieName).toStdString());
    store::audit(db_, session.op.name, "logout", "", "", clock_());
    tx.commit();
    Response r = Response::redirect("/login");
    r.headers.emplace_back("Set-Cookie", sessionCookie("", 0, secure_));
    return r;
}

} // namespace console
