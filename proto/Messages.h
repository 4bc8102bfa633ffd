#pragma once
// Every message of the protocol, defined once for the client and the server: its word, its
// direction and its fields in order, each with its kind and limits (proto/MessageDefinition.h says how
// a definition is read and composed). A handler reads its message with msg::read<Definition>
// and an answer is composed with msg::compose; the wire test (tests/proto/WireTest.cpp) reads
// the recorded texts of every message through these definitions.
//
// Limits are what the sender keeps to; the reader checks what it relies on.

#include "proto/Cards.h"
#include "proto/Frame.h"
#include "proto/JackpotDigits.h"
#include "proto/MessageDefinition.h"
#include "proto/Rooms.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace msg {

// The longest text a message carries: one frame's payload.
inline constexpr int64_t Payload = frame::MaxPayload;
// The most coins a balance, a credit or an amount holds.
inline constexpr int64_t MaxCoins = 2147483647;
// The rows of the pay table (hand and jackpot rows are numbered from 1; 0 is none).
inline constexpr int64_t PayRows = 10;

// Server to client

// "a:" and the room's list, one line per table ("no.status.occupant.figures.marks\r"), or a
// short notice.
struct TableList
{
    static constexpr About about{"a", Direction::ToClient, "table list of a room"};
    std::string list;
    static constexpr std::tuple fields{msg::rest(&TableList::list, "list", Payload)};
};

// "b:1" seated; "b:0\r" and the room's list (a whole "a:" text) or a notice: refused.
struct JoinAnswer
{
    static constexpr About about{"b", Direction::ToClient, "answer to a table-join request"};
    std::string answer;
    static constexpr std::tuple fields{msg::rest(&JoinAnswer::answer, "answer", Payload)};
};

// "c:" and the table's special hands, records "time#kind#player#bet#score#cards" between ";".
struct SpecialHands
{
    static constexpr About about{"c", Direction::ToClient, "special hands of one table"};
    std::string hands;
    static constexpr std::tuple fields{msg::rest(&SpecialHands::hands, "hands", Payload)};
};

// "d:" the figures in base-79 digits, the step's cards, then one character whose code is the step.
struct StepCards
{
    static constexpr About about{"d", Direction::ToClient, "cards of a round step"};
    std::string cards;
    static constexpr std::tuple fields{msg::rest(&StepCards::cards, "cards", Payload)};
};

// "his:" and the rounds, rows of ";"-separated cells between "*".
struct History
{
    static constexpr About about{"his", Direction::ToClient, "game history"};
    std::string rounds;
    static constexpr std::tuple fields{msg::rest(&History::rounds, "rounds", Payload)};
};

// The round's result; cards: the ones the client has not seen at that step.
struct RoundResult
{
    static constexpr About about{"e", Direction::ToClient, "round result"};
    Number handRow;
    std::string spare;
    std::string unused3;
    Number royalFigure;
    Number fiveKindFigure;
    Number straightFlushFigure;
    Number fourKindFigure;
    Number credit;
    Number balance;
    Number fullHouseBonus;
    Number prize;
    Number murni;
    Number hitRow;
    std::string cards;
    Number step;
    std::string unused16;
    std::string unused17;
    static constexpr std::tuple fields{
        msg::number(&RoundResult::handRow, "handRow", 0, PayRows),
        msg::text(&RoundResult::spare, "spare", Payload),
        msg::text(&RoundResult::unused3, "unused3", 0),
        msg::number(&RoundResult::royalFigure, "royalFigure", 0, jackpot::Cap[0]),
        msg::number(&RoundResult::fiveKindFigure, "fiveKindFigure", 0, jackpot::Cap[1]),
        msg::number(&RoundResult::straightFlushFigure, "straightFlushFigure", 0, jackpot::Cap[2]),
        msg::number(&RoundResult::fourKindFigure, "fourKindFigure", 0, jackpot::Cap[3]),
        msg::number(&RoundResult::credit, "credit", 0, MaxCoins),
        msg::number(&RoundResult::balance, "balance", 0, MaxCoins),
        msg::number(&RoundResult::fullHouseBonus, "fullHouseBonus", 0, 1),
        msg::number(&RoundResult::prize, "prize", 0, MaxCoins),
        msg::number(&RoundResult::murni, "murni", 0, 1),
        msg::number(&RoundResult::hitRow, "hitRow", 0, PayRows),
        msg::text(&RoundResult::cards, "cards", Payload),
        msg::number(&RoundResult::step, "step", 1, 4),
        msg::text(&RoundResult::unused16, "unused16", 0),
        msg::text(&RoundResult::unused17, "unused17", 0)};
};

