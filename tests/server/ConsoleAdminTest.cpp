// The console's account lock, the "m" notice, the game settings and the operator accounts:
// each change's effect on the game, its audit rows, its checks and the escaping of its texts.
#include "ConsoleFixture.h"

#include "console/GameSettings.h"
#include "console/SettingsNotice.h"
#include "store/AccountLock.h"
#include "store/PeerNotices.h"
#include "store/SavedSettings.h"

#include <gtest/gtest.h>

#include <QThread>

#include <libpq-fe.h>

#include <algorithm>

namespace {

using console::Request;
using console::Response;
using servertest::ConsoleTest;

// These tests drive the console's pages with a logged-in operator's cookie and then look for the
// effect in three places: the game's settings and the lines its transport sent, the database
// tables, and the audit rows. Refused requests are checked as closely as accepted ones, since a
// refusal must leave the old state in place. Both helpers serve such before-and-after checks.
class ConsoleAdminTest : public ConsoleTest
{
  protected:
    // The answer to a login of a fresh connection, the pushes after it aside.
    std::string tryLogin(const std::string& name, const std::string& password = "rahasia1")
    {
        // Each call opens a connection of its own, so an earlier refusal or a connection closed by
        // the lock can't influence the answer.
        return ask(connect(), "i:" + name + ";" + password + ";36;m;kelvira");
    }
    // Audit rows of changes (logins aside).
    int auditRows()
    {
        // The filter drops actions that begin with "login", so signing in to the console doesn't
        // shift the number. A count is at least 0, which leaves -1 to mean that the query gave no
        // row.
        store::Stmt s = db_->query("SELECT count(*) FROM audit WHERE action NOT LIKE 'login%'");
        return s.step() ? static_cast<int>(s.integer(0)) : -1;
    }
};

TEST_F(ConsoleAdminTest, ALockedPlayerIsSentOffAndCannotLogInUntilUnlocked)
{
    addPlayer("ani", 1000);
    const game::SessionId s = login("ani");
    // Forget what the login itself pushed; the exact comparison below then sees just what the lock
    // causes.
    transport_.sent[s].clear();
    const QByteArray cookie = logIn();

    // The account was added as "ani" and is locked here as "Ani": the page must find a player
    // whatever the case of the name.
    act("/players/lock", {{"name", "Ani"}, {"locked", "1"}}, cookie);
    EXPECT_EQ(transport_.sent[s], std::deque<std::string>{"u:Akun Anda dikunci oleh operator;2"});
    EXPECT_TRUE(transport_.closed.count(s));
    EXPECT_TRUE(store::accountLocked(*db_, store::findAccount(*db_, "ani")->id));
    EXPECT_TRUE(get("/players/one?name=ani", cookie).body.contains("id=\"account-state\">dikunci"));
    // The right password is told of the lock; a wrong one learns nothing about it.
    EXPECT_EQ(tryLogin("ani"), "i:0;0;0;Akun Anda dikunci oleh operator. Silakan hubungi operator");
    EXPECT_EQ(tryLogin("ani", "salah123"), "i:0;0;0;Username atau password salah");

    // A value that is neither 1 nor 0 must not be read as "unlock", and an unknown name must not
    // touch another account. ani has to be still locked after both.
    act("/players/lock", {{"name", "ani"}, {"locked", "maybe"}}, cookie);
    act("/players/lock", {{"name", "siapa"}, {"locked", "0"}}, cookie);
    EXPECT_EQ(tryLogin("ani").rfind("i:0;", 0), 0u) << "a bad request unlocks nothing";
    act("/players/lock", {{"name", "ani"}, {"locked", "0"}}, cookie);
    // Finding the prefix at position 0 is enough here, because the rest of the answer is not what
    // this test is about.
    EXPECT_EQ(tryLogin("ani").rfind("i:2;", 0), 0u);
    // One row each: the two bad requests in between left no lock or unlock row.
    EXPECT_EQ(auditCount("account lock"), 1);
    EXPECT_EQ(auditCount("account unlock"), 1);
}

TEST_F(ConsoleAdminTest, TheMessageNoticeGoesToEveryoneOrOnePlayer)
{
    addPlayer("ani", 0);
    addPlayer("budi", 0);
    // cici gets an account but doesn't log in, to have a known player who is offline.
    addPlayer("cici", 0);
    const game::SessionId ani = login("ani");
    const game::SessionId budi = login("budi");
    transport_.sent[ani].clear();
    transport_.sent[budi].clear();
    const QByteArray cookie = logIn();
    act("/notices/message", {{"text", "Server dirawat; sebentar"}, {"player", ""}}, cookie);
    act("/notices/message", {{"text", "Hanya untuk Budi"}, {"player", "BUDI"}}, cookie);
    act("/notices/message", {{"text", "cici tidak online"}, {"player", "cici"}}, cookie);
    // Refused: nothing sent, nothing audited.
    act("/notices/message", {{"text", "   "}, {"player", ""}}, cookie);
    act("/notices/message", {{"text", "siapa?"}, {"player", "siapa"}}, cookie);
    // A semicolon separates the fields of a line to the player, so the one in the operator's text
    // arrives as a comma. Otherwise the text would end at "Server dirawat" and the rest would look
    // like another field.
    EXPECT_EQ(transport_.sent[ani], std::deque<std::string>{"m:0;Server dirawat, sebentar"});
    EXPECT_EQ(transport_.sent[budi],
              (std::deque<std::string>{"m:0;Server dirawat, sebentar", "m:0;Hanya untuk Budi"}));
    // Three rows for five requests: the notice to everyone, the one to budi, and the one to cici,
    // which is audited although cici is offline. The blank text and the unknown player add none.
    EXPECT_EQ(auditCount("message"), 3);
}

TEST_F(ConsoleAdminTest, EveryNewChangeNeedsTheFormTokenAndTheRightRole)
{
    addPlayer("ani", 0);
    const QByteArray cookie = logIn();
    const QByteArray admin = logInAdmin();
    // Counted after both console logins, so that only the requests in the loop could change it.
    const int before = auditRows();
    const struct
    {
        const char* path;
        std::vector<std::pair<QString, QString>> fields;
        bool adminOnly;
    } changes[] = {
        {"/players/lock", {{"name", "ani"}, {"locked", "1"}}, false},
        {"/notices/message", {{"text", "halo"}}, false},
        {"/account/password",
         {{"old", "kunci-rahasia-2"}, {"new", "kunci-baru-123"}, {"again", "kunci-baru-123"}},
         false},
        {"/settings", {{"rtp_percent", "90"}}, true},
        {"/operators/role", {{"name", "dewi"}, {"role", "admin"}}, true},
        {"/operators/remove", {{"name", "dewi"}}, true},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.path);
        // Both of the next requests carry the admin's cookie, so the role can't be the cause of
        // the 403: the first has a made-up token, the second has none.
        std::vector<std::pair<QString, QString>> forged = c.fields;
        forged.emplace_back("csrf", QString(64, 'a'));
        EXPECT_EQ(console_->handle(Request{"POST", c.path, {}, formOf(forged), admin, "127.0.0.1"}).status,
                  403);
        EXPECT_EQ(console_->handle(Request{"POST", c.path, {}, formOf(c.fields), admin, "127.0.0.1"}).status,
                  403);
        // act() supplies the valid form token, so this refusal can come only from the operator's
        // role.
        if (c.adminOnly) {
            EXPECT_EQ(act(c.path, c.fields, cookie).status, 403) << "an operator is not an admin";
        }
    }
    // A 403 alone would not show that the change was left undone, so the audit, the settings, the
    // lock and the two operators, dewi and boss, are each compared with their state before the
    // loop.
    EXPECT_EQ(auditRows(), before);
    EXPECT_EQ(game_->settings().rtpPercent, settings_.rtpPercent);
    EXPECT_FALSE(store::accountLocked(*db_, store::findAccount(*db_, "ani")->id));
    EXPECT_EQ(store::operators(*db_).size(), 2u);
}

