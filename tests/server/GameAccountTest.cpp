// Accounts: registration "rb", the reset request "rx" and the password change "l".
#include "GameFixture.h"

#include "store/Accounts.h"
#include "store/Db.h"

#include <QFile>

#include <string>
#include <vector>

namespace servertest {
namespace {

// nick;mobile;account number;holder;password;sponsor;e-mail;bank;tikus
std::string registration(const std::string& nick, const std::string& account,
                         const std::string& mobile = "081234567890", const std::string& password = "abc123",
                         const std::string& bank = "BCA", const std::string& holder = "BUDI SANTOSO")
{
    return "rb:" + nick + ";" + mobile + ";" + account + ";" + holder + ";" + password + ";KELVIRA;b@x.id;" +
           bank + ";tikus";
}

class AccountTest : public GameTest
{
  protected:
    // One registration over a fresh connection from its own address; returns the answer's code.
    std::string registerFrom(const std::string& address, const std::string& request)
    {
        const game::SessionId s = connect(address);
        const std::string answer = ask(s, request);
        EXPECT_TRUE(transport_.closed.count(s)) << "a pre-login connection serves one request";
        return fields(answer)[1];
    }

    int64_t count(const char* sql)
    {
        store::Stmt s = db_->query(sql);
        s.step();
        return s.integer(0);
    }
};

TEST_F(AccountTest, RegistrationOutcomes)
{
    ASSERT_EQ(registerFrom("10.0.0.1", registration("BUDI", "1234567890")), "9");
    const std::string huge(7000, 'A');
    const struct
    {
        std::string request;
        const char* code;
    } rows[] = {
        {registration(" budi ", "5555555555"), "1"}, // taken, ignoring case and blanks
        {registration("AB", "5555555555"), "1"},     // too short
        {registration("ANI_1", "5555555555"), "1"},  // not a letter, digit or blank
        {registration(huge.substr(0, 6000), "5555555555"), "1"},
        {registration("ANI", "1234567890"), "2"}, // account number taken
        {registration("ANI", "12345x7890"), "2"},
        {registration("ANI", "-5"), "2"},
        {registration("ANI", "5555555555", "1812345678"), "3"}, // does not begin with 0
        {registration("ANI", "5555555555", "081234"), "3"},
        {registration("ANI", "5555555555", "0812345678901"), "3"},
        {registration("ANI", "5555555555", "081234567890", "abcdef"), "3"}, // no digit
        {registration("ANI", "5555555555", "081234567890", "123456"), "3"}, // no letter
        {registration("ANI", "5555555555", "081234567890", "abc1234567890"), "3"},
        {registration("ANI", "5555555555", "081234567890", "abc123", "CITI"), "3"},
        {registration("ANI", "5555555555", "081234567890", "abc123", "BCA", ""), "3"},
        {"rb:", "1"},
        {"rb:ANI", "2"},
    };
    int address = 10;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.request.substr(0, 80));
        EXPECT_EQ(registerFrom("10.0.1." + std::to_string(address++), r.request), r.code);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 1);
    // Blanks inside the mobile number are the player's; the account logs in with its password.
    ASSERT_EQ(registerFrom("10.0.0.2", registration("ANI PUTRI", "5555555555", "0812 3456 789")), "9");
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts WHERE name = 'ani putri' AND mobile = '08123456789' AND "
                    "bank_holder = 'BUDI SANTOSO' AND balance = 0"),
              1);
    const game::SessionId s = connect();
    EXPECT_EQ(ask(s, "i:ANI PUTRI;abc123;36;m;kelvira").rfind("i:2;0;0;", 0), 0u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts WHERE pass_hash LIKE '%abc123%'"), 0);
}

TEST_F(AccountTest, AConnectionServesOneRequestBeforeLogin)
{
    const game::SessionId s = connect();
    ask(s, "rx:BUDI;123456");
    EXPECT_TRUE(send(s, registration("BUDI", "1234567890")).empty());
    EXPECT_TRUE(send(s, "i:budi;abc123;36;m;kelvira").empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 0);
}

