// The console's player, reset, notice and table screens: each action's effect, push and audit.
#include "ConsoleFixture.h"

#include "console/ServiceTexts.h"
#include "console/UpdateNotice.h"
#include "store/Bank.h"
#include "store/Tables.h"

#include <gtest/gtest.h>

namespace {

using console::Request;
using console::Response;
using servertest::ConsoleTest;

// Follows a reset from the player's request to the new password: the request is matched against
// the bank details, the operator sees the mobile number, and the answer to the form carries the
// password.
TEST_F(ConsoleTest, ATemporaryPasswordIsShownOnceAndStoredOnlyAsAHash)
{
    const int64_t ani = addPlayer("ani", 0);
    // Bank details are written straight into the table because the reset request below must match
    // them. The request says "ani w" where the holder is 'ANI W', so case does not matter.
    store::Stmt bank = db_->query("UPDATE accounts SET bank_account = '1234567', bank_holder = 'ANI W', "
                                  "mobile = '081234567890' WHERE id = ?");
    bank.bind(1, ani);
    bank.run();
    ask(connect("10.0.0.2"), "rx:ani w;1234567");
    const QByteArray cookie = logIn();
    const QByteArray list = get("/resets", cookie).body;
    EXPECT_TRUE(list.contains("081234567890"));
    // The database is fresh, so the only request has id 1.
    const Response r = act("/resets/password", {{"id", "1"}}, cookie);
    // Status 200 rather than the usual 303: the password stands in this answer itself, so it never
    // has to travel in a redirect address.
    ASSERT_EQ(r.status, 200);
    const QString body = QString::fromUtf8(r.body);
    const qsizetype at = body.indexOf("id=\"temporary\">");
    ASSERT_GT(at, 0);
    // The marker id="temporary"> is 15 characters long, and the password is the 8 characters after
    // it.
    const std::string password = body.mid(at + 15, 8).toStdString();
    EXPECT_TRUE(store::validNewPassword(password)) << password;
    EXPECT_TRUE(store::verifyPassword(store::passwordHash(*db_, ani), password));
    // Nowhere else: not in the list, not in the audit, not again.
    EXPECT_FALSE(get("/resets", cookie).body.contains(QByteArray::fromStdString(password)));
    EXPECT_FALSE(get("/", cookie).body.contains(QByteArray::fromStdString(password)));
    EXPECT_EQ(auditCount("reset password"), 1);
    // The request is already settled, so the second try only redirects and sets no new password;
    // the check below shows that the first one still works.
    EXPECT_EQ(act("/resets/password", {{"id", "1"}}, cookie).status, 303);
    EXPECT_TRUE(store::verifyPassword(store::passwordHash(*db_, ani), password));
}

TEST_F(ConsoleTest, BonusGrantsGoThroughTheLedgerWithinLimits)
{
    addPlayer("ani", 0);
    const game::SessionId s = login("ani");
    // Drops what the login itself sent, so that later checks see only what the console's actions
    // push.
    transport_.sent[s].clear();
    const QByteArray cookie = logIn();
    // Zero, negative, not a number, empty, too large, and exponent notation: each is refused
    // before the ledger or the player sees anything.
    for (const char* amount : {"0", "-5", "abc", "", "100000001", "1e6"})
        act("/players/bonus", {{"name", "ani"}, {"amount", amount}}, cookie);
    // A valid amount for a player who does not exist also leaves no ledger row.
    act("/players/bonus", {{"name", "siapa"}, {"amount", "5000"}}, cookie);
    EXPECT_EQ(ledgerCount("BONUS"), 0);
    EXPECT_TRUE(transport_.sent[s].empty());
    // The name is matched without regard to case: "ANI" reaches the account "ani".
    act("/players/bonus", {{"name", "ANI"}, {"amount", "5000"}}, cookie);
    EXPECT_EQ(store::bonusOf(*db_, store::findAccount(*db_, "ani")->id), 5000);
    EXPECT_EQ(transport_.sent[s], std::deque<std::string>{"bnc:5000"}) << "the player online is told";
    EXPECT_EQ(ledgerCount("BONUS"), 1);
    EXPECT_EQ(auditCount("bonus grant"), 1);
    const QByteArray page = get("/players/one?name=ani", cookie).body;
    // The ledger row on the player's page shows 5000 in its last cell only; the three cells before
    // it stay at 0.
    EXPECT_TRUE(page.contains("<td>BONUS</td><td>0</td><td>0</td><td>0</td><td>5000</td>"))
        << page.toStdString();
    EXPECT_TRUE(get("/players?q=an", cookie).body.contains("/players/one?name=ani"));
    // %25 decodes to %, which would match every name if it reached SQL LIKE as a wildcard. The
    // search before it shows that "an" does find ani.
    EXPECT_FALSE(get("/players?q=%25", cookie).body.contains("name=ani")) << "a % is searched as itself";
}

// The text goes out first, as a "u:" message ending in ";2", and then the connection is closed;
// both must happen for the player to learn the reason.
TEST_F(ConsoleTest, AKickedPlayerIsToldAndDisconnected)
{
    addPlayer("ani", 0);
    const game::SessionId s = login("ani");
    transport_.sent[s].clear();
    const QByteArray cookie = logIn();
    act("/players/kick", {{"name", "ani"}, {"text", "akun diperiksa"}}, cookie);
    EXPECT_EQ(transport_.sent[s], std::deque<std::string>{"u:akun diperiksa;2"});
    EXPECT_TRUE(transport_.closed.count(s));
    EXPECT_EQ(auditCount("kick"), 1);
}

TEST_F(ConsoleTest, RunningTextGoesToEveryoneOrOneTable)
{
    // The players sit at different tables, so a text for table 482 must reach budi and not ani.
    const game::SessionId ani = seated("ani", 481, 1000);
    const game::SessionId budi = seated("budi", 482, 1000);
    transport_.sent[ani].clear();
    transport_.sent[budi].clear();
    const QByteArray cookie = logIn();
    // An empty table field means everyone. The semicolon in the text arrives as a comma, because
    // the game's messages use semicolons between their fields.
    act("/notices/running", {{"text", "Jackpot besar; selamat!"}, {"table", ""}}, cookie);
    act("/notices/running", {{"text", "Hanya meja 482"}, {"table", "482"}}, cookie);
    // A table that is not a number refuses the text rather than falling back to everyone. The
    // audit count of 2 for three posts confirms it.
    act("/notices/running", {{"text", "meja salah"}, {"table", "x"}}, cookie);
    EXPECT_EQ(transport_.sent[ani], std::deque<std::string>{"t:Jackpot besar, selamat!"});
    EXPECT_EQ(transport_.sent[budi],
              (std::deque<std::string>{"t:Jackpot besar, selamat!", "t:Hanya meja 482"}));
    EXPECT_EQ(auditCount("running text"), 2);
    transport_.sent[ani].clear();
    act("/notices/notice", {{"text", "Server dirawat pukul 23.00"}}, cookie);
    // A notice uses the same "u:" message as a kick, but its last field is empty and no connection
    // is closed.
    EXPECT_EQ(transport_.sent[ani], std::deque<std::string>{"u:Server dirawat pukul 23.00;"});
    EXPECT_EQ(auditCount("notice"), 1);
}

TEST_F(ConsoleTest, OnlyAnAdminOpensAndClosesTables)
{
    const QByteArray cookie = logIn();
    // act() sends a valid CSRF token, so the 403 comes from the operator's role and not from the
    // form.
    EXPECT_EQ(act("/tables/close", {{"table", "481"}}, cookie).status, 403);
    EXPECT_FALSE(store::loadTable(*db_, 481)->closed);
    store::addOperator(*db_, "boss", "kunci-rahasia-2", "admin", settings_.pwhash, now_);
    const Response r = console_->handle(Request{
        "POST", "/login", {}, formOf({{"name", "boss"}, {"password", "kunci-rahasia-2"}}), {}, "127.0.0.1"});
    // Keeps only the name=value pair before the first semicolon; the attributes after it are not
    // part of what a browser sends back.
    const QByteArray admin = r.header("Set-Cookie").left(r.header("Set-Cookie").indexOf(';'));
    act("/tables/close", {{"table", "481"}}, admin);
    EXPECT_TRUE(store::loadTable(*db_, 481)->closed);
    act("/tables/open", {{"table", "481"}}, admin);
    EXPECT_FALSE(store::loadTable(*db_, 481)->closed);
    // A table that does not exist is an ordinary refusal with a redirect. The 403 is kept for a
    // missing right.
    EXPECT_EQ(act("/tables/close", {{"table", "999999"}}, admin).status, 303);
}

} // namespace

