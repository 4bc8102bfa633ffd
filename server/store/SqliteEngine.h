#pragma once
// The SQLite engine: one connection to a database file in WAL mode.

#include "store/Engine.h"

#include <string>

struct sqlite3;

namespace store {

class SqliteEngine : public Engine
{
  public:
    // Opens (creating when missing) the file with WAL and a busy timeout.
    explicit SqliteEngine(const std::string& path);
    ~SqliteEngine() override;
    SqliteEngine(const SqliteEngine&) = delete;
    SqliteEngine& operator=(const SqliteEngine&) = delete;

    Dialect dialect() const override { return Dialect::Sqlite; }
    EngineStmt* prepare(const char* sql) override;
    void exec(const char* sql) override;
    int changes() const override;
    void begin(Writers writers) override;
    int schemaVersion() override;
    void setSchemaVersion(int version) override;
    std::string ddl(std::string_view sqliteDdl) const override { return std::string(sqliteDdl); }

    sqlite3* handle() const { return db_; }
    [[noreturn]] void fail(const char* what) const;

  private:
    sqlite3* db_ = nullptr;
};

} // namespace store