TEST_F(AccountTest, RegistrationsPerAddressAreLimitedPerHour)
{
    settings_.registrationsPerHour = 2;
    game_ = std::make_unique<game::Game>(
        *db_, transport_, dealer_, [this] { return now_; }, settings_);
    EXPECT_EQ(registerFrom("10.0.0.1", registration("ANI", "1000001")), "9");
    EXPECT_EQ(registerFrom("10.0.0.1", registration("BUDI", "1000002")), "9");
    EXPECT_EQ(registerFrom("10.0.0.1", registration("CICI", "1000003")), "3");
    EXPECT_EQ(registerFrom("10.0.0.9", registration("CICI", "1000003")), "9");
    now_ += 3601;
    EXPECT_EQ(registerFrom("10.0.0.1", registration("DODI", "1000004")), "9");
}

// Whether an account number is a customer's must not be learnt by registering: the fields' own
// rules are answered first, and every attempt counts towards the limit of its address.
TEST_F(AccountTest, ProbesForAccountNumbersAreCutOffByTheLimit)
{
    ASSERT_EQ(registerFrom("10.0.0.1", registration("BUDI", "1234567890")), "9");
    const auto probe = [&](const std::string& address, int i, const std::string& mobile) {
        // Fresh nicknames; every tenth candidate number, from the second on, is the registered one.
        const std::string account = i % 10 == 1 ? "1234567890" : std::to_string(5550000000LL + i);
        const std::vector<std::string> f =
            fields(ask(connect(address), registration("PROBE" + std::to_string(i), account, mobile)));
        return f[1] + " " + f[2];
    };
    const std::string cutOff = "3 Terlalu banyak pendaftaran, silakan coba lagi nanti";
    // A mobile number that never passes: nothing but that is answered, then the limit.
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(probe("10.0.0.66", i, "123"),
                  i < 3 ? "3 Nomor handphone harus diawali 0, 10 sampai 12 angka" : cutOff);
    }
    // Fields that pass: the taken number is told, but only until the limit.
    int told = 0;
    for (int i = 0; i < 40; ++i) {
        const std::string answer = probe("10.0.0.67", i * 10 + 1, "081234567890");
        told += answer != cutOff;
        EXPECT_TRUE(answer == cutOff || answer.rfind("2 ", 0) == 0) << answer;
    }
    EXPECT_EQ(told, 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 1);
}

TEST_F(AccountTest, AFriendIsRegisteredOverTheOpenConnection)
{
    addPlayer("ani", 0);
    const game::SessionId s = login("ani");
    EXPECT_EQ(fields(ask(s, registration("TEMAN ANI", "7777777", "081234567890", "abc123", "BNI")))[1], "9");
    EXPECT_FALSE(transport_.closed.count(s));
    EXPECT_EQ(ask(s, "y:"), "y:");
}

TEST_F(AccountTest, AResetRequestIsRecordedAndAnsweredAlikeWhetherOrNotItMatches)
{
    ASSERT_EQ(registerFrom("10.0.0.1", registration("BUDI", "1234567890")), "9");
    const game::SessionId matching = connect("10.0.0.2");
    const game::SessionId other = connect("10.0.0.3");
    const std::string a = ask(matching, "rx:budi santoso ;1234567890");
    EXPECT_EQ(a, ask(other, "rx:SIAPA;999"));
    EXPECT_EQ(fields(a)[1], "1");
    EXPECT_TRUE(transport_.closed.count(matching));
    EXPECT_EQ(count("SELECT COUNT(*) FROM reset_requests WHERE state = 'open'"), 2);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM reset_requests WHERE account_id IS NOT NULL AND holder = 'BUDI SANTOSO'"),
        1);
    // Nothing about the password changes.
    EXPECT_EQ(ask(connect(), "i:budi;abc123;36;m;kelvira").rfind("i:2;", 0), 0u);
    // A flood from one address is answered the same and not recorded.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ask(connect("10.0.0.4"), "rx:X;1"), a);
    EXPECT_EQ(count("SELECT COUNT(*) FROM reset_requests WHERE address = '10.0.0.4'"), 3);
}