TEST_F(ConsoleAdminTest, SettingsAreCheckedAsAWholeKeptAndUsedAtOnce)
{
    addPlayer("ani", 0);
    const QByteArray admin = logInAdmin();
    // Each entry is one whole form. It covers numbers outside the accepted range, text that is not
    // a number, a semicolon that would split the "rdp" line into one field too many, and a name of
    // 51 characters.
    const std::vector<std::pair<QString, QString>> bad[] = {
        {{"rtp_percent", "84"}},
        {{"rtp_percent", "99"}},
        {{"rtp_percent", "9x"}},
        {{"rtp_percent", ""}},
        {{"chat_lines_per_minute", "0"}},
        {{"idle_minutes", "-5"}},
        {{"deposit_account", "123;456"}},
        {{"deposit_holder", QString(51, 'A')}},
        // One bad value keeps the good one beside it out too.
        {{"rtp_percent", "90"}, {"login_queue", "0"}},
    };
    for (const auto& fields : bad) {
        act("/settings", fields, admin);
        EXPECT_EQ(game_->settings().rtpPercent, settings_.rtpPercent) << fields.front().second.toStdString();
    }
    // The running game kept its value, and the database must not hold the refused one either, or
    // it would come into force at the next start.
    EXPECT_FALSE(store::findSetting(*db_, "rtp_percent"));
    EXPECT_EQ(auditCount("setting", "boss"), 0);

    act("/settings",
        {{"rtp_percent", "90"},
         {"idle_minutes", "15"},
         {"deposit_bank", "BCA"},
         {"deposit_holder", "PT KELVIRA"},
         {"deposit_account", "1234567890"},
         {"chat_lines_per_minute", QString::number(settings_.chatLinesPerMinute)}},
        admin);
    // Six fields are posted, but chat_lines_per_minute repeats its present value. That one is no
    // change and gets no row, which leaves five.
    EXPECT_EQ(auditCount("setting", "boss"), 5) << "one row per changed value";
    const game::Settings& now = game_->settings();
    EXPECT_EQ(now.rtpPercent, 90);
    // The form takes minutes and the game counts seconds: 15 becomes 900.
    EXPECT_EQ(now.idleSeconds, 15 * 60);
    // The next login is told the deposit account.
    const game::SessionId ani = login("ani");
    // A login brings several pushes, so the deposit line is searched for among them, not expected
    // at a fixed place.
    const std::deque<std::string>& got = transport_.sent[ani];
    EXPECT_NE(std::find(got.begin(), got.end(), "rdp:BCA;PT KELVIRA;1234567890"), got.end());
    // Kept: a server starting again takes them over its configuration file.
    game::Settings restarted = settings_;
    // restarted begins with the values the server was configured with, so the new ones seen below
    // can only have come from the database.
    console::applySavedSettings(*db_, restarted);
    EXPECT_EQ(restarted.rtpPercent, 90);
    EXPECT_EQ(restarted.idleSeconds, 15 * 60);
    EXPECT_EQ(restarted.depositAccount, "1234567890");
    // An account emptied again turns the "rdp" push off, and that too is kept.
    act("/settings", {{"deposit_account", ""}}, admin);
    // restarted still carries the account number from the call above. The check passes only if the
    // newly saved value replaces it; skipping the setting as if it were unsaved would leave the
    // old number.
    console::applySavedSettings(*db_, restarted);
    EXPECT_EQ(restarted.depositAccount, "");
}

