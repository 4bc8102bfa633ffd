/*
 * Appends operator actions to a table and reads back the latest, ordered by id and not by time.
 */
#include "store/Audit.h"

#include "store/Db.h"

#include <algorithm>
#include <limits>

namespace store {

void audit(Db& db, std::string_view op, std::string_view action, std::string_view target,
           std::string_view detail, int64_t now)
{
    Stmt s = db.query("INSERT INTO audit(at, operator, action, target, detail) VALUES (?, ?, ?, ?, ?)");
    s.bind(1, now).bind(2, op).bind(3, action).bind(4, target).bind(5, detail);
    s.run();
}

std::vector<AuditRow> latestAudit(Db& db, int limit)
{
    // The smallest time lets all rows through, leaving the limit to choose; the reversal then puts
    // the newest first.
    std::vector<AuditRow> rows = auditSince(db, std::numeric_limits<int64_t>::min(), limit);
    std::reverse(rows.begin(), rows.end());
    return rows;
}

std::vector<AuditRow> auditSince(Db& db, int64_t since, int limit)
{
    // Descending order makes the limit keep the newest rows: of ids 1 to 5 with limit 3 it reads
    // 5, 4, 3, returned as 3, 4, 5.
    Stmt s = db.query("SELECT at, operator, action, target, detail FROM audit WHERE at >= ? ORDER BY id DESC "
                      "LIMIT ?");
    s.bind(1, since).bind(2, limit);
    std::vector<AuditRow> rows;
    while (s.step())
        rows.push_back({s.integer(0), s.text(1), s.text(2), s.text(3), s.text(4)});
    std::reverse(rows.begin(), rows.end());
    return rows;
}

} // namespace store