struct GambleCards
{
    static constexpr About about{"f", Direction::ToClient, "cards of the gamble row"};
    std::string row;
    static constexpr std::tuple fields{msg::text(&GambleCards::row, "row", Payload)};
};

struct GambleResult
{
    static constexpr About about{"g", Direction::ToClient, "outcome of a gamble guess"};
    std::string outcome;
    Number card;
    Number credit;
    static constexpr std::tuple fields{msg::text(&GambleResult::outcome, "outcome", 1),
                                       msg::number(&GambleResult::card, "card", 0, card::DeckSize),
                                       msg::number(&GambleResult::credit, "credit", 0, MaxCoins)};
};

struct CreditAdded
{
    static constexpr About about{"h", Direction::ToClient, "credit put on the table"};
    Number credit;
    Number balance;
    static constexpr std::tuple fields{msg::number(&CreditAdded::credit, "credit", 0, MaxCoins),
                                       msg::number(&CreditAdded::balance, "balance", 0, MaxCoins)};
};

// outcome "0" refused, "1" or "3" stopped (notice: why), "2" in (notice: the announcement),
// "4" back at a table (its number, room and figures follow). The first four always go out.
struct LoginAnswer
{
    static constexpr About about{"i", Direction::ToClient, "login answer", 4};
    Number outcome;
    Number credit;
    Number balance;
    std::string notice;
    Number tableNo;
    Number room;
    Number royalFigure;
    Number fiveKindFigure;
    Number straightFlushFigure;
    Number fourKindFigure;
    std::string unused11;
    static constexpr std::tuple fields{
        msg::number(&LoginAnswer::outcome, "outcome", 0, 4),
        msg::number(&LoginAnswer::credit, "credit", 0, MaxCoins),
        msg::number(&LoginAnswer::balance, "balance", 0, MaxCoins),
        msg::text(&LoginAnswer::notice, "notice", Payload),
        msg::number(&LoginAnswer::tableNo, "tableNo", 0, rooms::LastTable),
        msg::number(&LoginAnswer::room, "room", 0, MaxCoins),
        msg::number(&LoginAnswer::royalFigure, "royalFigure", 0, jackpot::Cap[0]),
        msg::number(&LoginAnswer::fiveKindFigure, "fiveKindFigure", 0, jackpot::Cap[1]),
        msg::number(&LoginAnswer::straightFlushFigure, "straightFlushFigure", 0, jackpot::Cap[2]),
        msg::number(&LoginAnswer::fourKindFigure, "fourKindFigure", 0, jackpot::Cap[3]),
        msg::text(&LoginAnswer::unused11, "unused11", 0)};
};