TEST_F(ConsoleAdminTest, OperatorTextsInTheNewPagesShowAsText)
{
    const QByteArray admin = logInAdmin();
    act("/settings", {{"deposit_holder", "<script>x()</script>"}}, admin);
    const QByteArray page = get("/settings", admin).body;
    // The text stands inside a quoted attribute here, with the markup's angle brackets escaped.
    EXPECT_TRUE(page.contains("value=\"&lt;script&gt;x()&lt;/script&gt;\"")) << page.toStdString();
    act("/notices/message", {{"text", "<img src=x onerror=y()>"}}, admin);
    const QByteArray dashboard = get("/", admin).body;
    // The raw text being absent would also hold on a page that doesn't show the notice, so the
    // next line asks for the escaped form as well.
    EXPECT_FALSE(dashboard.contains("<script>x()") || dashboard.contains("<img src=x"));
    EXPECT_TRUE(dashboard.contains("&lt;img src=x onerror=y()&gt;"));
}

TEST_F(ConsoleAdminTest, AnOperatorChangesTheirOwnPasswordOnlyWithTheOldOne)
{
    const QByteArray cookie = logIn();
    // A second session of the same operator, used at the end to see which sessions outlive a
    // password change.
    const QByteArray elsewhere = logIn();
    const struct
    {
        const char* old;
        const char* fresh;
        const char* again;
    } refused[] = {
        {"kunci-salah-1", "kunci-baru-123", "kunci-baru-123"},     // wrong old password
        {"kunci-rahasia-1", "kunci-baru-123", "kunci-baru-456"},   // the repetition differs
        {"kunci-rahasia-1", "pendek", "pendek"},                   // too short
        {"kunci-rahasia-1", "kunci-rahasia-1", "kunci-rahasia-1"}, // the same
    };
    for (const auto& r : refused)
        act("/account/password", {{"old", r.old}, {"new", r.fresh}, {"again", r.again}}, cookie);
    EXPECT_EQ(auditCount("password change refused"), 1);
    // The count goes by the whole action: the "password change refused" row above is not included
    // in it.
    EXPECT_EQ(auditCount("password change"), 0);
    EXPECT_TRUE(store::checkLogin(*db_, "dewi", "kunci-rahasia-1", now_));

    act("/account/password",
        {{"old", "kunci-rahasia-1"}, {"new", "kunci-baru-123"}, {"again", "kunci-baru-123"}}, cookie);
    EXPECT_EQ(auditCount("password change"), 1);
    EXPECT_FALSE(store::checkLogin(*db_, "dewi", "kunci-rahasia-1", now_));
    EXPECT_TRUE(store::checkLogin(*db_, "dewi", "kunci-baru-123", now_));
    EXPECT_EQ(get("/", cookie).status, 200) << "this session goes on";
    EXPECT_EQ(get("/", elsewhere).status, 303) << "the other session ended";
    // The old and new passwords tried with a proper length contain "kunci", so one pattern finds
    // any of them in a row's detail, whether the change was accepted or refused.
    store::Stmt s = db_->query("SELECT count(*) FROM audit WHERE detail LIKE '%kunci%'");
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.integer(0), 0) << "no password in the audit";
}

