// The console's requests without a browser: authentication, CSRF, escaping, and each action's
// money, push and audit effect.
#include "ConsoleFixture.h"

#include "store/Bank.h"
#include "store/Chat.h"

#include <gtest/gtest.h>

namespace {

using console::Request;
using console::Response;
using servertest::ConsoleTest;

// Tries no cookie, a well-formed token that was never issued, and a malformed one. Pages answer
// with a redirect to the login, and actions with 403.
TEST_F(ConsoleTest, WithoutASessionNothingIsReadOrChanged)
{
    addPlayer("ani", 0);
    const game::SessionId s = login("ani");
    // Leaves a real deposit waiting, so that the approval below has something it could wrongly
    // credit.
    ask(s, "kdp:50000");
    const int64_t id = store::pendingConfirmationList(*db_).at(0).id;
    for (const QByteArray& cookie : {QByteArray(), QByteArray("kelvira_console=") + QByteArray(64, 'a'),
                                     QByteArray("kelvira_console=../../etc")}) {
        for (const char* path : {"/", "/deposits", "/withdrawals", "/chat", "/chat/player?name=ani", "/poll",
                                 "/players?q=a", "/players/one?name=ani", "/resets", "/notices", "/tables"}) {
            const Response r = get(path, cookie);
            EXPECT_EQ(r.status, 303) << path;
            EXPECT_EQ(r.header("Location"), "/login") << path;
            // The redirect must not carry the page's content along: a body naming the player would
            // leak it to someone not logged in.
            EXPECT_FALSE(r.body.contains("ani")) << path;
        }
        // Uses the id of the waiting deposit, so a refusal cannot be put down to an id that
        // matches nothing.
        const Response r = console_->handle(Request{
            "POST", "/deposits/approve", {}, formOf({{"id", QString::number(id)}}), cookie, "127.0.0.1"});
        EXPECT_EQ(r.status, 403);
        // One body with an id, a name, an amount and a table serves all these paths, since the
        // session must be checked before the fields matter.
        for (const char* path : {"/deposits/reject", "/withdrawals/pay", "/withdrawals/reject", "/chat/reply",
                                 "/chat/lock", "/players/bonus", "/players/kick", "/resets/password",
                                 "/resets/done", "/notices/running", "/tables/close", "/logout"})
            EXPECT_EQ(
                console_->handle(Request{"POST", path, {}, "id=1&name=ani&amount=5&table=1", cookie, "x"})
                    .status,
                403)
                << path;
    }
    EXPECT_EQ(balance("ani"), 0);
    // The deposit still waits, so the refused requests neither approved nor rejected it.
    EXPECT_EQ(store::pendingConfirmationList(*db_).size(), 1u);
}

TEST_F(ConsoleTest, LoginSetsAStrictHttpOnlyCookieAndLogoutEndsTheSession)
{
    const Response bad = console_->handle(
        Request{"POST", "/login", {}, formOf({{"name", "dewi"}, {"password", "salah"}}), {}, "127.0.0.1"});
    // A refused login is 401 without a cookie, so logIn() returns an empty value for it.
    EXPECT_EQ(bad.status, 401);
    EXPECT_TRUE(bad.header("Set-Cookie").isEmpty());
    const Response ok = console_->handle(Request{
        "POST", "/login", {}, formOf({{"name", "Dewi"}, {"password", "kunci-rahasia-1"}}), {}, "127.0.0.1"});
    const QByteArray set = ok.header("Set-Cookie");
    EXPECT_TRUE(set.contains("; HttpOnly"));
    EXPECT_TRUE(set.contains("; SameSite=Strict"));
    // The fixture's console is on plain HTTP. A browser would not send a Secure cookie back over
    // it, so the attribute is left out here and set only by the console built for TLS below.
    EXPECT_FALSE(set.contains("; Secure"));
    // The last argument, true, tells this console that it is served over TLS. It shares the
    // database with the first one.
    console::Console overTls(
        *db_, game_.get(), settings_, [this] { return now_; }, true);
    EXPECT_TRUE(overTls
                    .handle(Request{"POST",
                                    "/login",
                                    {},
                                    formOf({{"name", "dewi"}, {"password", "kunci-rahasia-1"}}),
                                    {},
                                    "127.0.0.1"})
                    .header("Set-Cookie")
                    .contains("; Secure"));
    const QByteArray cookie = set.left(set.indexOf(';'));
    EXPECT_EQ(get("/", cookie).status, 200);
    // One login through each console. The first was typed as "Dewi" and is audited as "dewi"; the
    // wrong password is not counted under "login".
    EXPECT_EQ(auditCount("login"), 2);
    EXPECT_EQ(act("/logout", {}, cookie).status, 303);
    // The same cookie that opened the page before is now sent to the login: the session has ended
    // on the server, whatever the browser still holds.
    EXPECT_EQ(get("/", cookie).status, 303);
    EXPECT_EQ(auditCount("logout"), 1);
}

// The clock stands still during the guesses, so moving it by 15 minutes lands exactly on the end
// of the lock.
TEST_F(ConsoleTest, TheLockHoldsAgainstGuessingAndSessionsExpire)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(logIn("tebakan-" + QString::number(i)).isEmpty());
    EXPECT_TRUE(logIn().isEmpty()) << "locked even with the right password";
    now_ += 15 * 60;
    const QByteArray cookie = logIn();
    ASSERT_FALSE(cookie.isEmpty());
    // The session was last used at its login, so it has now been idle for exactly the limit, which
    // already counts as expired.
    now_ += store::SessionIdleSeconds;
    EXPECT_EQ(get("/", cookie).status, 303);
}

