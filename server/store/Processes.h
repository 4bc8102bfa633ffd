#pragma once
// Server processes sharing one database: each one's last sign of life, and which process holds
// each online player's connection.

#include <cstdint>
#include <optional>
#include <vector>

namespace store {

class Db;

// Schema step: the process table and the online marker on accounts.
void addProcesses(Db& db);

void registerProcess(Db& db, int64_t process, int64_t now);
// False when the process had been forgotten (taken for dead); it is registered again.
bool touchProcess(Db& db, int64_t process, int64_t now);
void removeProcess(Db& db, int64_t process);

// The player's connection is held by process/session from now on.
void setOnline(Db& db, int64_t accountId, int64_t process, uint64_t session);
// Clears the marker when it still names process/session; false when another connection (a
// later login, maybe on another process) has taken the player over.
bool clearOnline(Db& db, int64_t accountId, int64_t process, uint64_t session);
// Every marker: nobody is connected (one process starting on its own database).
void clearAllOnline(Db& db);
// The process holding the player's connection, if any.
std::optional<int64_t> onlineProcess(Db& db, int64_t accountId);
// Players connected to processes other than this one, seen since liveSince; with tableNo, only
// those seated at that table.
int64_t onlineElsewhere(Db& db, int64_t process, int64_t liveSince, int64_t tableNo = 0);

struct OrphanSeat
{
    int64_t tableNo = 0;
    int64_t accountId = 0;
};
// Seats still marked connected whose player no live process holds (its process died, or never
// marked it): they are to hang as after a lost connection.
std::vector<OrphanSeat> orphanSeats(Db& db, int64_t liveSince);
// Forgets processes not seen since liveSince and the markers that name them.
void forgetDeadProcesses(Db& db, int64_t liveSince);

} // namespace store
