#pragma once
// The console over a game on a fresh database, with an operator "dewi" and helpers to log in
// and post forms with the session's CSRF token.
#include "GameFixture.h"

#include "console/Console.h"
#include "store/Operators.h"

#include <QUrl>

namespace servertest {

using console::Request;
using console::Response;

class ConsoleTest : public GameTest
{
  protected:
    ConsoleTest()
    {
        settings_.chatOperator = "Sinta";
        game_ = std::make_unique<game::Game>(
            *db_, transport_, dealer_, [this] { return now_; }, settings_);
        store::addOperator(*db_, "dewi", "kunci-rahasia-1", "operator", settings_.pwhash, now_);
        console_ = std::make_unique<console::Console>(*db_, game_.get(), settings_, [this] { return now_; });
    }

    static QByteArray formOf(const std::vector<std::pair<QString, QString>>& fields)
    {
        QByteArray body;
        for (const auto& [k, v] : fields)
            body +=
                (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(k) + "=" + QUrl::toPercentEncoding(v);
        return body;
    }
    Response get(const QString& pathAndQuery, const QByteArray& cookie)
    {
        const QUrl url("http://x" + pathAndQuery);
        return console_->handle(Request{"GET", url.path(), QUrlQuery(url), {}, cookie, "127.0.0.1"});
    }
    // Logs in; returns the Cookie header to send.
    // Logs in; returns the Cookie header to send (empty when refused).
    QByteArray logIn(const QString& password = "kunci-rahasia-1") { return logInAs("dewi", password); }
    QByteArray logInAs(const QString& name, const QString& password)
    {
        const Response r = console_->handle(
            Request{"POST", "/login", {}, formOf({{"name", name}, {"password", password}}), {}, "127.0.0.1"});
        const QByteArray set = r.header("Set-Cookie");
        return set.isEmpty() ? QByteArray() : set.left(set.indexOf(';'));
    }
    QString csrfOf(const QByteArray& cookie)
    {
        const QString body = QString::fromUtf8(get("/", cookie).body);
        const qsizetype at = body.indexOf("name=\"csrf\" value=\"");
        return at < 0 ? QString() : body.mid(at + 19, 64);
    }
    Response act(const QString& path, std::vector<std::pair<QString, QString>> fields,
                 const QByteArray& cookie)
    {
        fields.emplace_back("csrf", csrfOf(cookie));
        return console_->handle(Request{"POST", path, {}, formOf(fields), cookie, "127.0.0.1"});
    }
    // Adds the admin "boss" and logs in as it.
    QByteArray logInAdmin()
    {
        if (!store::operatorExists(*db_, "boss"))
            store::addOperator(*db_, "boss", "kunci-rahasia-2", "admin", settings_.pwhash, now_);
        return logInAs("boss", "kunci-rahasia-2");
    }
    int auditCount(const char* action, const char* op = "dewi")
    {
        store::Stmt s = db_->query("SELECT count(*) FROM audit WHERE action = ? AND operator = ?");
        s.bind(1, action).bind(2, op);
        return s.step() ? static_cast<int>(s.integer(0)) : -1;
    }

    std::unique_ptr<console::Console> console_;
};

} // namespace servertest
