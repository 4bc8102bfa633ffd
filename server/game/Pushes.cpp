// Messages the server sends without a request: after a login (the deposit account, the chat
// operator and lock, the operator's replies the player has not seen) and on the operator's behalf (a new
// balance, the bonus credit, a chat reply, the chat lock).
#include "game/Game.h"
#include "game/GameContext.h"
#include "proto/Messages.h"
#include "store/Bank.h"
#include "store/Chat.h"
#include "store/Db.h"

namespace game {

namespace {

// An operator's name as the chat shows it: no ">", which ends the name in a chat line.
std::string operatorName(std::string_view name)
{
    std::string out = fieldText(name, 20);
    for (char& ch : out)
        if (ch == '>')
            ch = ' ';
    return out;
}

// An operator's reply as a chat line. Field 2 empty: the line may open the player's chat window.
std::string chatLine(std::string_view from, std::string_view text)
{
    return msg::compose(msg::ChatLine{.line = operatorName(from) + ">" + fieldText(text, 150), .show = ""});
}

} // namespace

std::optional<store::Account> Game::accountNamed(std::string_view player)
{
    return store::findAccount(db_, store::normaliseName(player));
}

void Game::servicesAfterLogin(Context& c, const store::Account& account)
{
    send(c.id, msg::compose(msg::OperatorName{.name = operatorName(settings_.chatOperator)}));
    if (store::chatLocked(db_, account.id))
        send(c.id, msg::compose(msg::ChatLock{.allowed = 0}));
    sendWaitingReplies(c.id, account.id);
    if (!settings_.depositAccount.empty())
        send(c.id, msg::compose(msg::DepositAccount{.bank = fieldText(settings_.depositBank, 30),
                                                    .holder = fieldText(settings_.depositHolder, 50),
                                                    .account = fieldText(settings_.depositAccount, 30)}));
}

bool Game::pushBalance(std::string_view player, std::string_view text)
{
    bool sent = false;
    commit_.transact([&] {
        if (const std::optional<store::Account> account = accountNamed(player))
            sent = pushTo(account->id,
                          msg::compose(msg::BalanceNotice{
                              .text = fieldText(text, 200), .balance = account->balance, .title = ""}));
    });
    return sent;
}

bool Game::pushBonus(std::string_view player)
{
    bool sent = false;
    commit_.transact([&] {
        if (const std::optional<store::Account> account = accountNamed(player))
            sent = pushTo(account->id,
                          msg::compose(msg::BonusCredit{.amount = store::bonusOf(db_, account->id)}));
    });
    return sent;
}

bool Game::sendWaitingReplies(SessionId session, int64_t accountId)
{
    const std::vector<store::ChatLine> waiting = store::waitingReplies(db_, accountId);
    for (const store::ChatLine& line : waiting)
        send(session, chatLine(line.operatorName, line.text));
    if (waiting.empty())
        return false;
    store::markRepliesShown(db_, accountId, waiting.back().id);
    return true;
}

bool Game::pushChat(std::string_view player, std::string_view from, std::string_view text)
{
    bool sent = false;
    commit_.transact([&] {
        // The stored replies not yet shown (the one just stored among them) go out in order and
        // are marked; a line that was never stored goes out as it is.
        if (const std::optional<store::Account> account = accountNamed(player))
            sent = pushTo(account->id, chatLine(from, text), PushKind::Chat);
    });
    return sent;
}

bool Game::pushChatLock(std::string_view player, bool locked)
{
    bool sent = false;
    commit_.transact([&] {
        if (const std::optional<store::Account> account = accountNamed(player))
            sent = pushTo(account->id, msg::compose(msg::ChatLock{.allowed = !locked}));
    });
    return sent;
}

} // namespace game
