#pragma once
// Copies of a SQLite database file with SQLite's online backup: a backup is one moment of the
// database even while the server writes to it; a restore writes a copy back over the database
// of a stopped server. Both throw DbError with a text for the operator.

#include <optional>
#include <string>

namespace store {

// Copies the database file `from` into the new file `to`, which must not exist yet: the copy
// is made beside it and linked in place only when complete, so `to` is never half written and
// never overwritten. The copy is one file, without a log beside it.
void backupDatabase(const std::string& from, const std::string& to);

// Why the file is no database of this program that it could serve from (not SQLite, damaged,
// without the game's tables, or of a newer schema); nothing when it is one.
std::optional<std::string> databaseFileProblem(const std::string& file);

// Replaces the content of the database `to` (created when missing) with the copy `from`, after
// checking that `from` is a database of this program. Refused while anything else has `to` open.
void restoreDatabase(const std::string& from, const std::string& to);

} // namespace store
