/*
 * Stores chat lines in chat_lines, where the delivered flag drives the replies: addChatLine leaves
 * it 0 on an operator's line, waitingReplies reads those lines, and markRepliesShown sets it once
 * they were shown.
 */
#include "store/Chat.h"

#include "store/Db.h"

namespace store {

// A player's own line is stored as delivered at once, since nobody has to show it to them.
void addChatLine(Db& db, int64_t accountId, bool fromPlayer, std::string_view operatorName,
                 std::string_view text, int64_t now)
{
    db.query("INSERT INTO chat_lines(at, account_id, from_player, operator, text, delivered) VALUES (?, ?, "
             "?, ?, ?, ?)")
        .bind(1, now)
        .bind(2, accountId)
        .bind(3, fromPlayer ? 1 : 0)
        .bind(4, operatorName)
        .bind(5, text)
        .bind(6, fromPlayer ? 1 : 0)
        .run();
}

std::vector<ChatLine> waitingReplies(Db& db, int64_t accountId)
{
    Stmt s = db.query("SELECT c.at, c.id, a.name, c.operator, c.text FROM chat_lines c JOIN accounts a ON "
                      "a.id = c.account_id WHERE c.account_id = ? AND c.from_player = 0 AND c.delivered = 0 "
                      "ORDER BY c.id");
    s.bind(1, accountId);
    std::vector<ChatLine> out;
    while (s.step())
        out.push_back({s.integer(0), s.integer(1), s.text(2), false, s.text(3), s.text(4)});
    return out;
}

// The bound keeps a reply that arrives between reading and marking: if 5 and 8 were read and 9
// came meanwhile, marking up to 8 leaves 9 waiting.
void markRepliesShown(Db& db, int64_t accountId, int64_t upToId)
{
    db.query("UPDATE chat_lines SET delivered = 1 WHERE account_id = ? AND from_player = 0 AND id <= ?")
        .bind(1, accountId)
        .bind(2, upToId)
        .run();
}

int64_t playerLinesSince(Db& db, int64_t accountId, int64_t since)
{
    Stmt s = db.query("SELECT COUNT(*) FROM chat_lines WHERE account_id = ? AND from_player = 1 AND at >= ?");
    s.bind(1, accountId).bind(2, since);
    return s.step() ? s.integer(0) : 0;
}

std::vector<ChatLine> latestChat(Db& db, int64_t accountId, int limit)
{
    // Descending order makes LIMIT keep the newest lines, and inserting each at the front turns
    // them oldest first again. With accountId 0 the first condition holds for every row. The id
    // isn't read and stays 0, so these lines can't supply markRepliesShown's bound.
    Stmt s = db.query(
        "SELECT c.at, a.name, c.from_player, c.operator, c.text FROM chat_lines c JOIN accounts a ON "
        "a.id = c.account_id WHERE ? = 0 OR c.account_id = ? ORDER BY c.id DESC LIMIT ?");
    s.bind(1, accountId).bind(2, accountId).bind(3, limit);
    std::vector<ChatLine> out;
    while (s.step())
        out.insert(out.begin(), {s.integer(0), 0, s.text(1), s.integer(2) != 0, s.text(3), s.text(4)});
    return out;
}

// An account that doesn't exist reads as not locked.
bool chatLocked(Db& db, int64_t accountId)
{
    Stmt s = db.query("SELECT chat_locked FROM accounts WHERE id = ?");
    s.bind(1, accountId);
    return s.step() && s.integer(0) != 0;
}

void setChatLocked(Db& db, int64_t accountId, bool locked)
{
    db.query("UPDATE accounts SET chat_locked = ? WHERE id = ?")
        .bind(1, locked ? 1 : 0)
        .bind(2, accountId)
        .run();
}

} // namespace store
