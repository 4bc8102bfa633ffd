#pragma once
// The messages between the server processes of one PostgreSQL database: a notification on one
// channel, sent inside the writer's transaction so that it leaves with the commit (and not at
// all on a rollback). Each process listens on the channel (app/PgPeers).
//
// The channel is the schema's, as the writers' lock is ("kelvira_peers_" and the MD5 of the
// schema's name): PostgreSQL's notifications reach every session of the database, and servers
// on other schemas of the same database are other deployments, which must hear nothing.

#include <string>
#include <string_view>

namespace store {

class Db;

// The channel of the schema db works in.
std::string peersChannel(Db& db);

// Sends message on the schema's channel; on SQLite (one process) nothing.
void notifyPeers(Db& db, std::string_view message);

} // namespace store
