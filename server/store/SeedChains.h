#pragma once
// The tables' seed chains: for each chain its secret top seed, its published anchor, its length
// and the place of the next seed to use. game/SeedChains.h works the seeds out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace store {

class Db;

struct SeedChain
{
    int64_t id = 0;
    int64_t tableNo = 0;
    std::string topSeed; // hex; secret until every seed below it is used
    std::string anchor;  // hex; published
    int length = 0;
    int nextIndex = 1; // 1-based; past length once used up
    int64_t madeAt = 0;
};

int64_t insertChain(Db& db, const SeedChain& chain);
// The table's oldest chain with a seed left, and the number of such chains.
std::optional<SeedChain> currentChain(Db& db, int64_t tableNo);
// Its read sent ahead of its need (Stmt::ahead).
void currentChainAhead(Db& db, int64_t tableNo);
int unusedChains(Db& db, int64_t tableNo);
void setNextIndex(Db& db, int64_t chainId, int nextIndex);
std::optional<SeedChain> chainById(Db& db, int64_t chainId);
// Every chain of a table, newest first, at most limit.
std::vector<SeedChain> chainsOf(Db& db, int64_t tableNo, int limit);
// Every chain with a seed left (each table's current one and the next), by table.
std::vector<SeedChain> openChains(Db& db);
// Tables with no chain that has a seed left.
std::vector<int64_t> tablesWithoutChain(Db& db);

} // namespace store