TEST_F(ConsoleTest, ChangesNeedTheSessionsCsrfToken)
{
    addPlayer("ani", 0);
    login("ani");
    ask(login("ani"), "kdp:50000");
    const int64_t id = store::pendingConfirmationList(*db_).at(0).id;
    const QByteArray cookie = logIn();
    // A second session of the same operator. Its token is genuine but belongs to another cookie.
    const QByteArray other = logIn();
    // An empty token, a short one, the other session's, and the right one in upper case with a
    // character added. Each must fail just as a missing token does.
    const QString wrong[] = {"", "0", csrfOf(other), csrfOf(cookie).toUpper() + "x"};
    for (const QString& token : wrong) {
        const Response r = console_->handle(Request{"POST",
                                                    "/deposits/approve",
                                                    {},
                                                    formOf({{"id", QString::number(id)}, {"csrf", token}}),
                                                    cookie,
                                                    "x"});
        EXPECT_EQ(r.status, 403) << token.toStdString();
    }
    EXPECT_EQ(balance("ani"), 0);
    // The same deposit with the right token goes through, so the token alone was what stopped the
    // earlier tries.
    EXPECT_EQ(act("/deposits/approve", {{"id", QString::number(id)}}, cookie).status, 303);
    EXPECT_EQ(balance("ani"), 50000);
}

// Two deposits wait: the first is approved and brings 1000 + 50000 = 51000, the second is
// rejected. Each is settled once, and the audit follows only what took effect.
TEST_F(ConsoleTest, ApprovingADepositCreditsPushesAndAudits)
{
    addPlayer("ani", 1000);
    const game::SessionId s = login("ani");
    ask(s, "kdp:50000");
    ask(s, "kdp:60000");
    const auto pending = store::pendingConfirmationList(*db_);
    const QByteArray cookie = logIn();
    // Clears the login's and the requests' messages, so exactly one push must remain after the
    // approval.
    transport_.sent[s].clear();
    const Response r = act("/deposits/approve", {{"id", QString::number(pending[0].id)}}, cookie);
    EXPECT_EQ(balance("ani"), 51000);
    EXPECT_EQ(ledgerCount("DEP"), 2); // the opening balance and this one
    ASSERT_EQ(transport_.sent[s].size(), 1u);
    // The player online gets an "r:" message with the new balance at once, without asking for it.
    EXPECT_EQ(transport_.sent[s][0].rfind("r:", 0), 0u);
    EXPECT_NE(transport_.sent[s][0].find("51000"), std::string::npos);
    EXPECT_TRUE(r.header("Location").startsWith("/deposits?info="));
    EXPECT_EQ(auditCount("deposit approve"), 1);
    // Approving twice moves nothing; a rejection moves nothing.
    act("/deposits/approve", {{"id", QString::number(pending[0].id)}}, cookie);
    act("/deposits/reject", {{"id", QString::number(pending[1].id)}, {"reason", "tidak ada"}}, cookie);
    EXPECT_EQ(balance("ani"), 51000);
    // Still 1: the repeated approval was refused and left no audit row.
    EXPECT_EQ(auditCount("deposit approve"), 1);
    EXPECT_EQ(auditCount("deposit reject"), 1);
    EXPECT_TRUE(store::pendingConfirmationList(*db_).empty());
    // Empty, negative, not a number, and too large for 64 bits. Each is answered with a redirect
    // like any other refusal.
    for (const char* id : {"", "-1", "abc", "99999999999999999999"})
        EXPECT_EQ(act("/deposits/approve", {{"id", id}}, cookie).status, 303) << id;
}