namespace {

using console::Request;
using console::Response;
using servertest::ConsoleTest;

// Takes the notice from the admin's form to the database, to a player's login and into a newly
// made game.
TEST_F(ConsoleTest, TheUpdateNoticeReachesOlderClientsAndIsKept)
{
    store::addOperator(*db_, "boss", "kunci-rahasia-2", "admin", settings_.pwhash, now_);
    const Response r = console_->handle(Request{
        "POST", "/login", {}, formOf({{"name", "boss"}, {"password", "kunci-rahasia-2"}}), {}, "127.0.0.1"});
    const QByteArray admin = r.header("Set-Cookie").left(r.header("Set-Cookie").indexOf(';'));
    // Each row spoils one field: the scheme, a space in the address, a semicolon in it, the
    // version, the size. The semicolon matters because the address is sent as one field of the
    // "au:" message and would split it.
    const std::vector<std::pair<QString, QString>> bad[] = {
        {{"min_version", "40"}, {"update_url", "ftp://x/y.pkg"}, {"update_size", "10"}},
        {{"min_version", "40"}, {"update_url", "https://x/a b.pkg"}, {"update_size", "10"}},
        {{"min_version", "40"}, {"update_url", "https://x/a;b.pkg"}, {"update_size", "10"}},
        {{"min_version", "x"}, {"update_url", "https://x/y.pkg"}, {"update_size", "10"}},
        {{"min_version", "40"}, {"update_url", "https://x/y.pkg"}, {"update_size", "-1"}},
    };
    for (const auto& fields : bad)
        act("/update", fields, admin);
    EXPECT_FALSE(console::savedUpdateNotice(*db_));
    // update_size is missing here as well, yet the answer is 403, so the role decides before the
    // fields do.
    EXPECT_EQ(act("/update", {{"min_version", "40"}, {"update_url", "https://x/y.pkg"}}, logIn()).status, 403)
        << "an operator is not an admin";
    act("/update",
        {{"min_version", "40"},
         {"update_url", "https://unduh.example/k40.pkg"},
         {"update_size", "1234"},
         {"update_page", "https://unduh.example/"}},
        admin);
    store::Stmt audited =
        db_->query("SELECT count(*) FROM audit WHERE operator = 'boss' AND action = 'update notice'");
    ASSERT_TRUE(audited.step());
    EXPECT_EQ(audited.integer(0), 1);
    const auto saved = console::savedUpdateNotice(*db_);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->minVersion, 40);
    addPlayer("ani", 0);
    // The client reports version 36, below the minimum of 40, and gets the "au:" message instead
    // of a login answer: address, size and page, separated by semicolons.
    EXPECT_EQ(ask(connect(), "i:ani;rahasia1;36;m;kelvira"),
              "au:https://unduh.example/k40.pkg;1234;https://unduh.example/");
    // A new game on the same database gets it back.
    game_ = std::make_unique<game::Game>(
        *db_, transport_, dealer_, [this] { return now_; }, settings_);
    // Loads the stored notice into the new game. console_ was built with the old game's pointer,
    // so nothing may be posted through it after the swap.
    console::applySavedUpdateNotice(*db_, *game_);
    EXPECT_EQ(game_->settings().minVersion, 40);
}

} // namespace

