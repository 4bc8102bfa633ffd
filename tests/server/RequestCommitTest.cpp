// RequestCommit alone, on a table of its own: what a request gives out happens only after its
// commit, a failed request leaves nothing, a batch holds its answers for one commit, and a late
// failure loses the whole batch rather than keep an answered request's half.
#include "game/RequestCommit.h"
#include "GameFixture.h"
#include "store/Db.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sqlite3.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game::RequestCommit;
using game::SessionId;

class RequestCommitTest : public ::testing::Test
{
  protected:
    RequestCommitTest() { db_.execDdl("CREATE TABLE notes(k INTEGER PRIMARY KEY, v TEXT NOT NULL)"); }

    // A request of session s that stores the note k and answers with its number.
    void note(SessionId s, int64_t k, const RequestCommit::Owners& owners = {})
    {
        commit_.transact(
            [&] {
                db_.query("INSERT INTO notes(k, v) VALUES (?, 'x')").bind(1, k).run();
                commit_.send(s, std::to_string(k));
            },
            s, owners);
        commit_.asked(s);
    }

    std::set<int64_t> notes()
    {
        std::set<int64_t> keys;
        store::Stmt s = db_.query("SELECT k FROM notes");
        while (s.step())
            keys.insert(s.integer(0));
        return keys;
    }

    std::vector<std::string> sentTo(SessionId s) const
    {
        const auto it = transport_.sent.find(s);
        return it == transport_.sent.end() ? std::vector<std::string>{}
                                           : std::vector<std::string>(it->second.begin(), it->second.end());
    }

    QTemporaryDir dir_;
    TestDatabase database_{dir_.filePath("commit.db").toStdString()};
    store::Db db_{database_.address()};
    servertest::RecordingTransport transport_;
    game::Metrics metrics_;
    std::vector<SessionId> lost_;
    RequestCommit commit_{db_, transport_, metrics_, [this](SessionId s) { lost_.push_back(s); }};
};

TEST_F(RequestCommitTest, WhatARequestGivesOutHappensAfterItsCommitAndNotAtAllWhenItFails)
{
    int actions = 0;
    commit_.transact(
        [&] {
            db_.query("INSERT INTO notes(k, v) VALUES (1, 'x')").run();
            commit_.send(7, "kept");
            commit_.closeAfter(7);
            // Nothing is out while the transaction is open.
            commit_.afterCommit([&] {
                ++actions;
                EXPECT_TRUE(transport_.sent.empty());
            });
        },
        7);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(sentTo(7), std::vector<std::string>{"kept"});
    EXPECT_EQ(transport_.closed, std::set<SessionId>{7});

    commit_.transact(
        [&] {
            db_.query("INSERT INTO notes(k, v) VALUES (2, 'x')").run();
            commit_.send(8, "dropped");
            commit_.closeAfter(8);
            commit_.afterCommit([&] { ++actions; });
            throw std::runtime_error("refused");
        },
        8);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(sentTo(8).empty());
    EXPECT_EQ(transport_.closed, std::set<SessionId>{7});
    EXPECT_EQ(notes(), std::set<int64_t>{1});
    EXPECT_TRUE(lost_.empty()) << "a refusal is not a storage failure";
}

TEST_F(RequestCommitTest, OnlyAStorageFailureLosesTheSessionThatAsked)
{
    struct Case
    {
        const char* name;
        store::DbError error;
        bool lost;
    };
    const Case cases[] = {
        {"disk full", store::DbError("full", SQLITE_FULL), true},
        {"connection lost", store::DbError("lost", 0, "08006"), true},
        {"constraint", store::DbError("taken", SQLITE_CONSTRAINT, "23505"), false},
    };
    SessionId s = 1;
    for (const Case& c : cases) {
        lost_.clear();
        commit_.transact([&] { throw c.error; }, s);
        EXPECT_EQ(lost_, c.lost ? std::vector<SessionId>{s} : std::vector<SessionId>{}) << c.name;
        ++s;
    }
    // Work of the server's own (no session asked) loses nobody.
    lost_.clear();
    commit_.transact([&] { throw store::DbError("full", SQLITE_FULL); });
    EXPECT_TRUE(lost_.empty());
}

TEST_F(RequestCommitTest, ABatchHoldsItsAnswersForOneCommitAndAFailedRequestLeavesOnlyItsOwnPart)
{
    commit_.beginBatch();
    note(1, 1);
    commit_.transact(
        [&] {
            db_.query("INSERT INTO notes(k, v) VALUES (2, 'x')").run();
            commit_.send(2, "2");
            throw std::runtime_error("refused");
        },
        2);
    commit_.asked(2);
    // An answer that needs no database goes behind the earlier ones of the batch.
    commit_.withoutStore([&] { commit_.send(1, "beat"); });
    note(3, 3);
    EXPECT_TRUE(transport_.sent.empty()) << "nothing goes out before the batch's commit";
    commit_.endBatch();

    EXPECT_EQ(notes(), (std::set<int64_t>{1, 3}));
    EXPECT_EQ(sentTo(1), (std::vector<std::string>{"1", "beat"}));
    EXPECT_TRUE(sentTo(2).empty());
    EXPECT_EQ(sentTo(3), std::vector<std::string>{"3"});
    EXPECT_TRUE(lost_.empty());

    // Outside a batch each request commits and answers on its own.
    note(4, 4);
    EXPECT_EQ(sentTo(4), std::vector<std::string>{"4"});
}

