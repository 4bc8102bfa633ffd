// Accounts: registration "rb", the password reset request "rx" and the password change "l".
// A connection that has not logged in serves one registration or reset and is then closed.
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameLog.h"
#include "proto/Messages.h"
#include "store/Db.h"
#include "store/Profiles.h"

#include <QtGlobal>

#include <algorithm>
#include <array>

namespace game {

namespace {

constexpr const char* Registered = "Pendaftaran berhasil. Selamat datang di Kelvira, silakan login";
constexpr const char* BadNick = "Nickname harus 3 sampai 20 huruf, angka atau spasi";
constexpr const char* NickTaken = "Nickname sudah dipakai, silakan pilih nickname lain";
constexpr const char* BadBankAccount = "Nomor rekening harus 5 sampai 20 angka";
constexpr const char* BankAccountTaken = "Nomor rekening sudah terdaftar";
constexpr const char* BadMobile = "Nomor handphone harus diawali 0, 10 sampai 12 angka";
constexpr const char* BadHolder = "Nama rekening hanya boleh huruf, spasi dan /";
constexpr const char* WeakPassword = "Password harus 6 sampai 12 karakter, kombinasi huruf dan angka";
constexpr const char* UnknownBank = "Bank tidak dikenal";
constexpr const char* TooManyRegistrations = "Terlalu banyak pendaftaran, silakan coba lagi nanti";
constexpr const char* ResetReceived = "Permintaan reset password sudah kami terima. Operator akan "
                                      "menghubungi nomor handphone Anda yang terdaftar.";
constexpr const char* ChangeLocked = "Terlalu banyak password salah. Silakan coba lagi 5 menit lagi";

constexpr std::array<const char*, 3> Banks = {"BCA", "BNI", "MANDIRI"};

// Codes of the registration answer besides "9" (registered).
constexpr const char* NickProblem = "1";
constexpr const char* BankAccountProblem = "2";
constexpr const char* OtherProblem = "3";

std::string trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string upper(std::string text)
{
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return text;
}

bool digitsOnly(std::string_view text, size_t low, size_t high)
{
    return text.size() >= low && text.size() <= high &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// The mobile number without the blanks a player may type inside it.
std::string mobileDigits(std::string_view text)
{
    std::string out;
    for (char ch : text)
        if (ch != ' ')
            out += ch;
    return out;
}

bool validMobile(std::string_view digits)
{
    return digitsOnly(digits, 10, 12) && digits.front() == '0';
}

bool validHolder(std::string_view holder)
{
    return holder.size() >= 2 && holder.size() <= 30 &&
           std::any_of(holder.begin(), holder.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; }) &&
           std::all_of(holder.begin(), holder.end(),
                       [](char ch) { return (ch >= 'A' && ch <= 'Z') || ch == ' ' || ch == '/'; });
}

} // namespace

std::optional<std::pair<const char*, const char*>> Game::registrationTaken(const store::Registration& r)
{
    if (store::nameTaken(db_, r.name))
        return std::pair{NickProblem, NickTaken};
    if (store::bankAccountTaken(db_, r.bankAccount))
        return std::pair{BankAccountProblem, BankAccountTaken};
    return std::nullopt;
}

void Game::onRegister(Context& c)
{
    const bool guest = c.session.accountId == 0;
    if (guest)
        c.session.served = true; // one request, then the connection closes
    const auto answer = [this](Context& to, const char* code, const char* text, bool closeAfter) {
        send(to.id, msg::compose(msg::RegisterAnswer{.code = code, .text = text}));
        if (closeAfter)
            commit_.closeAfter(to.id);
    };
    // Every attempt counts, whatever its answer: whether a nickname or an account number is
    // taken can be asked only so often from one address. Refusals for the limit are not kept,
    // so a flood of them writes nothing.
    const int64_t hourAgo = c.now - 3600;
    if (store::registrationAttemptsFrom(db_, c.session.address, hourAgo) >= settings_.registrationsPerHour) {
        answer(c, OtherProblem, TooManyRegistrations, guest);
        return;
    }
    store::recordRegistrationAttempt(db_, c.session.address, c.now, hourAgo);
    const auto request = msg::read<msg::Registration>(c.message);
    store::Registration r;
    r.name = store::normaliseName(request.name);
    r.mobile = mobileDigits(request.mobile);
    r.bankAccount = trimmed(request.bankAccount);
    r.bankHolder = upper(trimmed(request.bankHolder));
    const std::string& password = request.password;
    r.sponsor = fieldText(trimmed(request.sponsor), 20);
    r.email = fieldText(trimmed(request.email), 64);
    r.bankName = upper(trimmed(request.bankName));
    r.address = c.session.address;
    // Each field's own rules first; whether the nickname or the account number is taken is
    // told only for a registration that could otherwise go through.
    const std::pair<const char*, const char*> problem =
        !store::validName(r.name)            ? std::pair{NickProblem, BadNick}
        : !digitsOnly(r.bankAccount, 5, 20)  ? std::pair{BankAccountProblem, BadBankAccount}
        : !validMobile(r.mobile)             ? std::pair{OtherProblem, BadMobile}
        : !validHolder(r.bankHolder)         ? std::pair{OtherProblem, BadHolder}
        : !store::validNewPassword(password) ? std::pair{OtherProblem, WeakPassword}
        : std::find(Banks.begin(), Banks.end(), r.bankName) == Banks.end()
            ? std::pair{OtherProblem, UnknownBank}
            : std::pair<const char*, const char*>{};
    if (problem.first) {
        answer(c, problem.first, problem.second, guest);
        return;
    }
    if (const auto taken = registrationTaken(r)) {
        answer(c, taken->first, taken->second, guest);
        return;
    }
    // Hashed off the event loop; what another registration took meanwhile is looked at again.
    hashThen(c, password, [this, r, guest, answer](Context& later, std::string hash) {
        if (const auto taken = registrationTaken(r)) {
            answer(later, taken->first, taken->second, guest);
            return;
        }
        store::registerAccount(db_, r, hash, later.now);
        qCInfo(lcGame, "registered %s", r.name.c_str());
        answer(later, "9", Registered, guest);
    });
}

void Game::onResetRequest(Context& c)
{
    c.session.served = true;
    commit_.closeAfter(c.id);
    // The same answer whether or not anything matches: the request cannot tell which accounts
    // exist. The operator confirms by calling the registered number and sets the password.
    const auto request = msg::read<msg::PasswordReset>(c.message);
    const std::string holder = upper(fieldText(trimmed(request.bankHolder), 30));
    const std::string number = fieldText(trimmed(request.bankAccount), 20);
    if (!holder.empty() && !number.empty() &&
        store::resetRequestsFrom(db_, c.session.address, c.now - 3600) < settings_.registrationsPerHour)
        store::recordResetRequest(db_, holder, number, store::accountByBank(db_, holder, number),
                                  c.session.address, c.now);
    send(c.id, msg::compose(msg::ResetAnswer{.code = 1, .text = ResetReceived}));
}

void Game::onPasswordChange(Context& c)
{
    const int64_t account = c.session.accountId;
    if (store::passwordChangeLocked(db_, account, c.now)) {
        send(c.id, msg::compose(msg::UserNotice{.text = ChangeLocked, .mode = ""}));
        send(c.id, msg::compose(msg::PasswordAnswer{.outcome = 0}));
        return;
    }
    // The old password is checked, then the new one hashed, both off the event loop; the
    // session's later requests wait for the answer.
    const auto request = msg::read<msg::PasswordChange>(c.message);
    checkThen(c, request.oldPassword,
              [this, newPassword = request.newPassword](Context& checked, bool oldOk) {
                  if (!oldOk) {
                      store::recordPasswordFailure(db_, checked.session.accountId, checked.now);
                      send(checked.id, msg::compose(msg::PasswordAnswer{.outcome = 0}));
                      return;
                  }
                  if (!store::validNewPassword(newPassword)) {
                      // The answer has no refusal of its own: the reason goes first as a notice.
                      send(checked.id, msg::compose(msg::UserNotice{.text = WeakPassword, .mode = ""}));
                      send(checked.id, msg::compose(msg::PasswordAnswer{.outcome = 0}));
                      return;
                  }
                  hashThen(checked, newPassword, [this](Context& hashed, std::string newHash) {
                      store::clearPasswordFailures(db_, hashed.session.accountId);
                      store::setPasswordHash(db_, hashed.session.accountId, newHash);
                      qCInfo(lcGame, "password changed for %s", hashed.session.name.c_str());
                      send(hashed.id, msg::compose(msg::PasswordAnswer{.outcome = 1}));
                  });
              });
}

} // namespace game