TEST_F(AccountTest, PasswordChange)
{
    addPlayer("ani", 0);
    const game::SessionId s = login("ani");
    const struct
    {
        const char* request;
        std::vector<std::string> answers;
    } rows[] = {
        {"l:ani;salah123;baru123", {"l:0"}},
        {"l:ani;rahasia1;pendek",
         {"u:Password harus 6 sampai 12 karakter, kombinasi huruf dan angka;", "l:0"}},
        {"l:ani;rahasia1;", {"u:Password harus 6 sampai 12 karakter, kombinasi huruf dan angka;", "l:0"}},
        {"l:", {"l:0"}},
        {"l:ani;rahasia1;Baru_123", {"l:1"}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(send(s, r.request), r.answers) << r.request;
    EXPECT_EQ(ask(connect(), "i:ani;rahasia1;36;m;kelvira").rfind("i:0;", 0), 0u);
    EXPECT_EQ(ask(connect(), "i:ani;Baru_123;36;m;kelvira").rfind("i:2;", 0), 0u);
    // No password is anywhere in the database files in the clear.
    ASSERT_EQ(registerFrom("10.0.0.1", registration("BUDI", "1234567890", "081234567890", "Rhs4Budi")), "9");
    for (const char* file : {"game.db", "game.db-wal"}) {
        QFile f(dir_.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        for (const char* password : {"Baru_123", "rahasia1", "Rhs4Budi"})
            EXPECT_FALSE(bytes.contains(password)) << file << " holds " << password;
    }
    // On PostgreSQL there is no file to read: every row of every table, as text.
    if (db_->dialect() == store::Dialect::Postgres) {
        std::vector<std::string> tables;
        store::Stmt names = db_->query(
            "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()");
        while (names.step())
            tables.push_back(names.text(0));
        EXPECT_GT(tables.size(), 10u);
        for (const std::string& table : tables) {
            const std::string sql = "SELECT CAST(r AS TEXT) FROM " + table + " r";
            store::Stmt content = db_->query(sql.c_str());
            while (content.step())
                for (const char* password : {"Baru_123", "rahasia1", "Rhs4Budi"})
                    EXPECT_EQ(content.text(0).find(password), std::string::npos)
                        << table << " holds " << password;
        }
    }
}

// The client registers a password in lower case and sends every later entry as typed: a
// password with capitals is checked as sent, then once more in lower case.
TEST_F(AccountTest, APasswordIsCheckedAsTypedThenInLowerCase)
{
    // "Rahasia9" typed at registration goes out as the client sends it.
    ASSERT_EQ(registerFrom("10.0.0.1", registration("SARI", "5550001234", "081234567890", "rahasia9")), "9");
    addPlayer("ani", 0, "Rahasia1"); // made by the operator: its case is kept
    const struct
    {
        const char* name;
        const char* typed;
        bool accepted;
    } rows[] = {
        {"sari", "Rahasia9", true},  {"sari", "rahasia9", true}, {"sari", "RAHASIA9", true},
        {"sari", "Rahasia8", false}, {"ani", "Rahasia1", true},  {"ani", "rahasia1", false},
        {"ani", "RAHASIA1", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + r.typed);
        const std::string answer =
            ask(connect(), "i:" + std::string(r.name) + ";" + r.typed + ";36;m;kelvira");
        EXPECT_EQ(answer.rfind(r.accepted ? "i:2;" : "i:0;", 0), 0u) << answer;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM login_failures WHERE name = 'sari'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM login_failures WHERE name = 'ani'"), 2);
}

TEST_F(AccountTest, TheBankAndThePasswordChangeTakeThePasswordAsTyped)
{
    ASSERT_EQ(registerFrom("10.0.0.1", registration("SARI", "5550001234", "081234567890", "rahasia9")), "9");
    ASSERT_EQ(registerFrom("10.0.0.2", registration("BUDI", "5550005678")), "9");
    store::deposit(*db_, "sari", 10000, now_);
    const game::SessionId s = login("sari", "Rahasia9");
    const struct
    {
        const char* request;
        const char* answerStart;
    } rows[] = {
        {"p:1000;Rahasia9", "p:1;9000;"},
        {"p:1000;Salah123", "p:2;"},
        {"q:budi;500;Rahasia9;081234567890", "q:1;8500;"},
        {"q:budi;500;Salah123;081234567890", "q:2;"},
        {"l:sari;Salah123;Baru1234", "l:0"},
    };
    for (const auto& r : rows) {
        const std::string answer = ask(s, r.request);
        EXPECT_EQ(answer.rfind(r.answerStart, 0), 0u) << r.request << " -> " << answer;
    }
    // Each wrong password counted once, though it was checked twice.
    EXPECT_EQ(count("SELECT COUNT(*) FROM password_failures"), 3);
    EXPECT_EQ(ask(s, "l:sari;Rahasia9;Baru1234"), "l:1"); // the new password is kept as typed
    EXPECT_EQ(ask(connect(), "i:sari;Baru1234;36;m;kelvira").rfind("i:2;", 0), 0u);
    EXPECT_EQ(ask(connect(), "i:sari;baru1234;36;m;kelvira").rfind("i:0;", 0), 0u);
}

TEST_F(AccountTest, TheLowerCaseCheckRunsOffTheRequestAndAWrongLoginCountsOnce)
{
    ASSERT_EQ(registerFrom("10.0.0.1", registration("SARI", "5550001234", "081234567890", "rahasia9")), "9");
    HeldPasswordWork work;
    game_->setPasswordCheck(&work);
    // Both checks of one login are held like any other: the answer waits for the second.
    const auto attempt = [&](const char* typed) {
        const game::SessionId s = connect();
        EXPECT_TRUE(send(s, "i:sari;" + std::string(typed) + ";36;m;kelvira").empty());
        work.finishAll(); // as typed: refused, so the lower-case check starts
        EXPECT_TRUE(transport_.sent[s].empty());
        EXPECT_EQ(work.held.size(), 1u);
        work.finishAll();
        return transport_.sent[s].empty() ? std::string() : transport_.sent[s].front().substr(0, 4);
    };
    EXPECT_EQ(attempt("Salah123"), "i:0;");
    EXPECT_EQ(count("SELECT COUNT(*) FROM login_failures WHERE name = 'sari'"), 1);
    EXPECT_EQ(attempt("Rahasia9"), "i:2;");
    EXPECT_EQ(work.started, 4);
}

TEST_F(AccountTest, HashingWaitsOffTheRequestWhileOthersAreServed)
{
    addPlayer("ani", 0);
    addPlayer("budi", 0);
    const game::SessionId ani = login("ani");
    const game::SessionId budi = login("budi");
    HeldPasswordWork work;
    game_->setPasswordCheck(&work);

    // The change: the old password's check, then the new hash; ani's next request waits for
    // both, budi is served meanwhile.
    EXPECT_TRUE(send(ani, "l:ani;rahasia1;Baru_123").empty());
    EXPECT_TRUE(send(ani, "y:").empty()) << "behind the change";
    EXPECT_EQ(ask(budi, "y:"), "y:");
    work.finishAll(); // the check: the hash starts
    EXPECT_TRUE(transport_.sent[ani].empty());
    ASSERT_EQ(work.held.size(), 1u);
    work.finishAll();
    EXPECT_EQ(std::vector<std::string>(transport_.sent[ani].begin(), transport_.sent[ani].end()),
              (std::vector<std::string>{"l:1", "y:"}));

    // Two registrations of one nick hashed at once: the first to finish gets it.
    const game::SessionId first = connect("10.0.0.1");
    const game::SessionId second = connect("10.0.0.2");
    EXPECT_TRUE(send(first, registration("CITRA", "1111111111")).empty());
    EXPECT_TRUE(send(second, registration("citra", "2222222222")).empty());
    EXPECT_FALSE(transport_.closed.count(first)) << "open until answered";
    work.finishAll();
    EXPECT_EQ(fields(transport_.sent[first].back())[1], "9");
    EXPECT_EQ(fields(transport_.sent[second].back())[1], "1");
    EXPECT_TRUE(transport_.closed.count(first));
    EXPECT_TRUE(transport_.closed.count(second));
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts WHERE name = 'citra'"), 1);

    // A connection gone before its hash is done registers nothing.
    const game::SessionId gone = connect("10.0.0.3");
    send(gone, registration("dewi", "3333333333"));
    game_->closed(gone);
    work.finishAll();
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts WHERE name = 'dewi'"), 0);
}

TEST_F(AccountTest, FiveWrongOldPasswordsLockTheChange)
{
    addPlayer("ani", 0);
    const game::SessionId s = login("ani");
    for (int i = 0; i < 4; ++i) {
        now_ += 60;
        EXPECT_EQ(ask(s, "l:ani;salah123;baru123"), "l:0");
    }
    now_ += 60;
    EXPECT_EQ(ask(s, "l:ani;salah123;baru123"), "l:0");
    const std::vector<std::string> locked = send(s, "l:ani;rahasia1;baru123");
    ASSERT_EQ(locked.size(), 2u);
    EXPECT_EQ(locked[1], "l:0");
    now_ += 301;
    EXPECT_EQ(ask(s, "l:ani;rahasia1;baru123"), "l:1");
}

} // namespace
} // namespace servertest