// The three resume messages begin with the table's fields; amounts in coins.
struct ResumeRound
{
    static constexpr About about{"j", Direction::ToClient, "table state on resuming a table (betting steps)"};
    Number tableNo;
    std::string cards;
    Number bet1;
    Number bet2;
    Number bet3;
    Number bet4;
    Number fullHouseRank;
    Number credit;
    Number balance;
    Number royalFigure;
    Number fiveKindFigure;
    Number straightFlushFigure;
    Number fourKindFigure;
    Number room;
    std::string announcement;
    std::string unused16;
    static constexpr std::tuple fields{
        msg::number(&ResumeRound::tableNo, "tableNo", 0, rooms::LastTable),
        msg::text(&ResumeRound::cards, "cards", Payload),
        msg::number(&ResumeRound::bet1, "bet1", 0, MaxCoins),
        msg::number(&ResumeRound::bet2, "bet2", 0, MaxCoins),
        msg::number(&ResumeRound::bet3, "bet3", 0, MaxCoins),
        msg::number(&ResumeRound::bet4, "bet4", 0, MaxCoins),
        msg::number(&ResumeRound::fullHouseRank, "fullHouseRank", 0, 13),
        msg::number(&ResumeRound::credit, "credit", 0, MaxCoins),
        msg::number(&ResumeRound::balance, "balance", 0, MaxCoins),
        msg::number(&ResumeRound::royalFigure, "royalFigure", 0, jackpot::Cap[0]),
        msg::number(&ResumeRound::fiveKindFigure, "fiveKindFigure", 0, jackpot::Cap[1]),
        msg::number(&ResumeRound::straightFlushFigure, "straightFlushFigure", 0, jackpot::Cap[2]),
        msg::number(&ResumeRound::fourKindFigure, "fourKindFigure", 0, jackpot::Cap[3]),
        msg::number(&ResumeRound::room, "room", 0, MaxCoins),
        msg::text(&ResumeRound::announcement, "announcement", Payload),
        msg::text(&ResumeRound::unused16, "unused16", 0)};
};

struct ResumeResult
{
    static constexpr About about{"pg", Direction::ToClient, "table state on resuming a table (result known)"};
    Number tableNo;
    std::string cards;
    Number bet1;
    Number bet2;
    Number bet3;
    Number bet4;
    Number fullHouseRank;
    Number credit;
    Number balance;
    Number royalFigure;
    Number fiveKindFigure;
    Number straightFlushFigure;
    Number fourKindFigure;
    Number room;
    Number handRow;
    std::string spare;
    std::string unused17;
    Number fullHouseBonus;
    Number prize;
    Number murni;
    Number hitRow;
    Number creditLeft;
    std::string announcement;
    std::string unused24;
    static constexpr std::tuple fields{
        msg::number(&ResumeResult::tableNo, "tableNo", 0, rooms::LastTable),
        msg::text(&ResumeResult::cards, "cards", Payload),
        msg::number(&ResumeResult::bet1, "bet1", 0, MaxCoins),
        msg::number(&ResumeResult::bet2, "bet2", 0, MaxCoins),
        msg::number(&ResumeResult::bet3, "bet3", 0, MaxCoins),
        msg::number(&ResumeResult::bet4, "bet4", 0, MaxCoins),
        msg::number(&ResumeResult::fullHouseRank, "fullHouseRank", 0, 13),
        msg::number(&ResumeResult::credit, "credit", 0, MaxCoins),
        msg::number(&ResumeResult::balance, "balance", 0, MaxCoins),
        msg::number(&ResumeResult::royalFigure, "royalFigure", 0, jackpot::Cap[0]),
        msg::number(&ResumeResult::fiveKindFigure, "fiveKindFigure", 0, jackpot::Cap[1]),
        msg::number(&ResumeResult::straightFlushFigure, "straightFlushFigure", 0, jackpot::Cap[2]),
        msg::number(&ResumeResult::fourKindFigure, "fourKindFigure", 0, jackpot::Cap[3]),
        msg::number(&ResumeResult::room, "room", 0, MaxCoins),
        msg::number(&ResumeResult::handRow, "handRow", 0, PayRows),
        msg::text(&ResumeResult::spare, "spare", Payload),
        msg::text(&ResumeResult::unused17, "unused17", 0),
        msg::number(&ResumeResult::fullHouseBonus, "fullHouseBonus", 0, 1),
        msg::number(&ResumeResult::prize, "prize", 0, MaxCoins),
        msg::number(&ResumeResult::murni, "murni", 0, 1),
        msg::number(&ResumeResult::hitRow, "hitRow", 0, PayRows),
        msg::number(&ResumeResult::creditLeft, "creditLeft", 0, MaxCoins),
        msg::text(&ResumeResult::announcement, "announcement", Payload),
        msg::text(&ResumeResult::unused24, "unused24", 0)};
};

