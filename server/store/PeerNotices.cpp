#include "store/PeerNotices.h"

#include "store/Db.h"

namespace store {

void notifyPeers(Db& db, std::string_view message)
{
    if (db.dialect() != Dialect::Postgres)
        return;
    Stmt s = db.query("SELECT pg_notify(?, ?)");
    s.bind(1, PeersChannel).bind(2, message);
    s.run();
}

} // namespace store
