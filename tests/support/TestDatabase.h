#pragma once
// A fresh, empty database for one test. On SQLite (the default) a file the test names; with
// KELVIRA_TEST_PG holding a PostgreSQL address, a schema of its own in that database, made
// the search path through the address and dropped with everything in it afterwards.

#include "store/Db.h"

#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <string>
#include <string_view>
#include <unistd.h>

class TestDatabase
{
  public:
    explicit TestDatabase(std::string sqliteFile) : file_(std::move(sqliteFile))
    {
        base_ = qEnvironmentVariable("KELVIRA_TEST_PG").toStdString();
        if (base_.empty())
            return;
        static std::atomic<int> made{0};
        schema_ = QString("t%1_%2").arg(::getpid()).arg(++made).toStdString();
        store::Db admin(base_);
        admin.exec(("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE; CREATE SCHEMA " + schema_).c_str());
    }
    ~TestDatabase()
    {
        if (schema_.empty())
            return;
        try {
            store::Db admin(base_);
            admin.exec(("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE").c_str());
        } catch (const store::DbError& e) {
            ADD_FAILURE() << "cannot drop the test schema " << schema_ << ": " << e.what();
        }
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    static bool postgresRequested() { return !qEnvironmentVariableIsEmpty("KELVIRA_TEST_PG"); }
    bool postgres() const { return !schema_.empty(); }

    // The address to open. On PostgreSQL, settings ("name=value" pairs apart by spaces) are
    // given to every session opened through it.
    std::string address(std::string_view settings = {}) const
    {
        if (!postgres())
            return file_;
        std::string options = "-c search_path=" + schema_;
        size_t at = 0;
        while (at < settings.size()) {
            const size_t end = std::min(settings.find(' ', at), settings.size());
            options += " -c ";
            options += settings.substr(at, end - at);
            at = end + 1;
        }
        std::string encoded;
        for (const char c : options)
            encoded += c == ' ' ? std::string("%20") : c == '=' ? std::string("%3D") : std::string(1, c);
        return base_ + (base_.find('?') == std::string::npos ? "?" : "&") + "options=" + encoded;
    }

  private:
    std::string file_;
    std::string base_;
    std::string schema_;
};