// row: the double-up row's cards.
struct ResumeGamble
{
    static constexpr About about{"k", Direction::ToClient, "table state on resuming a table (double-up)"};
    Number tableNo;
    std::string row;
    Number bet1;
    Number bet2;
    Number bet3;
    Number bet4;
    Number fullHouseRank;
    Number credit;
    Number balance;
    Number royalFigure;
    Number fiveKindFigure;
    Number straightFlushFigure;
    Number fourKindFigure;
    Number room;
    Number stake;
    Number handRow;
    std::string announcement;
    std::string unused18;
    static constexpr std::tuple fields{
        msg::number(&ResumeGamble::tableNo, "tableNo", 0, rooms::LastTable),
        msg::text(&ResumeGamble::row, "row", Payload),
        msg::number(&ResumeGamble::bet1, "bet1", 0, MaxCoins),
        msg::number(&ResumeGamble::bet2, "bet2", 0, MaxCoins),
        msg::number(&ResumeGamble::bet3, "bet3", 0, MaxCoins),
        msg::number(&ResumeGamble::bet4, "bet4", 0, MaxCoins),
        msg::number(&ResumeGamble::fullHouseRank, "fullHouseRank", 0, 13),
        msg::number(&ResumeGamble::credit, "credit", 0, MaxCoins),
        msg::number(&ResumeGamble::balance, "balance", 0, MaxCoins),
        msg::number(&ResumeGamble::royalFigure, "royalFigure", 0, jackpot::Cap[0]),
        msg::number(&ResumeGamble::fiveKindFigure, "fiveKindFigure", 0, jackpot::Cap[1]),
        msg::number(&ResumeGamble::straightFlushFigure, "straightFlushFigure", 0, jackpot::Cap[2]),
        msg::number(&ResumeGamble::fourKindFigure, "fourKindFigure", 0, jackpot::Cap[3]),
        msg::number(&ResumeGamble::room, "room", 0, MaxCoins),
        msg::number(&ResumeGamble::stake, "stake", 0, MaxCoins),
        msg::number(&ResumeGamble::handRow, "handRow", 0, PayRows),
        msg::text(&ResumeGamble::announcement, "announcement", Payload),
        msg::text(&ResumeGamble::unused18, "unused18", 0)};
};

struct CreditRemoved
{
    static constexpr About about{"w", Direction::ToClient, "credit taken off the table"};
    Number balance;
    Number credit;
    static constexpr std::tuple fields{msg::number(&CreditRemoved::balance, "balance", 0, MaxCoins),
                                       msg::number(&CreditRemoved::credit, "credit", 0, MaxCoins)};
};

struct HangTimeout
{
    static constexpr About about{"wg", Direction::ToClient,
                                 "the server ends the player's stay after the hang-coin time"};
    static constexpr std::tuple<> fields{};
};

struct PasswordAnswer
{
    static constexpr About about{"l", Direction::ToClient, "answer to a password change"};
    Number outcome;
    static constexpr std::tuple fields{msg::number(&PasswordAnswer::outcome, "outcome", 0, 1)};
};

struct RegisterAnswer
{
    static constexpr About about{"rb", Direction::ToClient, "answer to a registration"};
    Number code;
    std::string text;
    static constexpr std::tuple fields{msg::number(&RegisterAnswer::code, "code", 0, 99),
                                       msg::text(&RegisterAnswer::text, "text", Payload)};
};

struct ResetAnswer
{
    static constexpr About about{"rx", Direction::ToClient, "answer to a password reset"};
    Number code;
    std::string text;
    static constexpr std::tuple fields{msg::number(&ResetAnswer::code, "code", 0, 99),
                                       msg::text(&ResetAnswer::text, "text", Payload)};
};

// history: rows "date|kind|player|amount|#" one after the other.
struct BankHistory
{
    static constexpr About about{"o", Direction::ToClient, "account number and bank history"};
    Number outcome;
    std::string bankAccount;
    Number balance;
    std::string history;
    static constexpr std::tuple fields{msg::number(&BankHistory::outcome, "outcome", 0, 1),
                                       msg::text(&BankHistory::bankAccount, "bankAccount", 20),
                                       msg::number(&BankHistory::balance, "balance", 0, MaxCoins),
                                       msg::text(&BankHistory::history, "history", Payload)};
};

