// The bank: history "o", withdrawal "p", transfer between players "q", deposit confirmation
// "kdp" and the bonus credit "bnc" and "tbc". A wrong password here counts towards the same
// lock as a wrong old password in a password change.
#include "game/CoinText.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameLog.h"
#include "game/Messages.h"
#include "game/Routes.h"
#include "proto/Frame.h"
#include "proto/Messages.h"
#include "store/Bank.h"
#include "store/Db.h"
#include "store/Profiles.h"

#include <QtGlobal>

#include <algorithm>

namespace game {

namespace {

constexpr const char* PasswordLocked = "Terlalu banyak password salah. Silakan coba lagi 5 menit lagi";
constexpr const char* WrongPassword = "Password salah";
constexpr const char* WithdrawalStep = "Jumlah penarikan harus kelipatan 1000";
// Ends in a blank because coinText(balance) is appended where it is sent.
constexpr const char* WithdrawalTooLarge = "Jumlah penarikan melebihi saldo Anda. Saldo Anda ";
constexpr const char* WithdrawalTaken = "Penarikan sedang diproses operator";
constexpr const char* TransferStep = "Jumlah transfer harus kelipatan 500";
constexpr const char* TransferTooLarge = "Jumlah transfer melebihi saldo Anda. Saldo Anda ";
constexpr const char* NoRecipient = "Penerima tidak ditemukan";
constexpr const char* ToSelf = "Tidak bisa transfer ke diri sendiri";
constexpr const char* WrongMobile = "Nomor HP pengirim tidak sesuai";
constexpr const char* NoMobile = "Nomor HP Anda belum terdaftar. Silakan minta operator lewat chat untuk "
                                 "mencatatnya";
constexpr const char* RecipientFull = "Saldo penerima sudah mencapai batas";
constexpr const char* Transferred = "Transfer berhasil";
constexpr const char* TransferIn = "Transfer Masuk";
constexpr const char* DepositRange = "Jumlah deposit harus 50 ribu sampai 100 juta";
constexpr const char* DepositWaiting = "Konfirmasi deposit Anda sebelumnya masih diproses, harap tunggu";
constexpr const char* DepositTaken = "Konfirmasi deposit sudah diterima dan akan diproses operator";
constexpr const char* NoBonus = "Orbita credit kosong";
constexpr const char* BonusTooMuch = "Saldo akan melebihi batas, hubungi operator";
constexpr const char* BonusMoved = "Orbita credit sudah masuk ke saldo. Saldo sekarang = ";

// An upper limit: historyAnswer sends fewer rows when the frame fills up first.
constexpr int HistoryRows = 50;
constexpr int64_t MinDeposit = 50'000;
constexpr int64_t MaxDeposit = 100'000'000;
constexpr int64_t OpenConfirmations = 3; // unanswered deposit confirmations a player may have

// An amount as the bank forms send it: digits, blanks around them allowed.
struct Amount
{
    enum Verdict
    {
        Taken,    // a multiple of the step, within the largest balance
        BadStep,  // not a number, below the step or not a multiple of it
        TooLarge, // a multiple of the step past the largest balance
    } verdict = BadStep;
    int64_t value = 0; // when taken
};

// step divides 10,000, so the last four digits decide whether a number of any length is a
// multiple of it.
Amount amountField(std::string_view text, int64_t step)
{
    // Only the outer blanks are cut. A blank between digits, as in "10 000", fails the digit test
    // below and gives BadStep.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    std::string_view digits = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (!std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return {};
    // Leading zeros go first, so that the length tests below count only digits that matter:
    // "0005000" becomes "5000". A text of zeros alone becomes empty and ends as BadStep.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    // Has no overflow check of its own, so it must be given short texts only: here four digits, or
    // at most ten.
    const auto valueOf = [](std::string_view d) {
        int64_t v = 0;
        for (char ch : d)
            v = v * 10 + (ch - '0');
        return v;
    };
    // With step 1000, "1234500" has 4500 as its last four digits, which leaves 500 and is refused;
    // with step 500 the same text passes. A new step has to divide 10,000 too, or this shortcut
    // gives wrong verdicts.
    const int64_t lastFour = valueOf(digits.substr(digits.size() - std::min<size_t>(digits.size(), 4)));
    if (lastFour % step != 0 || digits.empty() || (digits.size() <= 4 && lastFour < step))
        return {};
    // The length is tested before the value is computed, which keeps valueOf within int64_t. Since
    // the step was tested earlier, an overlong number that is no multiple is reported as BadStep,
    // not TooLarge.
    if (digits.size() > 10 || valueOf(digits) > store::MaxBalance)
        return {Amount::TooLarge, 0};
    return {Amount::Taken, valueOf(digits)};
}

// Removes blanks and nothing else. A dash or a plus sign stays in and makes the comparison in
// finishTransfer fail.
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
    msg::BankHistory answer{.outcome = 1, .bankAccount = bankAccount, .balance = balance, .history = {}};
    // Size of the answer with an empty history; the rows are added to it below to see what still
    // fits in one frame.
    const size_t head = msg::compose(answer).size();
    for (const store::BankRow& r : rows) {
        const std::string row =
            out::timeText(r.at) + "|" + r.kind + "|" + r.player + "|" + std::to_string(r.amount) + "|#";
        // Stops at the first row that does not fit, so the list is cut at its end and has no gaps.
        if (head + answer.history.size() + row.size() > static_cast<size_t>(frame::MaxPayload))
            break;
        answer.history += row;
    }
    return msg::compose(answer);
}

void onBankHistory(Context& c)
{
    const std::optional<store::Account> account = store::accountById(c.db(), c.accountId());
    if (!account) {
        c.answer(msg::compose(msg::BankHistory{.outcome = 0}));
        return;
    }
    c.answer(historyAnswer(fieldText(store::bankAccountOf(c.db(), account->id), 20), account->balance,
                           store::bankRows(c.db(), account->id, HistoryRows)));
}
// Nothing calls onBankHistory by name: this object passes its address to the routes when it is
// constructed during static initialisation.
const Routes::Add<msg::BankHistoryQuery> bankHistory{{.handler = &onBankHistory}};

} // namespace

