#pragma once
// Chat lines between players and the operator, and the per-player lock on sending.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class Db;

struct ChatLine
{
    int64_t at = 0;
    int64_t id = 0;
    std::string player;
    bool fromPlayer = true; // else the operator's reply
    std::string operatorName;
    std::string text;
};

// An operator's reply is stored as not yet shown to the player.
void addChatLine(Db& db, int64_t accountId, bool fromPlayer, std::string_view operatorName,
                 std::string_view text, int64_t now);
// The operator's replies the player has not been shown, oldest first.
std::vector<ChatLine> waitingReplies(Db& db, int64_t accountId);
// Marks the player's replies up to and including line id as shown.
void markRepliesShown(Db& db, int64_t accountId, int64_t upToId);
// The player's own lines since a time.
int64_t playerLinesSince(Db& db, int64_t accountId, int64_t since);
// The latest lines, oldest first: of one player, or of everyone with accountId 0.
std::vector<ChatLine> latestChat(Db& db, int64_t accountId, int limit);

bool chatLocked(Db& db, int64_t accountId);
void setChatLocked(Db& db, int64_t accountId, bool locked);

} // namespace store
