#include "account/BankRules.h"

#include "account/BankFormat.h"
#include "proto/Messages.h"
#include "proto/Text1252.h"

#include <limits>

namespace BankRules {

namespace {

// Bounds the cast in amountOf: 2147483647 still converts, 2147483648 gives nothing.
constexpr long long Largest = std::numeric_limits<int32_t>::max();

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The step is both the smallest amount and the multiple: 1500 fails with step 1000 (remainder 500)
// and passes with step 500. The missing value is tested first, as the later conditions dereference
// it.
std::optional<Failure> amountCheck(const QString& amount, const QString& saldo, int step)
{
    const std::optional<int> value = amountOf(amount);
    if (!value || *value < step || *value % step != 0)
        return Failure{QStringLiteral("Jumlah transfer harus nominal %1").arg(step), Box::Amount};
    // The balance is compared as a long long, so one above the 32-bit limit still works. An amount
    // equal to the balance passes.
    if (BankFormat::leadingValue(saldo) < *value)
        return Failure{QStringLiteral("Jumlah transfer melebihi saldo"), Box::Amount};
    return std::nullopt;
}

} // namespace

// Text without leading digits gives 0, not nothing; amountCheck then refuses it as smaller than
// the step.
std::optional<int> amountOf(const QString& text)
{
    const long long value = BankFormat::leadingValue(text);
    if (value > Largest)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<Failure> checkWithdrawal(const QString& password, const QString& amount, const QString& saldo)
{
    // Trimming serves only this blank test; the request carries the password as typed.
    if (password.trimmed().isEmpty())
        return Failure{QStringLiteral("Password tidak boleh kosong"), Box::Password};
    return amountCheck(amount, saldo, 1000);
}

// Empty boxes are reported before the name comparison and the amount, so the focus goes to the
// first box still to be filled.
std::optional<Failure> checkTransfer(const QString& password, const QString& recipient, const QString& mobile,
                                     const QString& amount, const QString& saldo, const std::string& userName)
{
    if (password.trimmed().isEmpty())
        return Failure{QStringLiteral("Password tidak boleh kosong"), Box::Password};
    if (recipient.trimmed().isEmpty())
        return Failure{QStringLiteral("Nama penerima tidak boleh kosong"), Box::Nick};
    if (mobile.trimmed().isEmpty())
        return Failure{QStringLiteral("No HP pengirim tidak boleh kosong"), Box::Mobile};
    // Case and outer blanks are ignored, so " ABC " counts as the player's own name "abc". The
    // user name is converted first because it is held in the wire encoding.
    if (recipient.trimmed().toLower() == fromWire(userName).trimmed().toLower())
        return Failure{QStringLiteral("Nama penerima tidak boleh sama dengan nama pengirim"), Box::Nick};
    return amountCheck(amount, saldo, 500);
}

std::optional<QString> checkDeposit(const QString& amount)
{
    const long long value = BankFormat::leadingValue(amount);
    // Covers an empty box and text that starts with something other than a digit, as both read as
    // 0.
    if (value <= 0)
        return QStringLiteral("Jumlah deposit tidak boleh kosong");
    if (value < 50000)
        return QStringLiteral("Jumlah deposit minimal 50 Ribu");
    // Both limits are inclusive: 50000 and 100000000 pass, 49999 and 100000001 do not.
    if (value > 100000000)
        return QStringLiteral("Jumlah deposit maksimal 100 Juta");
    return std::nullopt;
}

QString withdrawalQuestion(const QString& amount, const QLocale& locale)
{
    return QStringLiteral("Anda yakin untuk tarik deposit sebesar ") +
           BankFormat::grouped(amount.trimmed(), BankFormat::Zero::Empty, locale) + QStringLiteral("c ?");
}

// Grouping is for display only: with "." as separator, 5000 is asked as "5.000c", while
// transferRequest sends the amount it is given, trimmed.
QString transferQuestion(const QString& amount, const QString& recipient, const QLocale& locale)
{
    return QStringLiteral("Anda yakin ingin melakukan transfer sebesar ") +
           BankFormat::grouped(amount, BankFormat::Zero::Digit, locale) + QStringLiteral("c ke ") +
           recipient.trimmed() + QStringLiteral(" ?");
}

QString depositQuestion(const QString& amount, const QLocale& locale)
{
    return QStringLiteral("Kirim konfirmasi deposit sebesar IDR ") +
           BankFormat::grouped(amount, BankFormat::Zero::Empty, locale) + QStringLiteral(" ?");
}

std::string withdrawalRequest(const QString& amount, const QString& password)
{
    return msg::compose(msg::Withdrawal{.amount = toWire(amount.trimmed()), .password = toWire(password)});
}

std::string transferRequest(const QString& recipient, const QString& amount, const QString& password,
                            const QString& mobile)
{
    return msg::compose(msg::Transfer{.recipient = toWire(recipient.trimmed()),
                                      .amount = toWire(amount.trimmed()),
                                      .password = toWire(password),
                                      .mobile = toWire(mobile)});
}

std::string depositRequest(const QString& amount)
{
    return msg::compose(msg::DepositConfirm{.amount = toWire(amount)});
}

QString doneText(bool transfer, std::string_view balance, const QLocale& locale)
{
    return (transfer ? QStringLiteral("Transfer deposit antar pemain berhasil")
                     : QStringLiteral("Tarik deposit berhasil")) +
           QStringLiteral("\r\nSaldo sekarang = ") +
           BankFormat::grouped(balance, BankFormat::Zero::Digit, locale) + QLatin1Char('c');
}

QString doneTitle(bool transfer)
{
    return transfer ? QStringLiteral("Info Transfer Deposit") : QStringLiteral("Info Tarik Deposit");
}

QString balanceText(std::string_view text, std::string_view balance, const QLocale& locale)
{
    // Only one "@" is dropped, and only from this local view; the caller's string keeps it. The
    // empty test must come first, as front() needs a character.
    if (!text.empty() && text.front() == '@')
        text.remove_prefix(1);
    return fromWire(text) + QStringLiteral("\r\nSaldo sekarang = ") +
           BankFormat::grouped(balance, BankFormat::Zero::Digit, locale) + QLatin1Char('c');
}

QString balanceTitle(std::string_view title)
{
    return title.empty() ? QStringLiteral("Info") : fromWire(title);
}

int depositAnswerStyle(std::string_view code)
{
    if (code == "0")
        return 16;
    if (code == "2")
        return 48;
    // Any other code, an empty one included, ends up here.
    return 64;
}

bool amountAccepts(QChar c)
{
    return isDigit(c) || c == QLatin1Char('\b');
}

bool nickAccepts(QChar c)
{
    // Lowering first lets one range cover both cases; a letter such as "é" lies outside it and is
    // refused.
    const QChar lower = c.toLower();
    return (lower >= QLatin1Char('a') && lower <= QLatin1Char('z')) || isDigit(c) || c == QLatin1Char(' ') ||
           c == QLatin1Char('\b');
}

bool fieldTextAccepts(QChar c)
{
    return c != QLatin1Char(';');
}

} // namespace BankRules