// The money leaves the balance when the player asks: 10000 - 3000 - 2000 = 5000. Paying therefore
// changes nothing more, while a rejection gives the 2000 back and makes 7000.
TEST_F(ConsoleTest, WithdrawalsArePaidWithoutAMoveOrRejectedWithTheMoneyBack)
{
    addPlayer("ani", 10000);
    const game::SessionId s = login("ani");
    ask(s, "p:3000;rahasia1");
    ask(s, "p:2000;rahasia1");
    const auto pending = store::pendingWithdrawals(*db_);
    ASSERT_EQ(pending.size(), 2u);
    const QByteArray cookie = logIn();
    transport_.sent[s].clear();
    act("/withdrawals/pay", {{"id", QString::number(pending[0].id)}}, cookie);
    EXPECT_EQ(balance("ani"), 5000);
    // The balance did not move, so there is nothing to push; the rejection below does push the new
    // balance.
    EXPECT_TRUE(transport_.sent[s].empty());
    act("/withdrawals/reject", {{"id", QString::number(pending[1].id)}}, cookie);
    EXPECT_EQ(balance("ani"), 7000);
    ASSERT_EQ(transport_.sent[s].size(), 1u);
    EXPECT_EQ(transport_.sent[s][0].rfind("r:", 0), 0u);
    EXPECT_EQ(auditCount("withdrawal pay"), 1);
    EXPECT_EQ(auditCount("withdrawal reject"), 1);
}

