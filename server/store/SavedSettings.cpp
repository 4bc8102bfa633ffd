/*
 * Reads and writes single text values by key in console_settings; saving inserts the key or
 * overwrites its value in one statement.
 */
#include "store/SavedSettings.h"

#include "store/Db.h"

namespace store {

std::string savedSetting(Db& db, const char* key)
{
    Stmt s = db.query("SELECT value FROM console_settings WHERE key = ?");
    s.bind(1, key);
    return s.step() ? s.text(0) : std::string();
}

std::optional<std::string> findSetting(Db& db, const char* key)
{
    Stmt s = db.query("SELECT value FROM console_settings WHERE key = ?");
    s.bind(1, key);
    return s.step() ? std::optional<std::string>(s.text(0)) : std::nullopt;
}

void saveSetting(Db& db, const char* key, const std::string& value)
{
    // ON CONFLICT(key) needs a unique constraint on key, and excluded.value is the value this
    // insert tried to store.
    Stmt s = db.query("INSERT INTO console_settings(key, value) VALUES (?, ?) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    s.bind(1, key).bind(2, value);
    s.run();
}

} // namespace store
