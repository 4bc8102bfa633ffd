#pragma once
// Copies the write-ahead log back into the database file on a thread of its own, with its own
// connection. Left to SQLite, the commit that fills the log past a thousand pages does that
// copy and its two fsyncs itself, on the event loop, and every answer waiting behind it waits
// for the disk.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace store {

class Db;

class Checkpointer
{
  public:
    // Takes over db's checkpoints: SQLite's own after commits are turned off, and a passive
    // checkpoint runs on the thread once the log holds `pages` pages, or every `idleSeconds`
    // while anything is left in it; a log past four times `pages` is copied whole while writes
    // wait for the short rest. db must outlive this object.
    Checkpointer(Db& db, std::string path, int pages = 1000, int idleSeconds = 5);
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // Checkpoints done so far (for tests and figures).
    int done() const;
    // True when a checkpoint begun after the last commit has ended: the log is copied back as
    // far as readers allow.
    bool caughtUp() const;

  private:
    static int onCommit(void* self, ::sqlite3* db, const char* name, int pages);
    void run();
    // One checkpoint round on a connection opened for it; false when it could not run.
    bool checkpoint(int& logged, int& copied);

    Db& db_;
    const std::string path_;
    const int pages_;
    const int idleSeconds_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;     // the log passed its size
    bool pending_ = false; // something was committed since the last checkpoint
    bool running_ = false; // a checkpoint is under way
    bool stop_ = false;
    int done_ = 0;
    std::thread thread_;
};

} // namespace store
