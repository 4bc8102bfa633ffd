#pragma once
// Figures read from the database when the metrics are scraped: one short query each.

#include <cstdint>

namespace store {

class Db;

struct Pending
{
    int64_t count = 0;
    int64_t coins = 0;
};

// Players whose online marker is set, in every process on the database.
int64_t onlineMarkers(Db& db);
Pending withdrawalsAwaiting(Db& db);
Pending depositsAwaiting(Db& db); // deposit confirmations awaiting the operator
// Whether the database answers a trivial query.
bool answers(Db& db);

} // namespace store