// Past the balance limit a money action is refused with the reason the command line gives,
// not answered with a server error; nothing moves and nothing is audited.
TEST_F(ConsoleTest, MoneyActionsPastTheBalanceLimitAreRefusedWithTheReason)
{
    // Starts 483647 below the limit of 2147483647. The steps that follow leave a waiting
    // withdrawal, a waiting deposit and a bonus credit that each cannot be settled or raised.
    const int64_t kaya = addPlayer("kaya", 2'147'000'000);
    {
        // The block ends the transaction before the separate deposit below.
        store::Transaction tx(*db_);
        store::requestWithdrawal(*db_, kaya, 1'000'000, now_);
        store::recordDepositConfirmation(*db_, kaya, 100'000, now_);
        store::grantBonus(*db_, kaya, store::MaxBalance - 10, now_);
        tx.commit();
    }
    // Must come after the withdrawal request: 2147000000 - 1000000 + 1400000 = 2147400000 fits,
    // but without the withdrawal the sum would pass the limit. Only 83647 of room is left, too
    // little for the deposit of 100000 or the return of 1000000.
    store::deposit(*db_, "kaya", 1'400'000, now_);
    const QString id = QString::number(store::pendingConfirmationList(*db_).at(0).id);
    const QString withdrawal = QString::number(store::pendingWithdrawals(*db_).at(0).id);
    const QByteArray cookie = logIn();
    const QString balanceFull = "the balance of kaya would pass 2147483647";
    // "back" is the page the operator must land on, and "reason" the exact text shown there.
    const struct
    {
        const char* path;
        std::vector<std::pair<QString, QString>> fields;
        QString back;
        QString reason;
    } refused[] = {
        {"/deposits/approve", {{"id", id}}, "/deposits", balanceFull},
        {"/withdrawals/reject", {{"id", withdrawal}}, "/withdrawals", balanceFull},
        {"/players/bonus",
         {{"name", "kaya"}, {"amount", "11"}},
         "/players/one?name=kaya",
         "the bonus credit of kaya would pass 2147483647"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.path);
        const Response answer = act(r.path, r.fields, cookie);
        ASSERT_EQ(answer.status, 303);
        // The Location header holds only a path and query; a made-up host turns it into a full URL
        // that can be taken apart.
        const QUrl to("http://x" + QString::fromUtf8(answer.header("Location")));
        const QUrl back("http://x" + r.back);
        EXPECT_EQ(to.path(), back.path());
        // Only the keys of the expected page are compared, because the redirect adds its own
        // "info" key.
        for (const auto& [key, value] : QUrlQuery(back).queryItems())
            EXPECT_EQ(QUrlQuery(to).queryItemValue(key), value) << "back to the page the action came from";
        // The reason is percent-encoded in the address, so it is fully decoded before it is
        // compared with the plain text.
        EXPECT_EQ(QUrlQuery(to).queryItemValue("info", QUrl::FullyDecoded), r.reason);
    }
    // The balance, the bonus credit and both waiting requests are as they were before the three
    // refusals.
    EXPECT_EQ(balance("kaya"), 2'147'400'000);
    EXPECT_EQ(store::bonusOf(*db_, kaya), store::MaxBalance - 10);
    EXPECT_EQ(store::pendingConfirmationList(*db_).size(), 1u);
    EXPECT_EQ(store::pendingWithdrawals(*db_).size(), 1u);
    EXPECT_EQ(auditCount("deposit approve") + auditCount("withdrawal reject") + auditCount("bonus grant"), 0);
}

TEST_F(ConsoleTest, ChatReplyAndLockReachThePlayer)
{
    addPlayer("ani", 0);
    const game::SessionId s = login("ani");
    // The player writes first, which gives the operator a chat to answer.
    send(s, "s:ani;Operator;halo");
    transport_.sent[s].clear();
    const QByteArray cookie = logIn();
    act("/chat/reply", {{"name", "ani"}, {"text", "Halo juga; ada yang bisa dibantu?"}}, cookie);
    act("/chat/lock", {{"name", "ani"}}, cookie);
    // The reply carries the chat name set in the fixture, "Sinta", and not the operator's login
    // name. The semicolon in the text becomes a comma, since a semicolon ends the message.
    const std::deque<std::string> expected = {"s:Sinta>Halo juga, ada yang bisa dibantu?;", "lc:0"};
    EXPECT_EQ(transport_.sent[s], expected);
    // The lock is also stored, so it does not rest only on the "lc:0" message.
    EXPECT_TRUE(store::chatLocked(*db_, store::findAccount(*db_, "ani")->id));
    EXPECT_EQ(auditCount("chat reply"), 1);
    EXPECT_EQ(auditCount("chat lock"), 1);
}

// Brings markup in by three ways: a player's chat text, a refused login, and the "info" value of
// an address. None of it may come out as markup on a page.
TEST_F(ConsoleTest, PlayersAndOperatorsTextShowsAsText)
{
    addPlayer("ani", 0);
    send(login("ani"), "s:ani;Operator;<script>alert(1)</script>\"'&");
    // The markup is the password here and the name is "dewi"; the login fails, and the pages below
    // are then checked for any trace of it.
    logIn("<img src=x onerror=alert(1)>");
    const QByteArray cookie = logIn();
    for (const char* path : {"/chat", "/chat/player?name=ani", "/", "/deposits?info=<b>x</b>"}) {
        const QByteArray body = get(path, cookie).body;
        EXPECT_FALSE(body.contains("<script>alert")) << path;
        EXPECT_FALSE(body.contains("<img")) << path;
        EXPECT_FALSE(body.contains("<b>x")) << path;
    }
    // Finding the escaped form shows that the text was displayed rather than dropped. The sample
    // holds all five characters that need escaping in HTML.
    EXPECT_TRUE(get("/chat/player?name=ani", cookie)
                    .body.contains("&lt;script&gt;alert(1)&lt;/script&gt;&quot;&#39;&amp;"));
}

} // namespace

namespace {

using console::Request;
using console::Response;
using servertest::ConsoleTest;

// Hostile forms from a logged-in operator: answered (never 500), and no money moves.
TEST_F(ConsoleTest, HostileFormsMoveNoMoneyAndGetAnAnswer)
{
    // The withdrawal request takes 3000 at once, so 7000 is the balance that must still stand at
    // the end.
    addPlayer("ani", 10000);
    const game::SessionId s = login("ani");
    ask(s, "kdp:50000");
    ask(s, "p:3000;rahasia1");
    const QByteArray cookie = logIn();
    // The token is read once and added to every body; without it each form would stop at the CSRF
    // check and its fields would never be looked at.
    const QString csrf = csrfOf(cookie);
    // Missing and empty fields, bytes that are not UTF-8, numbers in other notations,
    // 9223372036854775808 (one more than a signed 64-bit integer holds), a very long text, SQL, a
    // zero byte, and a line break inside an address.
    const QByteArray bodies[] = {"",
                                 "id",
                                 "id=",
                                 "id=%FF%FE",
                                 "id=1e3",
                                 "id=0x1",
                                 "id=-1",
                                 "id=9223372036854775808",
                                 "name=&amount=5000",
                                 "name=ani&amount=9223372036854775807",
                                 "text=" + QByteArray(100000, 'a'),

                                 "table=481;DROP TABLE ledger",
                                 "name=%00ani&amount=5",
                                 "min_version=40&update_url=https://x/%0d%0aa"};
    // The last path does not exist, so the answer for an unknown action is covered too.
    const char* paths[] = {"/deposits/approve", "/deposits/reject", "/withdrawals/pay", "/withdrawals/reject",
                           "/chat/reply",       "/chat/lock",       "/players/bonus",   "/players/kick",
                           "/resets/password",  "/resets/done",     "/notices/running", "/notices/notice",
                           "/tables/close",     "/update",          "/operators/add",   "/nowhere"};
    // Every body goes to every path, so most forms also lack the fields their action needs.
    for (const char* path : paths)
        for (const QByteArray& body : bodies) {
            const Response r = console_->handle(
                Request{"POST", path, {}, body + "&csrf=" + csrf.toUtf8(), cookie, "127.0.0.1"});
            EXPECT_NE(r.status, 500) << path << " " << body.left(40).toStdString();
        }
    // Reading pages gets the same treatment: broken UTF-8, an empty name, the LIKE characters %, _
    // and \, and paths that try to leave the static folder.
    for (const char* path : {"/players/one?name=%FF", "/chat/player?name=", "/players?q=%25%5F%5C",
                             "/static/../x", "/static/console.css%00", "/deposits?info=%FF"})
        EXPECT_NE(get(path, cookie).status, 500) << path;
    EXPECT_EQ(balance("ani"), 7000);
    EXPECT_EQ(store::pendingConfirmationList(*db_).size(), 1u);
    EXPECT_EQ(store::pendingWithdrawals(*db_).size(), 1u);
}

} // namespace

namespace {

using console::Request;
using servertest::ConsoleTest;

// A foreign name that resolves to this machine would let another site's page talk to the console
// as its own origin. Plain HTTP therefore takes only addresses and localhost, and answers other
// names with 421.
TEST_F(ConsoleTest, OverPlainHttpOnlyAnAddressOrLocalhostNamesTheConsole)
{
    // 303 means the host was accepted and the request went on to the login redirect. Case and port
    // do not matter, and "127.0.0.1.evil.example" shows that merely beginning with an address is
    // not enough.
    const struct
    {
        const char* host;
        int status;
    } cases[] = {{"127.0.0.1:8080", 303}, {"localhost:8080", 303},        {"LOCALHOST", 303},
                 {"[::1]:8080", 303},     {"10.1.2.3:8080", 303},         {"evil.example:8080", 421},
                 {"evil.example", 421},   {"127.0.0.1.evil.example", 421}};
    for (const auto& c : cases) {
        Request r{"GET", "/", {}, {}, {}, "127.0.0.1"};
        // The host is set separately because the other requests in these tests leave it empty,
        // which the console accepts.
        r.host = c.host;
        EXPECT_EQ(console_->handle(r).status, c.status) << c.host;
    }
    console::Console overTls(
        *db_, game_.get(), settings_, [this] { return now_; }, true);
    Request named{"GET", "/", {}, {}, {}, "127.0.0.1"};
    named.host = "konsol.example";
    EXPECT_EQ(overTls.handle(named).status, 303) << "under HTTPS the certificate checks the name";
}

} // namespace

namespace {

using servertest::ConsoleTest;

// Someone who types the password into the name field must not find it in the audit or in the table
// of failures, where others could read it.
TEST_F(ConsoleTest, APasswordTypedAsTheNameIsNotKept)
{
    EXPECT_TRUE(logInAs("kunci-rahasia-1", "dewi").isEmpty());
    now_ += 60; // an address's failures reach the audit once a minute
    // This second failure comes from the same address a minute later, so an audit row that sums up
    // the address's earlier failures would be written by now and is covered by the search.
    EXPECT_TRUE(logInAs("dewi", "salah-sekali").isEmpty());
    // Searches the operator, target and detail columns, since a name could end up in any of them.
    store::Stmt kept =
        db_->query("SELECT count(*) FROM audit WHERE operator LIKE '%kunci%' OR target LIKE '%kunci%' "
                   "OR detail LIKE '%kunci%'");
    ASSERT_TRUE(kept.step());
    EXPECT_EQ(kept.integer(0), 0);
    store::Stmt failures = db_->query("SELECT count(*) FROM console_failures WHERE name LIKE '%kunci%'");
    ASSERT_TRUE(failures.step());
    EXPECT_EQ(failures.integer(0), 0);
    EXPECT_EQ(auditCount("login failed"), 1); // dewi's own failure names dewi
}

} // namespace

namespace {

using servertest::ConsoleTest;

// Failures are counted per address as well as per name. Once an address has twenty, it is refused
// with 429 before the password is looked at, and the audit gets at most one row a minute for it.
TEST_F(ConsoleTest, AnAddressPastItsFailuresIsRefusedWithoutACheckAndAuditedOnceAMinute)
{
    // Takes the peer address as a parameter, unlike logInAs, which always comes from 127.0.0.1.
    const auto post = [this](const QString& name, const QString& password, const char* peer) {
        return console_->handle(
            Request{"POST", "/login", {}, formOf({{"name", name}, {"password", password}}), {}, peer});
    };
    const auto rows = [this] {
        // The space before the % leaves successful logins out, because their action is just
        // "login".
        store::Stmt s = db_->query("SELECT count(*) FROM audit WHERE action LIKE 'login %'");
        return s.step() ? s.integer(0) : -1;
    };
    // Random names and over-long passwords, as a flood sends them: twenty failures, one row.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(post(QString("acak%1").arg(i), QString(200, 'x'), "10.0.0.9").status, 401);
    EXPECT_EQ(rows(), 1);
    // The address is past its failures: even the right password is refused, and no name locks.
    EXPECT_EQ(post("dewi", "kunci-rahasia-1", "10.0.0.9").status, 429);
    // The refused try was not counted against dewi, so a flood from one address cannot lock an
    // operator out.
    EXPECT_FALSE(store::operatorLocked(*db_, "dewi", now_));
    EXPECT_EQ(post("dewi", "kunci-rahasia-1", "10.0.0.8").status, 303) << "another address logs in";
    now_ += 60;
    // A minute later the address is still refused, but the audit may take a new row for it.
    EXPECT_EQ(post("dewi", "salah-sekali", "10.0.0.9").status, 429);
    store::Stmt last = db_->query("SELECT action, detail FROM audit ORDER BY id DESC LIMIT 1");
    ASSERT_TRUE(last.step());
    EXPECT_EQ(last.text(0), "login refused (address)");
    // The first failure had its own row. The other nineteen and the refusal of the right password
    // make the 20 that this row adds up.
    EXPECT_EQ(last.text(1), "10.0.0.9 (+20 sebelumnya)");
}

} // namespace
