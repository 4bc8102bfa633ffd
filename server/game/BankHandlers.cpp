// The bank: history "o", withdrawal "p", transfer between players "q", deposit confirmation
// "kdp" and the bonus credit "bnc" and "tbc". A wrong password here counts towards the same
// lock as a wrong old password in a password change.
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/Messages.h"
#include "proto/Frame.h"
#include "store/Bank.h"
#include "store/Db.h"
#include "store/Profiles.h"

#include <QtGlobal>

#include <algorithm>

namespace game {

namespace {

constexpr const char* PasswordLocked = "Terlalu banyak password salah. Silakan coba lagi 5 menit lagi";
constexpr const char* WrongPassword = "Password salah";
constexpr const char* NotEnough = "Saldo tidak cukup";
constexpr const char* WithdrawalStep = "Jumlah penarikan harus kelipatan 1000";
constexpr const char* WithdrawalTaken = "Penarikan sedang diproses operator";
constexpr const char* TransferStep = "Jumlah transfer harus kelipatan 500";
constexpr const char* NoRecipient = "Penerima tidak ditemukan";
constexpr const char* ToSelf = "Tidak bisa transfer ke diri sendiri";
constexpr const char* WrongMobile = "Nomor HP pengirim tidak sesuai";
constexpr const char* RecipientFull = "Saldo penerima sudah mencapai batas";
constexpr const char* Transferred = "Transfer berhasil";
constexpr const char* TransferIn = "Transfer Masuk";
constexpr const char* DepositRange = "Jumlah deposit harus 50 ribu sampai 100 juta";
constexpr const char* DepositWaiting = "Konfirmasi deposit Anda sebelumnya masih diproses, harap tunggu";
constexpr const char* DepositTaken = "Konfirmasi deposit sudah diterima dan akan diproses operator";
constexpr const char* NoBonus = "Orbita credit kosong";
constexpr const char* BonusTooMuch = "Saldo akan melebihi batas, hubungi operator";
constexpr const char* BonusMoved = "Orbita credit sudah masuk ke saldo. Saldo sekarang = ";

constexpr int HistoryRows = 50;
constexpr int64_t MinDeposit = 50'000;
constexpr int64_t MaxDeposit = 100'000'000;
constexpr int64_t OpenConfirmations = 3; // unanswered deposit confirmations a player may have

// An amount as the bank forms send it: 1 to 10 digits (blanks around them allowed), at most
// the largest balance.
std::optional<int64_t> amountField(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return std::nullopt;
    const int64_t v = std::stoll(std::string(digits));
    if (v > store::MaxBalance)
        return std::nullopt;
    return v;
}

std::string mobileDigits(std::string_view text)
{
    std::string out;
    for (char ch : text)
        if (ch != ' ')
            out += ch;
    return out;
}

// "o": field 4 holds the rows, each "date|kind|player|amount|#".
std::string historyAnswer(const std::string& bankAccount, int64_t balance,
                          const std::vector<store::BankRow>& rows)
{
    std::string out = msg::Compose("o", {"1", bankAccount, std::to_string(balance), ""});
    for (const store::BankRow& r : rows) {
        const std::string row =
            out::timeText(r.at) + "|" + r.kind + "|" + r.player + "|" + std::to_string(r.amount) + "|#";
        if (out.size() + row.size() > static_cast<size_t>(frame::MaxPayload))
            break;
        out += row;
    }
    return out;
}

} // namespace

void Game::onBankHistory(Context& c)
{
    const std::optional<store::Account> account = store::accountById(db_, c.session.accountId);
    if (!account) {
        send(c.id, "o:0;;;");
        return;
    }
    send(c.id, historyAnswer(fieldText(store::bankAccountOf(db_, account->id), 20), account->balance,
                             store::bankRows(db_, account->id, HistoryRows)));
}

void Game::onWithdraw(Context& c)
{
    const int64_t id = c.session.accountId;
    const int64_t balance = store::accountById(db_, id)->balance;
    const auto answer = [&](const char* code, int64_t b, const char* text) {
        send(c.id, msg::Compose("p", {code, std::to_string(b), text}));
    };
    if (store::passwordChangeLocked(db_, id, c.now)) {
        answer("3", balance, PasswordLocked);
        return;
    }
    const std::optional<int64_t> amount = amountField(c.field(1));
    if (!amount || *amount < 1000 || *amount % 1000 != 0) {
        answer("3", balance, WithdrawalStep);
        return;
    }
    checkThen(c, c.field(2),
              [this, amount = *amount](Context& later, bool ok) { finishWithdraw(later, amount, ok); });
}

void Game::finishWithdraw(Context& c, int64_t amount, bool passwordOk)
{
    // The balance as it is now: other sessions may have moved it while the password was checked.
    const int64_t id = c.session.accountId;
    const int64_t balance = store::accountById(db_, id)->balance;
    const auto answer = [&](const char* code, int64_t b, const char* text) {
        send(c.id, msg::Compose("p", {code, std::to_string(b), text}));
    };
    if (!passwordOk) {
        store::recordPasswordFailure(db_, id, c.now);
        answer("2", balance, WrongPassword);
        return;
    }
    if (amount > balance) {
        answer("4", balance, NotEnough);
        return;
    }
    const int64_t after = store::requestWithdrawal(db_, id, amount, c.now);
    qInfo("withdrawal of %lld by %s", static_cast<long long>(amount), c.session.name.c_str());
    answer("1", after, WithdrawalTaken);
}

void Game::onTransfer(Context& c)
{
    const int64_t id = c.session.accountId;
    const int64_t balance = store::accountById(db_, id)->balance;
    const auto answer = [&](const char* code, int64_t b, const char* text) {
        send(c.id, msg::Compose("q", {code, std::to_string(b), text}));
    };
    if (store::passwordChangeLocked(db_, id, c.now)) {
        answer("3", balance, PasswordLocked);
        return;
    }
    const std::optional<int64_t> amount = amountField(c.field(2));
    if (!amount || *amount < 500 || *amount % 500 != 0) {
        answer("3", balance, TransferStep);
        return;
    }
    const std::string name = store::normaliseName(c.field(1));
    const std::optional<store::Account> recipient =
        store::validName(name) ? store::findAccount(db_, name) : std::nullopt;
    if (!recipient) {
        answer("3", balance, NoRecipient);
        return;
    }
    if (recipient->id == id) {
        answer("3", balance, ToSelf);
        return;
    }
    checkThen(c, c.field(3),
              [this, amount = *amount, to = recipient->id, mobile = mobileDigits(c.field(4))](
                  Context& later, bool ok) { finishTransfer(later, amount, to, mobile, ok); });
}

void Game::finishTransfer(Context& c, int64_t amount, int64_t to, const std::string& givenMobile,
                          bool passwordOk)
{
    // The balances as they are now: other sessions may have moved them meanwhile.
    const int64_t id = c.session.accountId;
    const int64_t balance = store::accountById(db_, id)->balance;
    const std::optional<store::Account> recipient = store::accountById(db_, to);
    const auto answer = [&](const char* code, int64_t b, const char* text) {
        send(c.id, msg::Compose("q", {code, std::to_string(b), text}));
    };
    if (!passwordOk) {
        store::recordPasswordFailure(db_, id, c.now);
        answer("2", balance, WrongPassword);
        return;
    }
    if (!recipient) {
        answer("3", balance, NoRecipient);
        return;
    }
    const std::string mobile = store::mobileOf(db_, id);
    if (mobile.empty() || givenMobile != mobile) {
        store::recordPasswordFailure(db_, id, c.now);
        answer("3", balance, WrongMobile);
        return;
    }
    if (amount > balance) {
        answer("4", balance, NotEnough);
        return;
    }
    if (recipient->balance + amount > store::MaxBalance) {
        answer("3", balance, RecipientFull);
        return;
    }
    const int64_t after =
        store::transfer(db_, id, c.session.name, recipient->id, recipient->name, amount, c.now);
    answer("1", after, Transferred);
    const std::string text = "Anda menerima transfer " + std::to_string(amount) + "c dari " + c.session.name;
    pushTo(recipient->id, msg::Compose("r", {text, std::to_string(recipient->balance + amount), TransferIn}));
}

void Game::onDepositConfirm(Context& c)
{
    const int64_t id = c.session.accountId;
    const std::optional<int64_t> amount = amountField(c.field(1));
    if (!amount || *amount < MinDeposit || *amount > MaxDeposit) {
        send(c.id, msg::Compose("kdp", {"0", DepositRange}));
        return;
    }
    if (store::pendingConfirmations(db_, id) >= OpenConfirmations) {
        send(c.id, msg::Compose("kdp", {"2", DepositWaiting}));
        return;
    }
    store::recordDepositConfirmation(db_, id, *amount, c.now);
    send(c.id, msg::Compose("kdp", {"1", DepositTaken}));
}

void Game::onBonusQuery(Context& c)
{
    send(c.id, "bnc:" + std::to_string(store::bonusOf(db_, c.session.accountId)));
}

void Game::onBonusTransfer(Context& c)
{
    const int64_t id = c.session.accountId;
    const int64_t balance = store::accountById(db_, id)->balance;
    const int64_t bonus = store::bonusOf(db_, id);
    const char* refusal = bonus <= 0 ? NoBonus : balance + bonus > store::MaxBalance ? BonusTooMuch : nullptr;
    if (refusal) {
        send(c.id, msg::Compose("tbc", {"0", refusal, std::to_string(balance)}));
        return;
    }
    store::moveBonus(db_, id, c.now);
    send(c.id, msg::Compose("tbc", {"1", BonusMoved, std::to_string(balance + bonus)}));
}

} // namespace game
