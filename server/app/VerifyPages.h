#pragma once
// The public pages that let anyone check the deal: each table's published chain anchors, a
// finished round's seed, the hash committed before it, its inputs and its cards recomputed,
// and the same as plain text lines for kelvira-verify. No login, nothing secret: a seed is
// shown only once its round has its result.

#include <string>
#include <string_view>

namespace store {
class Db;
}

namespace app {

// The whole HTTP response to a GET of path with its query.
std::string verifyPage(store::Db& db, std::string_view path, std::string_view query);

} // namespace app