TEST_F(ConsoleAdminTest, RolesChangeAndOperatorsGoButNeverTheLastAdmin)
{
    const QByteArray dewi = logIn();
    const QByteArray boss = logInAdmin();
    // boss is the only admin: neither demoted nor removed, not even by itself.
    act("/operators/role", {{"name", "boss"}, {"role", "operator"}}, boss);
    act("/operators/remove", {{"name", "boss"}}, boss);
    // The last two requests fail for other reasons than the last-admin rule: "root" is no role,
    // and "siapa" is no operator.
    act("/operators/role", {{"name", "dewi"}, {"role", "root"}}, boss);
    act("/operators/role", {{"name", "siapa"}, {"role", "admin"}}, boss);
    EXPECT_EQ(auditCount("operator role", "boss") + auditCount("operator remove", "boss"), 0);

    act("/operators/role", {{"name", "dewi"}, {"role", "admin"}}, boss);
    EXPECT_EQ(get("/settings", dewi).status, 200) << "the new role holds in a running session";
    // Allowed now, because dewi has become an admin and one remains after boss steps down.
    act("/operators/role", {{"name", "boss"}, {"role", "operator"}}, dewi);
    EXPECT_EQ(get("/settings", boss).status, 403);
    act("/operators/remove", {{"name", "dewi"}}, dewi);
    EXPECT_TRUE(store::operatorExists(*db_, "dewi")) << "dewi is the last admin now";
    // With boss an admin again there are two, so the removal of dewi that was refused just before
    // can go through.
    act("/operators/role", {{"name", "boss"}, {"role", "admin"}}, dewi);
    act("/operators/remove", {{"name", "dewi"}}, boss);
    EXPECT_FALSE(store::operatorExists(*db_, "dewi"));
    EXPECT_EQ(get("/", dewi).status, 303) << "a removed operator's session ends";
    EXPECT_TRUE(logIn().isEmpty());
    EXPECT_EQ(auditCount("operator role", "boss"), 1);
    // dewi demoted boss and later promoted boss again. The rows are counted under the operator who
    // made the change, not the one it was made to.
    EXPECT_EQ(auditCount("operator role", "dewi"), 2);
    EXPECT_EQ(auditCount("operator remove", "boss"), 1);
}