TEST_F(RequestCommitTest, ALateWriteThatFailsNeverLeavesAnAnsweredRequestHalfKept)
{
    db_.query("INSERT INTO notes(k, v) VALUES (9, 'x')").run();
    commit_.beginBatch();
    note(1, 1);
    // A write left to run later that fails: where the engine sends it at once (SQLite) the
    // request fails alone; where it goes out with the next request (PostgreSQL) it fails there,
    // after its request was answered, and the batch cannot be kept.
    commit_.transact(
        [&] {
            db_.query("INSERT INTO notes(k, v) VALUES (9, 'again')").runLater();
            commit_.send(2, "2");
        },
        2);
    commit_.asked(2);
    note(3, 3);
    commit_.endBatch();

    const std::set<int64_t> kept = notes();
    for (SessionId s : {1, 3}) {
        const bool answered = !sentTo(s).empty();
        const bool isLost = std::count(lost_.begin(), lost_.end(), s) > 0;
        EXPECT_NE(answered, isLost) << "session " << s << " is either answered or told and closed";
        EXPECT_EQ(answered, kept.count(static_cast<int64_t>(s)) == 1) << "session " << s;
    }
    if (database_.postgres()) {
        EXPECT_EQ(kept, std::set<int64_t>{9});
        EXPECT_EQ(lost_, (std::vector<SessionId>{1, 2, 3}));
    } else {
        EXPECT_EQ(kept, (std::set<int64_t>{1, 3, 9}));
        EXPECT_TRUE(sentTo(2).empty());
    }

    // The next batch starts clean.
    lost_.clear();
    commit_.beginBatch();
    note(4, 4);
    commit_.endBatch();
    EXPECT_EQ(sentTo(4), std::vector<std::string>{"4"});
    EXPECT_TRUE(lost_.empty());
}

// A batch already lost whose last request leaves a failing write queued: the batch's rollback
// still ends its transaction, and the next batch is not lost with it.
TEST_F(RequestCommitTest, ALostBatchEndsItsTransactionEvenWhenItsLastWriteFailsToo)
{
    db_.query("INSERT INTO notes(k, v) VALUES (9, 'x')").run();
    const auto failLater = [&](SessionId s) {
        commit_.transact(
            [&] {
                db_.query("INSERT INTO notes(k, v) VALUES (9, 'again')").runLater();
                commit_.send(s, std::to_string(s));
            },
            s);
        commit_.asked(s);
    };
    commit_.beginBatch();
    failLater(1);
    note(2, 2); // on PostgreSQL the write of 1 fails here: the batch is lost
    failLater(3);
    commit_.endBatch();
    // Where the engine sends each write at once (SQLite) the failing requests fail alone.
    std::set<int64_t> kept = database_.postgres() ? std::set<int64_t>{9} : std::set<int64_t>{2, 9};
    EXPECT_EQ(notes(), kept);

    lost_.clear();
    commit_.beginBatch();
    note(4, 4);
    commit_.endBatch();
    EXPECT_EQ(sentTo(4), std::vector<std::string>{"4"});
    EXPECT_TRUE(lost_.empty());
    kept.insert(4);
    EXPECT_EQ(notes(), kept);
}

TEST_F(RequestCommitTest, AnExclusiveRequestEndsTheSharedPartOfABatchBeforeItRuns)
{
    if (!db_.sharesWriters())
        GTEST_SKIP() << "every writer is exclusive on this engine";
    commit_.beginBatch();
    note(1, 1, {1});
    note(2, 2, {2});
    commit_.transact(
        [&] {
            // The shared part is committed and answered already.
            EXPECT_EQ(sentTo(1), std::vector<std::string>{"1"});
            EXPECT_EQ(sentTo(2), std::vector<std::string>{"2"});
            db_.query("INSERT INTO notes(k, v) VALUES (3, 'x')").run();
            commit_.send(3, "3");
        },
        3);
    commit_.asked(3);
    EXPECT_TRUE(sentTo(3).empty());
    commit_.endBatch();
    EXPECT_EQ(sentTo(3), std::vector<std::string>{"3"});
    EXPECT_EQ(notes(), (std::set<int64_t>{1, 2, 3}));
}

} // namespace