// code "1" done, "2" wrong password, "3" refused, "4" refused with the balance held.
struct WithdrawalAnswer
{
    static constexpr About about{"p", Direction::ToClient, "answer to a withdrawal"};
    Number code;
    Number balance;
    std::string text;
    static constexpr std::tuple fields{msg::number(&WithdrawalAnswer::code, "code", 0, 99),
                                       msg::number(&WithdrawalAnswer::balance, "balance", 0, MaxCoins),
                                       msg::text(&WithdrawalAnswer::text, "text", Payload)};
};

struct TransferAnswer
{
    static constexpr About about{"q", Direction::ToClient, "answer to a transfer between players"};
    Number code;
    Number balance;
    std::string text;
    static constexpr std::tuple fields{msg::number(&TransferAnswer::code, "code", 0, 99),
                                       msg::number(&TransferAnswer::balance, "balance", 0, MaxCoins),
                                       msg::text(&TransferAnswer::text, "text", Payload)};
};

struct BalanceNotice
{
    static constexpr About about{"r", Direction::ToClient, "notice with a new balance"};
    std::string text;
    Number balance;
    std::string title;
    static constexpr std::tuple fields{msg::text(&BalanceNotice::text, "text", 200),
                                       msg::number(&BalanceNotice::balance, "balance", 0, MaxCoins),
                                       msg::text(&BalanceNotice::title, "title", Payload)};
};

struct DepositAccount
{
    static constexpr About about{"rdp", Direction::ToClient,
                                 "deposit account data for the deposit confirmation form"};
    std::string bank;
    std::string holder;
    std::string account;
    static constexpr std::tuple fields{msg::text(&DepositAccount::bank, "bank", 30),
                                       msg::text(&DepositAccount::holder, "holder", 50),
                                       msg::text(&DepositAccount::account, "account", 30)};
};

struct DepositAnswer
{
    static constexpr About about{"kdp", Direction::ToClient, "answer to a deposit confirmation"};
    Number code;
    std::string text;
    static constexpr std::tuple fields{msg::number(&DepositAnswer::code, "code", 0, 2),
                                       msg::text(&DepositAnswer::text, "text", Payload)};
};

struct BonusTransferAnswer
{
    static constexpr About about{"tbc", Direction::ToClient, "answer to a bonus credit transfer"};
    Number outcome;
    std::string text;
    Number balance;
    static constexpr std::tuple fields{msg::number(&BonusTransferAnswer::outcome, "outcome", 0, 1),
                                       msg::text(&BonusTransferAnswer::text, "text", Payload),
                                       msg::number(&BonusTransferAnswer::balance, "balance", 0, MaxCoins)};
};

struct BonusCredit
{
    static constexpr About about{"bnc", Direction::ToClient, "bonus credit amount"};
    Number amount;
    static constexpr std::tuple fields{msg::number(&BonusCredit::amount, "amount", 0, MaxCoins)};
};

struct OperatorName
{
    static constexpr About about{"ma", Direction::ToClient, "name of the chat operator"};
    std::string name;
    static constexpr std::tuple fields{msg::text(&OperatorName::name, "name", Payload)};
};

// show empty: the line may open the player's chat window.
struct ChatLine
{
    static constexpr About about{"s", Direction::ToClient, "chat line from the operator"};
    std::string line;
    std::string show;
    static constexpr std::tuple fields{msg::text(&ChatLine::line, "line", Payload),
                                       msg::text(&ChatLine::show, "show", Payload)};
};

struct ChatLock
{
    static constexpr About about{"lc", Direction::ToClient, "chat sending allowed (1) or not (0)"};
    Number allowed;
    static constexpr std::tuple fields{msg::number(&ChatLock::allowed, "allowed", 0, 1)};
};

struct Announcement
{
    static constexpr About about{"t", Direction::ToClient, "announcement of a big hand at another table"};
    std::string text;
    static constexpr std::tuple fields{msg::text(&Announcement::text, "text", Payload)};
};