// What the other processes of the database hear: every page that saves settings tells them in
// its transaction, and one of them, taking the saved settings again, uses what was saved. A
// server on another schema of the same database hears none of it, nor this one of that one's.
TEST_F(ConsoleAdminTest, SavedSettingsReachAnotherProcessOfTheDatabase)
{
    const QByteArray admin = logInAdmin();
    PGconn* listener = nullptr;
    // Only PostgreSQL can carry notices between processes. On another database listener stays null
    // and the listening parts are skipped, while the reload at the end still runs.
    if (database_.postgres()) {
        listener = PQconnectdb(database_.address().c_str());
        ASSERT_EQ(PQstatus(listener), CONNECTION_OK) << PQerrorMessage(listener);
        // This has to come before the first save: PostgreSQL delivers to a session only what is
        // notified after it began to listen.
        PQclear(PQexec(listener, ("LISTEN " + store::peersChannel(*db_)).c_str()));
    }
    // The notices that reached the listener since the last call, waiting up to `waitMs` for the
    // first (a loaded machine may take seconds to deliver one).
    const auto heard = [&](int waitMs) {
        std::vector<std::string> got;
        // One pass takes about 20 ms, so 10000 allows 500 passes. The loop ends after the first
        // pass that brings something; a notice arriving later turns up in the next call.
        for (int i = 0; i < waitMs / 20 && got.empty(); ++i) {
            // PQnotifies hands out only what has already been read from the connection, so the
            // input is taken in first. Each notice it returns belongs to the caller and must be
            // freed.
            PQconsumeInput(listener);
            while (PGnotify* n = PQnotifies(listener)) {
                got.emplace_back(n->extra);
                PQfreemem(n);
            }
            if (got.empty())
                QThread::msleep(20);
        }
        return got;
    };
    const struct
    {
        const char* path;
        std::vector<std::pair<QString, QString>> fields;
    } saves[] = {
        {"/settings", {{"rtp_percent", "90"}, {"deposit_account", "1234567890"}}},
        {"/notices/texts", {{"announcement", "Promo pekan ini"}, {"chat_operator", "Rina"}}},
        {"/update", {{"min_version", "40"}, {"update_url", "https://unduh.example/k40.pkg"}}},
    };
    for (const auto& save : saves) {
        act(save.path, save.fields, admin);
        if (listener) {
            const std::vector<std::string> got = heard(10000);
            // Every form here saves two values, yet the peers are to hear one notice for each
            // save, not one for each value.
            EXPECT_EQ(got.size(), 1u) << save.path;
            EXPECT_TRUE(!got.empty() && console::isSettingsNotice(got.front())) << save.path;
        }
    }
    if (listener) {
        TestDatabase elsewhere(dir_.filePath("elsewhere.db").toStdString());
        store::Db otherSchema(elsewhere.address());
        EXPECT_NE(store::peersChannel(otherSchema), store::peersChannel(*db_));
        store::notifyPeers(otherSchema, "0\tm\t0\tnot for this schema");
        // Nothing should come, so this waits out the full second. It would also catch a surplus
        // notice left over from the last save.
        EXPECT_TRUE(heard(1000).empty());
    }
    if (listener)
        PQfinish(listener);

    // A second game on the same database stands for the other process. It starts from the
    // unchanged settings_, so the values below must come from the reload.
    game::Game other(
        *db_, transport_, dealer_, [this] { return now_; }, settings_);
    console::reloadSavedSettings(*db_, other);
    EXPECT_EQ(other.settings().rtpPercent, 90);
    EXPECT_EQ(other.settings().depositAccount, "1234567890");
    EXPECT_EQ(other.settings().announcement, "Promo pekan ini");
    EXPECT_EQ(other.settings().minVersion, 40);
    // Peers also exchange notices of other kinds on this channel; one of those must not be
    // mistaken for a call to reload the settings.
    EXPECT_FALSE(console::isSettingsNotice("1\td\t0\t"));
}

} // namespace
