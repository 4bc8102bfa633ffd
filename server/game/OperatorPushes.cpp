// The operator's notices to players: the forced exit of one player, the running text, the
// notices "u" and "m" and the update notice.
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/Messages.h"
#include "proto/Messages.h"
#include "store/Db.h"
#include "store/Tables.h"

namespace game {

// Returns false both when no account has the name and when pushTo reports nothing sent. Lookup and
// push share one transaction, since messages to other processes are published inside it and leave
// only with its commit.
bool Game::kick(std::string_view player, std::string_view text)
{
    bool sent = false;
    commit_.transact([&] {
        if (const std::optional<store::Account> account = accountNamed(player))
            sent =
                pushTo(account->id, msg::compose(msg::UserNotice{.text = fieldText(text, 200), .mode = "2"}),
                       PushKind::Kick);
    });
    return sent;
}

// The count is whatever sendToAll reports; tableNo is handed to it unchanged.
int Game::announce(std::string_view text, int64_t tableNo)
{
    int count = 0;
    commit_.transact(
        [&] { count = sendToAll(msg::compose(msg::Announcement{.text = fieldText(text, 200)}), tableNo); });
    return count;
}

// Sends the same message type as kick, but with an empty mode instead of "2".
int Game::noticeAll(std::string_view text)
{
    int count = 0;
    commit_.transact(
        [&] { count = sendToAll(msg::compose(msg::UserNotice{.text = fieldText(text, 200), .mode = ""})); });
    return count;
}

int Game::message(std::string_view text, std::string_view player)
{
    int count = 0;
    commit_.transact([&] {
        const std::string m = msg::compose(msg::Notice{.ends = 0, .text = fieldText(text, 200)});
        // An empty name means everyone. A name without an account yields 0 and never falls through
        // to the broadcast.
        if (!player.empty()) {
            const std::optional<store::Account> account = accountNamed(player);
            count = account && pushTo(account->id, m) ? 1 : 0;
            // Leaves only the lambda; the transaction still completes and count is returned below.
            return;
        }
        count = sendToAll(m);
    });
    return count;
}

// Only replaces the settings in memory; nothing is pushed to connected players.
void Game::setUpdateNotice(int minVersion, std::string url, int64_t size, std::string page)
{
    settings_.minVersion = minVersion;
    settings_.updateUrl = std::move(url);
    settings_.updateSize = size;
    settings_.updatePage = std::move(page);
}

void Game::setServiceTexts(std::string announcement, std::string chatOperator)
{
    // The announcement passes through fieldText here, once, while the operator's name is stored as
    // given and goes through operatorName when it is sent after a login.
    settings_.announcement = fieldText(announcement, 1000);
    settings_.chatOperator = std::move(chatOperator);
}

} // namespace game