struct UpdateOffer
{
    static constexpr About about{"au", Direction::ToClient, "update available"};
    std::string url;
    Number size;
    std::string page;
    static constexpr std::tuple fields{msg::text(&UpdateOffer::url, "url", 1000),
                                       msg::number(&UpdateOffer::size, "size", 0, MaxCoins),
                                       msg::text(&UpdateOffer::page, "page", 1000)};
};

// ends "1": the client ends after the box; "0" only shows it.
struct Notice
{
    static constexpr About about{"m", Direction::ToClient, "notice, optionally ending the program"};
    Number ends;
    std::string text;
    static constexpr std::tuple fields{msg::number(&Notice::ends, "ends", 0, 1),
                                       msg::text(&Notice::text, "text", Payload)};
};

// mode empty: shown; "1" capitalised; "2" a forced exit.
struct UserNotice
{
    static constexpr About about{"u", Direction::ToClient, "notice, optionally forcing an exit"};
    std::string text;
    std::string mode;
    static constexpr std::tuple fields{msg::text(&UserNotice::text, "text", Payload),
                                       msg::text(&UserNotice::mode, "mode", Payload)};
};

struct HeartbeatAnswer
{
    static constexpr About about{"y", Direction::ToClient, "heartbeat answer, ignored"};
    static constexpr std::tuple<> fields{};
};

// Read and ignored by the client; this server does not send it.
struct Gui
{
    static constexpr About about{"gui", Direction::ToClient, "ignored"};
    static constexpr std::tuple<> fields{};
};

// Client to server

struct TableListQuery
{
    static constexpr About about{"a", Direction::ToServer, "request the table list of a room"};
    Number room;
    static constexpr std::tuple fields{msg::number(&TableListQuery::room, "room", 0, MaxCoins)};
};

struct JoinTable
{
    static constexpr About about{"b", Direction::ToServer, "join a table (table number, user name)"};
    Number tableNo;
    std::string user;
    static constexpr std::tuple fields{
        msg::number(&JoinTable::tableNo, "tableNo", rooms::FirstTable, rooms::LastTable),
        msg::text(&JoinTable::user, "user", Payload)};
};

struct SpecialHandsQuery
{
    static constexpr About about{"c", Direction::ToServer, "request the special hands of a table"};
    Number tableNo;
    static constexpr std::tuple fields{
        msg::number(&SpecialHandsQuery::tableNo, "tableNo", rooms::FirstTable, rooms::LastTable)};
};

struct StepQuery
{
    static constexpr About about{"d", Direction::ToServer, "request the cards of a round step"};
    Number step;
    static constexpr std::tuple fields{msg::number(&StepQuery::step, "step", 1, 4)};
};

struct OpenAllQuery
{
    static constexpr About about{"e", Direction::ToServer,
                                 "request the cards of a round step with all cards opened"};
    Number step;
    static constexpr std::tuple fields{msg::number(&OpenAllQuery::step, "step", 1, 4)};
};

struct GambleStart
{
    static constexpr About about{"f", Direction::ToServer,
                                 "start a gamble (user name, table number, stake choice)"};
    std::string user;
    Number tableNo;
    std::string choice;
    static constexpr std::tuple fields{
        msg::text(&GambleStart::user, "user", Payload),
        msg::number(&GambleStart::tableNo, "tableNo", rooms::FirstTable, rooms::LastTable),
        msg::text(&GambleStart::choice, "choice", Payload)};
};

struct GambleGuess
{
    static constexpr About about{"g", Direction::ToServer,
                                 "gamble guess or take (user name, table number, choice)"};
    std::string user;
    Number tableNo;
    std::string choice;
    static constexpr std::tuple fields{
        msg::text(&GambleGuess::user, "user", Payload),
        msg::number(&GambleGuess::tableNo, "tableNo", rooms::FirstTable, rooms::LastTable),
        msg::text(&GambleGuess::choice, "choice", Payload)};
};

struct HistoryQuery
{
    static constexpr About about{"his", Direction::ToServer, "request the game history"};
    static constexpr std::tuple<> fields{};
};

