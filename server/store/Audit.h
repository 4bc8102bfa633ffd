#pragma once
// The audit trail of the operators' changes: one row per change, from the console or the
// command line, written in the change's own transaction.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class Db;

struct AuditRow
{
    int64_t at = 0;
    std::string op, action, target, detail;
};

// op: the console operator's name, or "(command line)".
void audit(Db& db, std::string_view op, std::string_view action, std::string_view target,
           std::string_view detail, int64_t now);

// The latest rows, newest first.
std::vector<AuditRow> latestAudit(Db& db, int limit);
// The latest limit rows written at or after since, oldest first.
std::vector<AuditRow> auditSince(Db& db, int64_t since, int limit);

} // namespace store
