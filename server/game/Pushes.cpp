// Messages the server sends without a request: after a login (the deposit account, the chat
// operator and lock) and on the operator's behalf (a new balance, a chat reply, the chat lock).
#include "game/Game.h"
#include "game/GameContext.h"
#include "store/Db.h"

namespace game {

std::optional<SessionId> Game::onlineSession(std::string_view player)
{
    const std::optional<store::Account> account = store::findAccount(db_, store::normaliseName(player));
    if (!account)
        return std::nullopt;
    const auto online = online_.find(account->id);
    if (online == online_.end())
        return std::nullopt;
    return online->second;
}

void Game::servicesAfterLogin(Context& c, const store::Account& account)
{
    (void)account;
    if (!settings_.depositAccount.empty())
        send(c.id, msg::Compose("rdp",
                                {fieldText(settings_.depositBank, 30), fieldText(settings_.depositHolder, 50),
                                 fieldText(settings_.depositAccount, 30)}));
}

bool Game::pushBalance(std::string_view player, std::string_view text)
{
    bool sent = false;
    transact([&] {
        const std::optional<SessionId> session = onlineSession(player);
        if (!session)
            return;
        const int64_t balance = store::findAccount(db_, store::normaliseName(player))->balance;
        send(*session, msg::Compose("r", {fieldText(text, 200), std::to_string(balance), ""}));
        sent = true;
    });
    return sent;
}

} // namespace game
