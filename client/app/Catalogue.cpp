// The message catalogue of both directions, with the handler of every server
// message. Subsystems add their handler here as they are built; a null handler
// ignores the word. The client-to-server rows come from the message definitions.

#include "app/Catalogue.h"
#include "account/AccountHandlers.h"
#include "app/BankWays.h"
#include "app/ChatWays.h"
#include "app/Notices.h"
#include "lobby/LobbyHandlers.h"
#include "proto/Messages.h"
#include "table/Announcement.h"
#include "table/CreditMessages.h"
#include "table/GambleMessages.h"
#include "table/LoginResult.h"
#include "table/Resume.h"
#include "table/RoundMessages.h"
#include "update/UpdateTrigger.h"

#include <array>

namespace MessageHandler {

namespace {

using enum Direction;
using enum Route;

// The handlers whose name also has a form that takes the whole text.
using TableListHandler = void (*)(ClientContext&, const msg::TableList&);
using SpecialHandsHandler = void (*)(ClientContext&, const msg::SpecialHands&);

constexpr CatalogueEntry ServerRows[] = {
    {ToClient, "a", PrefixWhole, -1, "table list of a room", on<static_cast<TableListHandler>(&OnTableList)>},
    {ToClient, "b", PrefixWhole, -1, "answer to a table-join request", on<&OnJoinAnswer>},
    {ToClient, "c", PrefixWhole, -1, "special hands of one table",
     on<static_cast<SpecialHandsHandler>(&OnSpecialHands)>},
    {ToClient, "d", PrefixWhole, -1, "cards of a round step", on<&OnStepCards>},
    {ToClient, "his", PrefixWhole, -1, "game history", on<&OnHistory>},
    {ToClient, "e", Word, 17, "round result", on<&OnRoundResult>},
    {ToClient, "f", Word, 1, "cards of the gamble row", on<&OnGambleCards>},
    {ToClient, "g", Word, 3, "outcome of a gamble guess", on<&OnGambleResult>},
    {ToClient, "h", Word, 2, "credit put on the table", on<&OnCreditAdded>},
    {ToClient, "i", Word, 11, "login answer", on<&OnLoginResult>},
    {ToClient, "j", Word, 16, "table state on resuming a table (betting steps)", on<&OnResumeRound>},
    {ToClient, "pg", Word, 24, "table state on resuming a table (result known)", on<&OnResumeResult>},
    {ToClient, "k", Word, 18, "table state on resuming a table (double-up)", on<&OnResumeGamble>},
    {ToClient, "w", Word, 2, "credit taken off the table", on<&OnCreditRemoved>},
    {ToClient, "wg", Word, 0, "the server ends the player's stay after the hang-coin time",
     on<&OnHangTimeout>},
    {ToClient, "l", Word, 1, "answer to a password change", on<&OnPasswordChanged>},
    {ToClient, "rb", Word, 2, "answer to a registration", on<&OnRegisterResult>},
    {ToClient, "rx", Word, 2, "answer to a password reset", on<&OnResetResult>},
    {ToClient, "o", Word, 4, "account number and bank history", on<&OnBankHistory>},
    {ToClient, "p", Word, 3, "answer to a withdrawal",
     on<static_cast<void (*)(AppContext&, const msg::WithdrawalAnswer&)>(&OnBankResult)>},
    {ToClient, "q", Word, 3, "answer to a transfer between players",
     on<static_cast<void (*)(AppContext&, const msg::TransferAnswer&)>(&OnBankResult)>},
    {ToClient, "r", Word, 3, "notice with a new balance", on<&OnBalanceNotice>},
    {ToClient, "rdp", Word, 3, "deposit account data for the deposit confirmation form",
     on<&OnDepositAccount>},
    {ToClient, "kdp", Word, 2, "answer to a deposit confirmation", on<&OnDepositAnswer>},
    {ToClient, "tbc", Word, 3, "answer to a bonus credit transfer", on<&OnBonusTransferResult>},
    {ToClient, "bnc", Word, 1, "bonus credit amount", on<&OnBonusCredit>},
    {ToClient, "ma", Word, 1, "name of the chat operator", on<&OnOperatorName>},
    {ToClient, "s", Word, 2, "chat line from the operator", on<&OnChatMessage>},
    {ToClient, "lc", Word, 1, "chat sending allowed (1) or not (0)", on<&OnChatLock>},
    {ToClient, "t", Word, 1, "announcement of a big hand at another table", on<&OnAnnouncement>},
    {ToClient, "au", Word, 3, "update available", on<&OnUpdate>},
    {ToClient, "m", Word, 2, "notice, optionally ending the program", on<&OnNotice>},
    {ToClient, "u", Word, 2, "notice, optionally forcing an exit", on<&OnUserNotice>},
    {ToClient, "y", Word, 0, "heartbeat answer, ignored", nullptr},
    {ToClient, "gui", Word, 0, "ignored", nullptr},
};

// The client-to-server rows are the protocol's definitions (proto/Messages.h) of that direction.
constexpr size_t ClientRowCount = []<class... M>(std::tuple<M...>*) {
    return ((M::about.direction == msg::Direction::ToServer ? size_t{1} : size_t{0}) + ...);
}(static_cast<msg::All*>(nullptr));

constexpr auto Entries = [] {
    std::array<CatalogueEntry, std::size(ServerRows) + ClientRowCount> out{};
    size_t n = 0;
    for (const CatalogueEntry& e : ServerRows)
        out[n++] = e;
    [&]<class... M>(std::tuple<M...>*) {
        ((M::about.direction == msg::Direction::ToServer
              ? void(out[n++] = {ToServer, M::about.word, Word, msg::fieldCount<M>(), M::about.meaning,
                                 nullptr})
              : void()),
         ...);
    }(static_cast<msg::All*>(nullptr));
    return out;
}();

// Every server-to-client row has the definition of its word, with no more fields than defined,
// and every server-to-client definition has its row.
consteval bool rowsMatchDefinitions()
{
    for (const CatalogueEntry& e : ServerRows) {
        const int defined = msg::fieldCountOf(msg::Direction::ToClient, e.word);
        if (defined < 0 || e.direction != ToClient || (e.route == Word && e.fields > defined))
            return false;
    }
    return []<class... M>(std::tuple<M...>*) {
        auto listed = []<class D>(D*) {
            if (D::about.direction != msg::Direction::ToClient)
                return true;
            for (const CatalogueEntry& e : ServerRows)
                if (std::string_view(e.word) == D::about.word)
                    return true;
            return false;
        };
        return (listed(static_cast<M*>(nullptr)) && ...);
    }(static_cast<msg::All*>(nullptr));
}
static_assert(rowsMatchDefinitions(),
              "a catalogue row differs from the message definitions in proto/Messages.h");

} // namespace

std::span<const CatalogueEntry> catalogue()
{
    return {Entries.data(), Entries.size()};
}

} // namespace MessageHandler
