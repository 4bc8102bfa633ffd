// Operator accounts: hashed passwords, the failed-login lock, session expiry and the audit.
#include "GameFixture.h"

#include "store/Audit.h"
#include "store/Db.h"
#include "store/Operators.h"

#include <gtest/gtest.h>

namespace {

using servertest::GameTest;

// Works on the store functions directly, with no console in between, over the database, settings
// and clock that GameTest supplies.
class OperatorTest : public GameTest
{
  protected:
    // Every account made here gets the same password, "kunci-rahasia-1", which the login checks
    // below rely on. The clock is passed in, so tests move time by adding seconds to now_.
    store::Operator add(const std::string& name, const std::string& role = "operator")
    {
        return store::addOperator(*db_, name, "kunci-rahasia-1", role, settings_.pwhash, now_);
    }
};

// Names are folded to lower case both when stored and when looked up: "Dewi" is kept as "dewi",
// and "DEWI" logs in.
TEST_F(OperatorTest, PasswordIsStoredOnlyAsAHashAndChecked)
{
    const store::Operator op = add("Dewi", "admin");
    EXPECT_EQ(op.name, "dewi");
    EXPECT_TRUE(op.admin());
    store::Stmt s = db_->query("SELECT pass_hash FROM operators");
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(0).find("kunci-rahasia-1"), std::string::npos);
    // rfind with position 0 tries only the start of the text, so this checks that the stored value
    // begins with the Argon2 prefix.
    EXPECT_EQ(s.text(0).rfind("$argon2", 0), 0u);
    EXPECT_TRUE(store::checkLogin(*db_, "DEWI", "kunci-rahasia-1", now_));
    EXPECT_FALSE(store::checkLogin(*db_, "dewi", "kunci-rahasia-2", now_));
    // An unknown name gives the same plain false as a wrong password.
    EXPECT_FALSE(store::checkLogin(*db_, "nobody", "kunci-rahasia-1", now_));
}

TEST_F(OperatorTest, RefusesBadAccounts)
{
    // Takes the name, so that the first row below fails as a duplicate. Each row breaks one rule
    // and keeps the other values valid, so a throw points to that rule.
    add("dewi");
    const struct
    {
        const char* name;
        const char* password;
        const char* role;
    } bad[] = {{"dewi", "kunci-rahasia-1", "operator"}, // taken
               {"x", "kunci-rahasia-1", "operator"},    // name too short
               {"budi", "short1", "operator"},          // password too short
               {"budi", "kunci-rahasia-1", "root"}};    // unknown role
    for (const auto& b : bad)
        EXPECT_THROW(store::addOperator(*db_, b.name, b.password, b.role, settings_.pwhash, now_),
                     store::AccountError)
            << b.name << " " << b.role;
}

// The failures fall at now_ to now_ + 4, and the lock runs 900 seconds from the last: it still
// holds at now_ + 903 and is over at now_ + 904. The refused try at now_ + 10 does not extend it.
TEST_F(OperatorTest, FiveFailuresLockEvenTheRightPasswordForFifteenMinutes)
{
    add("dewi");
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(store::checkLogin(*db_, "dewi", "tebakan", now_ + i));
    EXPECT_TRUE(store::operatorLocked(*db_, "dewi", now_ + 10));
    EXPECT_FALSE(store::checkLogin(*db_, "dewi", "kunci-rahasia-1", now_ + 10));
    EXPECT_TRUE(store::operatorLocked(*db_, "dewi", now_ + 4 + 15 * 60 - 1));
    EXPECT_TRUE(store::checkLogin(*db_, "dewi", "kunci-rahasia-1", now_ + 4 + 15 * 60));
}

// Five failures four minutes apart fall at 0, 240, 480, 720 and 960 seconds. That is enough in
// number to lock, but too spread out to count together, even one second after the fifth.
TEST_F(OperatorTest, FailuresSpreadBeyondTheWindowDoNotLock)
{
    add("dewi");
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(store::checkLogin(*db_, "dewi", "tebakan", now_ + i * 4 * 60));
    EXPECT_FALSE(store::operatorLocked(*db_, "dewi", now_ + 16 * 60 + 1));
}

TEST_F(OperatorTest, SessionsExpireWhenIdleOrOldAndEndAtLogout)
{
    const store::Operator op = add("dewi");
    const std::string token = store::openSession(*db_, op, now_);
    ASSERT_EQ(token.size(), 64u);
    // Finding a session also counts as using it: the idle time now runs from now_ + 60, and the
    // session is gone exactly SessionIdleSeconds after that.
    const auto s = store::findSession(*db_, token, now_ + 60);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->op.name, "dewi");
    EXPECT_EQ(s->csrf.size(), 64u);
    EXPECT_FALSE(store::findSession(*db_, token, now_ + 60 + store::SessionIdleSeconds));
    // Kept alive by use, but not beyond the longest life.
    const std::string busy = store::openSession(*db_, op, now_);
    // Each step is 60 seconds shorter than the idle limit, so the session never lapses from
    // disuse. The refusal at SessionMaxSeconds can then only come from its age.
    for (int64_t t = now_; t < now_ + store::SessionMaxSeconds; t += store::SessionIdleSeconds - 60)
        EXPECT_TRUE(store::findSession(*db_, busy, t));
    EXPECT_FALSE(store::findSession(*db_, busy, now_ + store::SessionMaxSeconds));
    const std::string other = store::openSession(*db_, op, now_);
    store::closeSession(*db_, other);
    EXPECT_FALSE(store::findSession(*db_, other, now_));
    // A token of the right length that was never issued finds nothing.
    EXPECT_FALSE(store::findSession(*db_, std::string(64, '0'), now_));
    store::Stmt stored = db_->query("SELECT count(*) FROM console_sessions WHERE token_hash = ?");
    stored.bind(1, busy);
    ASSERT_TRUE(stored.step());
    EXPECT_EQ(stored.integer(0), 0); // the token itself is not what is stored
}

// The audit row is written by the store call itself, so an account added without the console
// leaves a trace too.
TEST_F(OperatorTest, AddingAnOperatorIsAudited)
{
    add("dewi", "admin");
    const auto rows = store::latestAudit(*db_, 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].action, "operator add");
    EXPECT_EQ(rows[0].target, "dewi");
    EXPECT_EQ(rows[0].detail, "admin");
}

} // namespace

namespace {

// Old rows go when a new failure is recorded: three names leave three rows, and a fourth failure
// 25 minutes later leaves only its own. The names belong to no account, yet their failures are
// counted.
TEST_F(OperatorTest, FailuresTooOldToCountAreDropped)
{
    // The -1 for a query without a row matches neither expected count.
    const auto rows = [this] {
        store::Stmt s = db_->query("SELECT count(*) FROM console_failures");
        return s.step() ? s.integer(0) : -1;
    };
    for (int i = 0; i < 3; ++i)
        store::checkLogin(*db_, "tamu" + std::to_string(i), "tebakan-salah", now_);
    EXPECT_EQ(rows(), 3);
    store::checkLogin(*db_, "tamu", "tebakan-salah", now_ + 10 * 60 + 15 * 60);
    EXPECT_EQ(rows(), 1);
}

} // namespace
