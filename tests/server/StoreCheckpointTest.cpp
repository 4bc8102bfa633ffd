// The write-ahead log copied back on the checkpoint thread: it stays small under many commits,
// a log below the size goes back when the writes pause, and no committed row is lost.
#include "store/Checkpointer.h"
#include "store/Db.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <string>

namespace {

class CheckpointTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        db_ = std::make_unique<store::Db>(path_);
        db_->exec("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT NOT NULL)");
    }
    // One commit of a short row.
    void commitRow(int i)
    {
        store::Transaction tx(*db_);
        db_->query("INSERT INTO t (id, v) VALUES (?1, ?2)").bind(1, i).bind(2, std::string(100, 'x')).run();
        tx.commit();
    }
    qint64 logBytes() const { return QFileInfo(QString::fromStdString(path_ + "-wal")).size(); }
    int64_t rows(store::Db& db) const
    {
        auto q = db.query("SELECT COUNT(*) FROM t");
        q.step();
        return q.integer(0);
    }

    QTemporaryDir dir_;
    std::string path_ = dir_.filePath("c.db").toStdString();
    std::unique_ptr<store::Db> db_;
};

TEST_F(CheckpointTest, TheLogStartsOverAsTheCheckpointsCatchUpAndKeepsEveryRow)
{
    constexpr int Rounds = 6;
    constexpr int CommitsPerRound = 500; // about 2 MB of log each, 12 MB if it never started over
    {
        store::Checkpointer checkpoints(*db_, path_, 100, 1);
        // A reader on its own connection all along, as the administration commands are.
        store::Db reader(path_);
        int written = 0;
        for (int round = 0; round < Rounds; ++round) {
            for (int i = 0; i < CommitsPerRound; ++i)
                commitRow(++written);
            EXPECT_EQ(rows(reader), written);
            // The writes pause until a checkpoint begun after them is done.
            for (int waited = 0; waited < 100 && !checkpoints.caughtUp(); ++waited)
                QThread::msleep(50);
        }
        EXPECT_LT(logBytes(), 5 << 20);
    }
    db_.reset(); // the last connection copies the rest and removes the log
    store::Db reopened(path_);
    EXPECT_EQ(rows(reopened), Rounds * CommitsPerRound);
    auto check = reopened.query("PRAGMA integrity_check");
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.text(0), "ok");
}

TEST_F(CheckpointTest, ASmallLogGoesBackWhenTheWritesPause)
{
    store::Checkpointer checkpoints(*db_, path_, 1000, 1);
    for (int i = 1; i <= 5; ++i)
        commitRow(i);
    for (int waited = 0; waited < 50 && checkpoints.done() == 0; ++waited)
        QThread::msleep(100);
    EXPECT_GE(checkpoints.done(), 1);
    // The next write starts the log over from its beginning instead of growing it.
    const qint64 before = logBytes();
    commitRow(6);
    EXPECT_LE(logBytes(), before);
}

TEST_F(CheckpointTest, AReaderOnAnOldSnapshotNeverMakesACommitFail)
{
    store::Checkpointer checkpoints(*db_, path_, 20);
    db_->exec("PRAGMA busy_timeout = 1000"); // how long the writer waits for a lock here
    commitRow(1);
    // Another process's long read: its snapshot keeps the log from being copied whole, and a
    // checkpoint that waits for it holds the writers off meanwhile.
    store::Db reader(path_);
    reader.exec("BEGIN");
    EXPECT_EQ(rows(reader), 1);
    int written = 1;
    for (int round = 0; round < 8; ++round) {
        for (int i = 0; i < 60; ++i)
            ASSERT_NO_THROW(commitRow(++written)) << "commit " << written;
        QThread::msleep(150); // the thread tries to copy the whole log meanwhile
    }
    EXPECT_EQ(rows(reader), 1);
    reader.exec("COMMIT");
    EXPECT_EQ(rows(reader), written);
}

} // namespace
