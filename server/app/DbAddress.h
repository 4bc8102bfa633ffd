#pragma once
// The database address given on the command line: a SQLite file or a PostgreSQL address.

#include <QString>

namespace app {

// A database address that names a PostgreSQL server rather than a SQLite file.
bool isPostgresAddress(const QString& address);
// The address as logs and messages may show it: a password in it is left out.
QString shownAddress(const QString& address);

} // namespace app
