#pragma once
// Texts of SQL as written for SQLite, turned into what PostgreSQL takes.

#include <string>
#include <string_view>

namespace store::pg {

struct Numbered
{
    std::string sql;
    int parameters = 0;
};

// '?' placeholders numbered $1..$n in order; a '?' inside a quoted literal, a quoted name or a
// comment is left alone.
Numbered numberPlaceholders(std::string_view sql);

// Table definitions in PostgreSQL's types: an "id INTEGER PRIMARY KEY" becomes an identity column
// (the rowid alias SQLite fills in), every other INTEGER a BIGINT (SQLite's integers are 64-bit).
std::string ddl(std::string_view sqliteDdl);

// True for a URI that names a PostgreSQL database (postgresql:// or postgres://).
bool isAddress(std::string_view address);

// The address with any password in it replaced by "***", for messages and logs.
std::string redacted(std::string_view address);

} // namespace store::pg
