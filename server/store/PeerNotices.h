#pragma once
// The messages between the server processes of one PostgreSQL database: a notification on one
// channel, sent inside the writer's transaction so that it leaves with the commit (and not at
// all on a rollback). Each process listens on the channel (app/PgPeers).

#include <string_view>

namespace store {

class Db;

// The channel every process of one database listens on.
inline constexpr const char* PeersChannel = "kelvira_peers";

// Sends message on the channel; on SQLite (one process) nothing.
void notifyPeers(Db& db, std::string_view message);

} // namespace store
