#pragma once
// Settings the console changes (the console_settings table), kept in the database so that they
// hold after a restart.

#include <optional>
#include <string>

namespace store {

class Db;

// The saved value of key, or an empty text when none is saved.
std::string savedSetting(Db& db, const char* key);
// The saved value of key, also an empty one; nothing when none is saved.
std::optional<std::string> findSetting(Db& db, const char* key);
void saveSetting(Db& db, const char* key, const std::string& value);

} // namespace store