namespace {

using servertest::ConsoleTest;

// Checks the right to manage operators at each place it shows: the page, the menu and the form.
TEST_F(ConsoleTest, AnAdminAddsOperators)
{
    const QByteArray operatorCookie = logIn();
    EXPECT_EQ(get("/operators", operatorCookie).status, 403);
    // The menu names only the pages an operator may open.
    const QByteArray operatorMenu = get("/", operatorCookie).body;
    EXPECT_FALSE(operatorMenu.contains("href=\"/operators\"")) << operatorMenu.toStdString();
    EXPECT_FALSE(operatorMenu.contains("href=\"/settings\""));
    EXPECT_TRUE(operatorMenu.contains("href=\"/players\""));
    // The refused form asks for an admin account, so an operator cannot gain rights by creating a
    // stronger one.
    EXPECT_EQ(act("/operators/add", {{"name", "sari"}, {"password", "kunci-rahasia-3"}, {"role", "admin"}},
                  operatorCookie)
                  .status,
              403);
    store::addOperator(*db_, "boss", "kunci-rahasia-2", "admin", settings_.pwhash, now_);
    const QByteArray admin = logInAs("boss", "kunci-rahasia-2");
    EXPECT_TRUE(get("/", admin).body.contains("href=\"/operators\""));
    // A bad form from an admin is answered with a redirect, not with 403, and creates nothing.
    const std::vector<std::pair<QString, QString>> bad[] = {
        {{"name", "dewi"}, {"password", "kunci-rahasia-3"}, {"role", "operator"}}, // taken
        {{"name", "sari"}, {"password", "pendek"}, {"role", "operator"}},
        {{"name", "sari"}, {"password", "kunci-rahasia-3"}, {"role", "root"}},
        {{"name", "<b>"}, {"password", "kunci-rahasia-3"}, {"role", "operator"}},
    };
    for (const auto& fields : bad)
        EXPECT_EQ(act("/operators/add", fields, admin).status, 303);
    // An empty cookie means the login was refused, so none of the rows above created "sari". This
    // one failure is far from the five that lock a name, so the login below still works.
    EXPECT_TRUE(logInAs("sari", "kunci-rahasia-3").isEmpty());
    act("/operators/add", {{"name", "Sari"}, {"password", "kunci-rahasia-3"}, {"role", "operator"}}, admin);
    EXPECT_FALSE(logInAs("sari", "kunci-rahasia-3").isEmpty());
    EXPECT_TRUE(get("/operators", admin).body.contains("<td>sari</td><td>operator</td>"));
    // Only rows written under boss are counted, so the accounts this test adds directly through
    // the store stay out, and the four refused forms left none.
    store::Stmt audited =
        db_->query("SELECT count(*) FROM audit WHERE operator = 'boss' AND action = 'operator add'");
    ASSERT_TRUE(audited.step());
    EXPECT_EQ(audited.integer(0), 1);
}

} // namespace