struct Login
{
    static constexpr About about{"i", Direction::ToServer, "login"};
    std::string user;
    std::string password;
    Number version;
    std::string machine;
    std::string product;
    static constexpr std::tuple fields{
        msg::text(&Login::user, "user", Payload), msg::text(&Login::password, "password", Payload),
        msg::number(&Login::version, "version", 0, MaxCoins), msg::text(&Login::machine, "machine", Payload),
        msg::text(&Login::product, "product", Payload)};
};

struct HangLeave
{
    static constexpr About about{"kk", Direction::ToServer,
                                 "the player leaves after the hang-coin time (user name)"};
    std::string user;
    static constexpr std::tuple fields{msg::text(&HangLeave::user, "user", Payload)};
};

struct DepositConfirm
{
    static constexpr About about{"kdp", Direction::ToServer, "deposit confirmation"};
    Number amount;
    static constexpr std::tuple fields{msg::number(&DepositConfirm::amount, "amount", 1, MaxCoins)};
};

struct PasswordChange
{
    static constexpr About about{"l", Direction::ToServer, "password change"};
    std::string user;
    std::string oldPassword;
    std::string newPassword;
    static constexpr std::tuple fields{msg::text(&PasswordChange::user, "user", Payload),
                                       msg::text(&PasswordChange::oldPassword, "oldPassword", Payload),
                                       msg::text(&PasswordChange::newPassword, "newPassword", Payload)};
};

struct LeaveTable
{
    static constexpr About about{"m", Direction::ToServer, "leave the table (table number, user name)"};
    Number tableNo;
    std::string user;
    static constexpr std::tuple fields{
        msg::number(&LeaveTable::tableNo, "tableNo", rooms::FirstTable, rooms::LastTable),
        msg::text(&LeaveTable::user, "user", Payload)};
};

struct NewRound
{
    static constexpr About about{"n", Direction::ToServer, "start a new round (full-house rank)"};
    Number rank;
    static constexpr std::tuple fields{msg::number(&NewRound::rank, "rank", 1, 13)};
};

struct BankHistoryQuery
{
    static constexpr About about{"o", Direction::ToServer, "request account number and bank history"};
    static constexpr std::tuple<> fields{};
};

struct Withdrawal
{
    static constexpr About about{"p", Direction::ToServer, "withdrawal"};
    Number amount;
    std::string password;
    static constexpr std::tuple fields{msg::number(&Withdrawal::amount, "amount", 1, MaxCoins),
                                       msg::text(&Withdrawal::password, "password", Payload)};
};

struct Transfer
{
    static constexpr About about{"q", Direction::ToServer, "transfer to another player"};
    std::string recipient;
    Number amount;
    std::string password;
    std::string mobile;
    static constexpr std::tuple fields{msg::text(&Transfer::recipient, "recipient", Payload),
                                       msg::number(&Transfer::amount, "amount", 1, MaxCoins),
                                       msg::text(&Transfer::password, "password", Payload),
                                       msg::text(&Transfer::mobile, "mobile", Payload)};
};

// mark: always "tikus".
struct Registration
{
    static constexpr About about{"rb", Direction::ToServer, "registration"};
    std::string name;
    std::string mobile;
    std::string bankAccount;
    std::string bankHolder;
    std::string password;
    std::string sponsor;
    std::string email;
    std::string bankName;
    std::string mark;
    static constexpr std::tuple fields{msg::text(&Registration::name, "name", Payload),
                                       msg::text(&Registration::mobile, "mobile", Payload),
                                       msg::text(&Registration::bankAccount, "bankAccount", Payload),
                                       msg::text(&Registration::bankHolder, "bankHolder", Payload),
                                       msg::text(&Registration::password, "password", Payload),
                                       msg::text(&Registration::sponsor, "sponsor", Payload),
                                       msg::text(&Registration::email, "email", Payload),
                                       msg::text(&Registration::bankName, "bankName", Payload),
                                       msg::text(&Registration::mark, "mark", Payload)};
};