// First half of a withdrawal: refuses what can be judged without the password, then leaves the
// rest to finishWithdraw once the password has been checked. No money moves here.
void Game::onWithdraw(Context& c)
{
    const auto request = msg::read<msg::Withdrawal>(c.message);
    const int64_t id = c.session.accountId;
    const int64_t balance = store::accountById(db_, id)->balance;
    // Withdrawals and transfers share these codes: "1" done, "2" wrong password, "4" amount too
    // large, "3" the other refusals. Each answer carries the balance, refusals included.
    const auto answer = [&](const char* code, int64_t b, const std::string& text) {
        send(c.id, msg::compose(msg::WithdrawalAnswer{.code = code, .balance = b, .text = text}));
    };
    // Comes before the password check, so during a lock even the right password is refused.
    if (store::passwordChangeLocked(db_, id, c.now)) {
        answer("3", balance, PasswordLocked);
        return;
    }
    const Amount amount = amountField(request.amount.text, 1000);
    if (amount.verdict == Amount::BadStep) {
        answer("3", balance, WithdrawalStep);
        return;
    }
    // This verdict compares with store::MaxBalance, not with the player's own balance; that
    // comparison waits for finishWithdraw, where the balance is fresh.
    if (amount.verdict == Amount::TooLarge) {
        answer("4", balance, WithdrawalTooLarge + coinText(balance));
        return;
    }
    // The callback runs later with a Context of its own, so it copies the amount and must not hold
    // on to c, request or the answer lambda, which captures by reference.
    checkThen(c, request.password,
              [this, amount = amount.value](Context& later, bool ok) { finishWithdraw(later, amount, ok); });
}

