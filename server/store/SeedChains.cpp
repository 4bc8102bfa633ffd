/*
 * Stores each table's seed chains as database rows and finds the one to draw from. A chain is open
 * while next_index <= length. No flag marks its end: once setNextIndex moves the index past the
 * length, the row stops matching the queries for open chains but stays readable through chainById
 * and chainsOf. Full rows all come back through one column list and one row reader.
 */
#include "store/SeedChains.h"

#include "store/Db.h"

namespace store {

namespace {

// chainFrom reads by position, so a change of order here must be made there too.
constexpr const char* Columns = "id, table_no, top_seed, anchor, length, next_index, made_at";

SeedChain chainFrom(const Stmt& s)
{
    SeedChain c;
    c.id = s.integer(0);
    c.tableNo = s.integer(1);
    c.topSeed = s.text(2);
    c.anchor = s.text(3);
    c.length = static_cast<int>(s.integer(4));
    c.nextIndex = static_cast<int>(s.integer(5));
    c.madeAt = s.integer(6);
    return c;
}

} // namespace

int64_t insertChain(Db& db, const SeedChain& c)
{
    Stmt s = db.query("INSERT INTO seed_chains(table_no, top_seed, anchor, length, next_index, made_at) "
                      "VALUES (?, ?, ?, ?, ?, ?) RETURNING id");
    s.bind(1, c.tableNo).bind(2, c.topSeed).bind(3, c.anchor).bind(4, c.length).bind(5, c.nextIndex);
    s.bind(6, c.madeAt);
    return s.insertedId();
}

namespace {
// currentChain and currentChainAhead share this text, so the read sent ahead cannot drift from the
// one that follows. With length 3, next_index 3 still matches and 4 does not.
const std::string& currentSql()
{
    static const std::string sql =
        std::string("SELECT ") + Columns +
        " FROM seed_chains WHERE table_no = ? AND next_index <= length ORDER BY id LIMIT 1";
    return sql;
}
} // namespace

std::optional<SeedChain> currentChain(Db& db, int64_t tableNo)
{
    Stmt s = db.query(currentSql().c_str());
    s.bind(1, tableNo);
    if (!s.step())
        return std::nullopt;
    return chainFrom(s);
}

void currentChainAhead(Db& db, int64_t tableNo)
{
    db.query(currentSql().c_str()).bind(1, tableNo).ahead();
}

// The current chain is counted too, so 1 means that no spare is left behind it.
int unusedChains(Db& db, int64_t tableNo)
{
    Stmt s = db.query("SELECT COUNT(*) FROM seed_chains WHERE table_no = ? AND next_index <= length");
    s.bind(1, tableNo);
    return s.step() ? static_cast<int>(s.integer(0)) : 0;
}

// The index is stored as given, without a check against length. For a chain of length 1000,
// writing 1001 is what closes it.
void setNextIndex(Db& db, int64_t chainId, int nextIndex)
{
    Stmt s = db.query("UPDATE seed_chains SET next_index = ? WHERE id = ?");
    s.bind(1, nextIndex).bind(2, chainId).runLater();
}

std::optional<SeedChain> chainById(Db& db, int64_t chainId)
{
    static const std::string sql = std::string("SELECT ") + Columns + " FROM seed_chains WHERE id = ?";
    Stmt s = db.query(sql.c_str());
    s.bind(1, chainId);
    if (!s.step())
        return std::nullopt;
    return chainFrom(s);
}

std::vector<SeedChain> chainsOf(Db& db, int64_t tableNo, int limit)
{
    static const std::string sql =
        std::string("SELECT ") + Columns + " FROM seed_chains WHERE table_no = ? ORDER BY id DESC LIMIT ?";
    Stmt s = db.query(sql.c_str());
    s.bind(1, tableNo).bind(2, limit);
    std::vector<SeedChain> out;
    while (s.step())
        out.push_back(chainFrom(s));
    return out;
}

// Within a table the lowest id comes first, so a table's first row is the chain currentChain would
// return.
std::vector<SeedChain> openChains(Db& db)
{
    static const std::string sql = std::string("SELECT ") + Columns +
                                   " FROM seed_chains WHERE next_index <= length ORDER BY table_no, id";
    Stmt s = db.query(sql.c_str());
    std::vector<SeedChain> out;
    while (s.step())
        out.push_back(chainFrom(s));
    return out;
}

// A table is listed when it has no chains as well as when all of its chains are used up.
std::vector<int64_t> tablesWithoutChain(Db& db)
{
    Stmt s = db.query("SELECT table_no FROM game_tables t WHERE NOT EXISTS (SELECT 1 FROM seed_chains c "
                      "WHERE c.table_no = t.table_no AND c.next_index <= c.length) ORDER BY table_no");
    std::vector<int64_t> out;
    while (s.step())
        out.push_back(s.integer(0));
    return out;
}

} // namespace store