struct PasswordReset
{
    static constexpr About about{"rx", Direction::ToServer, "password reset"};
    std::string bankHolder;
    std::string bankAccount;
    static constexpr std::tuple fields{msg::text(&PasswordReset::bankHolder, "bankHolder", Payload),
                                       msg::text(&PasswordReset::bankAccount, "bankAccount", Payload)};
};

// line: everything after the second ";" (a player may type ";").
struct ChatSend
{
    static constexpr About about{"s", Direction::ToServer, "chat line to the operator"};
    std::string user;
    std::string operatorName;
    std::string line;
    static constexpr std::tuple fields{msg::text(&ChatSend::user, "user", Payload),
                                       msg::text(&ChatSend::operatorName, "operatorName", Payload),
                                       msg::rest(&ChatSend::line, "line", Payload)};
};

struct BonusTransfer
{
    static constexpr About about{"tbc", Direction::ToServer, "transfer bonus credit to game credit"};
    static constexpr std::tuple<> fields{};
};

struct BonusQuery
{
    static constexpr About about{"bnc", Direction::ToServer, "request the bonus credit amount"};
    static constexpr std::tuple<> fields{};
};

struct CreditIn
{
    static constexpr About about{"v", Direction::ToServer, "put credit on the table"};
    static constexpr std::tuple<> fields{};
};

struct CreditOut
{
    static constexpr About about{"w", Direction::ToServer, "take credit off the table (bet ceiling)"};
    Number betCeiling;
    static constexpr std::tuple fields{msg::number(&CreditOut::betCeiling, "betCeiling", 0, MaxCoins)};
};

struct Heartbeat
{
    static constexpr About about{"y", Direction::ToServer, "heartbeat or answer check"};
    static constexpr std::tuple<> fields{};
};

// Every definition, both directions.
using All =
    std::tuple<TableList, JoinAnswer, SpecialHands, StepCards, History, RoundResult, GambleCards,
               GambleResult, CreditAdded, LoginAnswer, ResumeRound, ResumeResult, ResumeGamble, CreditRemoved,
               HangTimeout, PasswordAnswer, RegisterAnswer, ResetAnswer, BankHistory, WithdrawalAnswer,
               TransferAnswer, BalanceNotice, DepositAccount, DepositAnswer, BonusTransferAnswer, BonusCredit,
               OperatorName, ChatLine, ChatLock, Announcement, UpdateOffer, Notice, UserNotice,
               HeartbeatAnswer, Gui, TableListQuery, JoinTable, SpecialHandsQuery, StepQuery, OpenAllQuery,
               GambleStart, GambleGuess, HistoryQuery, Login, HangLeave, DepositConfirm, PasswordChange,
               LeaveTable, NewRound, BankHistoryQuery, Withdrawal, Transfer, Registration, PasswordReset,
               ChatSend, BonusTransfer, BonusQuery, CreditIn, CreditOut, Heartbeat>;

// Calls f with a value-initialised instance of every definition.
template <class F> void forEachDefinition(F&& f)
{
    std::apply([&](auto... m) { (f(m), ...); }, All{});
}

// The field count of the definition of a lower-case word in one direction, or -1 when none
// defines it; usable at compile time (the client's catalogue checks its rows with it).
constexpr int fieldCountOf(Direction direction, std::string_view word)
{
    int count = -1;
    [&]<class... M>(std::tuple<M...>*) {
        ((M::about.direction == direction && word == M::about.word ? (count = fieldCount<M>(), 0) : 0), ...);
    }(static_cast<All*>(nullptr));
    return count;
}

// What the definitions say, for readers that do not know the types (the catalogue check, the
// fuzz targets, the logs): word, direction, meaning and fields.
struct FieldInfo
{
    const char* name;
    Kind kind;
    int64_t low;
    int64_t high;
};
struct DefinitionInfo
{
    const char* word;
    Direction direction;
    const char* meaning;
    int least; // -1: every field is always written
    std::vector<FieldInfo> fields;
};
const std::vector<DefinitionInfo>& definitions();
// The definition of a lower-case word in one direction, or nullptr.
const DefinitionInfo* findDefinition(Direction direction, std::string_view word);

} // namespace msg