void Game::finishWithdraw(Context& c, int64_t amount, bool passwordOk)
{
    // The balance as it is now: other sessions may have moved it while the password was checked.
    const int64_t id = c.session.accountId;
    const int64_t balance = store::accountById(db_, id)->balance;
    const auto answer = [&](const char* code, int64_t b, const std::string& text) {
        send(c.id, msg::compose(msg::WithdrawalAnswer{.code = code, .balance = b, .text = text}));
    };
    // The failure is recorded before anything else is judged, so each wrong password counts
    // towards the lock whatever the amount.
    if (!passwordOk) {
        store::recordPasswordFailure(db_, id, c.now);
        answer("2", balance, WrongPassword);
        return;
    }
    // The whole balance may be withdrawn: with 50,000 an amount of 50,000 passes and 51,000 is
    // refused.
    if (amount > balance) {
        answer("4", balance, WithdrawalTooLarge + coinText(balance));
        return;
    }
    const int64_t after = store::requestWithdrawal(db_, id, amount, c.now);
    qCInfo(lcGame, "withdrawal of %lld by %s", static_cast<long long>(amount), c.session.name.c_str());
    answer("1", after, WithdrawalTaken);
}

// First half of a transfer: amount, recipient and the sender's registered mobile number are
// settled before the password is checked, so these refusals never count towards the lock.
// finishTransfer does the rest.
void Game::onTransfer(Context& c)
{
    const auto request = msg::read<msg::Transfer>(c.message);
    const int64_t id = c.session.accountId;
    const int64_t balance = store::accountById(db_, id)->balance;
    const auto answer = [&](const char* code, int64_t b, const std::string& text) {
        send(c.id, msg::compose(msg::TransferAnswer{.code = code, .balance = b, .text = text}));
    };
    if (store::passwordChangeLocked(db_, id, c.now)) {
        answer("3", balance, PasswordLocked);
        return;
    }
    const Amount amount = amountField(request.amount.text, 500);
    if (amount.verdict == Amount::BadStep) {
        answer("3", balance, TransferStep);
        return;
    }
    if (amount.verdict == Amount::TooLarge) {
        answer("4", balance, TransferTooLarge + coinText(balance));
        return;
    }
    const std::string name = store::normaliseName(request.recipient);
    // A name that breaks the naming rules is not looked up and gets the same answer as an unknown
    // player.
    const std::optional<store::Account> recipient =
        store::validName(name) ? store::findAccount(db_, name) : std::nullopt;
    if (!recipient) {
        answer("3", balance, NoRecipient);
        return;
    }
    // Compares ids rather than names, so the spelling of the recipient's name does not matter.
    if (recipient->id == id) {
        answer("3", balance, ToSelf);
        return;
    }
    if (store::mobileOf(db_, id).empty()) {
        answer("3", balance, NoMobile); // nothing the player can type: the operator records it
        return;
    }
    // Only the recipient's id is kept, so that finishTransfer has to read the account again
    // instead of using an old balance. The typed number loses its blanks here: "0812 3456 7890"
    // becomes "081234567890".
    checkThen(c, request.password,
              [this, amount = amount.value, to = recipient->id, mobile = mobileDigits(request.mobile)](
                  Context& later, bool ok) { finishTransfer(later, amount, to, mobile, ok); });
}