namespace {

using servertest::ConsoleTest;

TEST_F(ConsoleTest, TheLoginAnnouncementAndTheChatNameChangeForTheNextLogins)
{
    store::addOperator(*db_, "boss", "kunci-rahasia-2", "admin", settings_.pwhash, now_);
    const QByteArray admin = logInAs("boss", "kunci-rahasia-2");
    // An empty announcement, a ">" in the chat name, a name of 21 characters, and an announcement
    // of 201. The ">" is refused because chat messages use it to divide the name from the text, as
    // in "s:Rina>halo;".
    const std::vector<std::pair<QString, QString>> bad[] = {
        {{"announcement", ""}, {"chat_operator", "Rina"}},
        {{"announcement", "Halo"}, {"chat_operator", "Rina>CS"}},
        {{"announcement", "Halo"}, {"chat_operator", QString(21, 'r')}},
        {{"announcement", QString(201, 'a')}, {"chat_operator", "Rina"}},
    };
    for (const auto& fields : bad)
        act("/notices/texts", fields, admin);
    EXPECT_FALSE(console::savedServiceTexts(*db_));
    EXPECT_EQ(act("/notices/texts", {{"announcement", "x"}, {"chat_operator", "y"}}, logIn()).status, 403);
    act("/notices/texts", {{"announcement", "Promo <akhir> pekan"}, {"chat_operator", "Rina"}}, admin);
    addPlayer("ani", 0);
    // The player logs in after the change: the first message carries the announcement and the
    // second the chat name.
    const game::SessionId s = login("ani");
    const std::deque<std::string>& got = transport_.sent[s];
    // Game clients get the announcement as typed, angle brackets included. Only the console's page
    // escapes it, which the check on "/notices" below covers.
    EXPECT_NE(got.at(0).find("Promo <akhir> pekan"), std::string::npos) << got.at(0);
    EXPECT_EQ(got.at(1), "ma:Rina");
    act("/chat/reply", {{"name", "ani"}, {"text", "halo"}}, admin);
    EXPECT_EQ(transport_.sent[s].back(), "s:Rina>halo;");
    EXPECT_TRUE(get("/notices", admin).body.contains("Promo &lt;akhir&gt; pekan"));
    // Settings that never saw the form get the name from the database, so the texts do not depend
    // on the running game.
    game::Settings fresh;
    console::applySavedServiceTexts(*db_, fresh);
    EXPECT_EQ(fresh.chatOperator, "Rina");
}

} // namespace
