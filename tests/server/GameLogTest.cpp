// What the game logs: under its own category, and never a password, a password's hash or the
// text of a chat line, also when the database refuses the write that holds one.
#include "GameFixture.h"

#include "store/Db.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace servertest {
namespace {

// From now on every new chat line and every change of an account is refused as a row that
// breaks a constraint is (PostgreSQL's refusal describes the row it was given).
void refuseChatAndAccountWrites(store::Db& db)
{
    if (db.dialect() == store::Dialect::Sqlite) {
        db.exec("CREATE TRIGGER refuse_chat BEFORE INSERT ON chat_lines BEGIN SELECT RAISE(ABORT, "
                "'refused'); END");
        db.exec("CREATE TRIGGER refuse_account BEFORE UPDATE ON accounts BEGIN SELECT RAISE(ABORT, "
                "'refused'); END");
    } else {
        db.exec("ALTER TABLE chat_lines ADD CONSTRAINT refuse_chat CHECK (text = '') NOT VALID");
        db.exec("ALTER TABLE accounts ADD CONSTRAINT refuse_account CHECK (balance < 0) NOT VALID");
    }
}

std::string storedHash(store::Db& db, const char* name)
{
    store::Stmt s = db.query("SELECT pass_hash FROM accounts WHERE name = ?");
    s.bind(1, name);
    return s.step() ? s.text(0) : std::string();
}

TEST_F(GameTest, NothingLoggedHoldsAPasswordItsHashOrAChatLine)
{
    using ::testing::Contains;
    LogCapture log;
    addPlayer("ani", 0);
    std::vector<std::string> secrets = {"Salah_999",     "rahasia1",    "Baru_123", "Lagi_456",
                                        "pesan pertama", "pesan kedua", "$argon2",  storedHash(*db_, "ani")};
    EXPECT_EQ(ask(connect(), "i:ani;Salah_999;36;m;kelvira").rfind("i:0;", 0), 0u);
    const game::SessionId s = login("ani");
    send(s, "s:ani;Operator;pesan pertama");
    EXPECT_EQ(send(s, "l:ani;rahasia1;Baru_123"), std::vector<std::string>{"l:1"});
    secrets.push_back(storedHash(*db_, "ani"));
    refuseChatAndAccountWrites(*db_);
    send(s, "s:ani;Operator;pesan kedua");
    send(s, "l:ani;Baru_123;Lagi_456");

    // The log tells what happened, the two refused writes included...
    const std::vector<std::string> game = log.of("kelvira.server.game");
    for (const char* line :
         {"login refused for ani", "login of ani", "chat line from ani", "password changed for ani"})
        EXPECT_THAT(game, Contains(line));
    EXPECT_EQ(std::count_if(game.begin(), game.end(),
                            [](const std::string& l) {
                                return l.rfind("request failed and was rolled back: ", 0) == 0;
                            }),
              2)
        << ::testing::PrintToString(game);
    // ...and none of it what the player typed or what the database keeps of a password.
    for (const std::string& line : log.all())
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << secret << " logged in: " << line;
}

} // namespace
} // namespace servertest
