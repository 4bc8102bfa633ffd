#include "store/PeerNotices.h"

#include "store/Db.h"

// The channel's name, computed by PostgreSQL from the session's schema (a literal, so that both
// queries below are literals the statement cache keeps).
#define KELVIRA_PEERS_CHANNEL "'kelvira_peers_' || md5(coalesce(current_schema(), ''))"

namespace store {

std::string peersChannel(Db& db)
{
    Stmt s = db.query("SELECT " KELVIRA_PEERS_CHANNEL);
    return s.step() ? s.text(0) : std::string();
}

void notifyPeers(Db& db, std::string_view message)
{
    if (db.dialect() != Dialect::Postgres)
        return;
    Stmt s = db.query("SELECT pg_notify(" KELVIRA_PEERS_CHANNEL ", ?)");
    s.bind(1, message);
    s.run();
}

} // namespace store

#undef KELVIRA_PEERS_CHANNEL