// Second half of a transfer. Everything that may have changed during the password check is read
// and tested again, and store::transfer comes after the last refusal, so a refused transfer moves
// nothing.
void Game::finishTransfer(Context& c, int64_t amount, int64_t to, const std::string& givenMobile,
                          bool passwordOk)
{
    // The balances as they are now: other sessions may have moved them meanwhile.
    const int64_t id = c.session.accountId;
    const int64_t balance = store::accountById(db_, id)->balance;
    const std::optional<store::Account> recipient = store::accountById(db_, to);
    const auto answer = [&](const char* code, int64_t b, const std::string& text) {
        send(c.id, msg::compose(msg::TransferAnswer{.code = code, .balance = b, .text = text}));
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
    // Must come before the comparison below: with no number on record, a blank entry would
    // otherwise match it.
    if (mobile.empty()) {
        answer("3", balance, NoMobile);
        return;
    }
    if (givenMobile != mobile) {
        // A wrong mobile number counts as a wrong password does, so that guessing it leads to the
        // same lock.
        store::recordPasswordFailure(db_, id, c.now);
        answer("3", balance, WrongMobile);
        return;
    }
    if (amount > balance) {
        answer("4", balance, TransferTooLarge + coinText(balance));
        return;
    }
    // The recipient may reach MaxBalance exactly, but not pass it.
    if (recipient->balance + amount > store::MaxBalance) {
        answer("3", balance, RecipientFull);
        return;
    }
    const int64_t after =
        store::transfer(db_, id, c.session.name, recipient->id, recipient->name, amount, c.now);
    answer("1", after, Transferred);
    const std::string text = "Anda menerima transfer " + coinText(amount) + " dari " + c.session.name;
    // recipient->balance was read before the transfer, hence the added amount. pushTo also reaches
    // a player held by another process; its result is ignored because the transfer stands even
    // when the recipient is offline and gets no notice.
    pushTo(recipient->id, msg::compose(msg::BalanceNotice{
                              .text = text, .balance = recipient->balance + amount, .title = TransferIn}));
}

namespace {

// Records a player's claim to have paid, for the operator to handle; the balance is not touched.
// Step 1 lets any whole amount through to the range test.
void onDepositConfirm(Context& c)
{
    const int64_t id = c.accountId();
    const Amount amount = amountField(msg::read<msg::DepositConfirm>(c.message).amount.text, 1);
    // Both limits are allowed amounts: 50,000 passes, 49,999 does not. The verdict is tested first
    // because value is 0 unless the amount was taken.
    if (amount.verdict != Amount::Taken || amount.value < MinDeposit || amount.value > MaxDeposit) {
        c.answer(msg::compose(msg::DepositAnswer{.code = 0, .text = DepositRange}));
        return;
    }
    // With three confirmations open, a fourth is refused and not recorded.
    if (store::pendingConfirmations(c.db(), id) >= OpenConfirmations) {
        c.answer(msg::compose(msg::DepositAnswer{.code = 2, .text = DepositWaiting}));
        return;
    }
    store::recordDepositConfirmation(c.db(), id, amount.value, c.now);
    c.answer(msg::compose(msg::DepositAnswer{.code = 1, .text = DepositTaken}));
}
const Routes::Add<msg::DepositConfirm> depositConfirm{{.handler = &onDepositConfirm}};

void onBonusQuery(Context& c)
{
    c.answer(msg::compose(msg::BonusCredit{.amount = store::bonusOf(c.db(), c.accountId())}));
}
const Routes::Add<msg::BonusQuery> bonusQuery{{.handler = &onBonusQuery}};

// Moves the whole bonus to the balance or none of it, and asks for no password.
void onBonusTransfer(Context& c)
{
    const int64_t id = c.accountId();
    const int64_t balance = store::accountById(c.db(), id)->balance;
    const int64_t bonus = store::bonusOf(c.db(), id);
    // A null refusal means the move may go ahead. A bonus that would lift the balance past
    // MaxBalance stays where it is, not moved in part; a sum of exactly MaxBalance passes.
    const char* refusal = bonus <= 0 ? NoBonus : balance + bonus > store::MaxBalance ? BonusTooMuch : nullptr;
    if (refusal) {
        c.answer(msg::compose(msg::BonusTransferAnswer{.outcome = 0, .text = refusal, .balance = balance}));
        return;
    }
    store::moveBonus(c.db(), id, c.now);
    // The new balance is added up from the two values read before moveBonus. BonusMoved ends in "=
    // " without a number, since the sum travels in the balance field.
    c.answer(
        msg::compose(msg::BonusTransferAnswer{.outcome = 1, .text = BonusMoved, .balance = balance + bonus}));
}
const Routes::Add<msg::BonusTransfer> bonusTransfer{{.handler = &onBonusTransfer}};

} // namespace

} // namespace game
