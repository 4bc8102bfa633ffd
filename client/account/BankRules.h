#pragma once
// The rules of the bank windows apart from the windows: the checks of a withdrawal, a transfer
// and a deposit confirmation in their order, the questions asked before sending, the request
// texts and the texts of the answers.

#include <QChar>
#include <QLocale>
#include <QString>

#include <optional>
#include <string>

namespace BankRules {

enum class Box
{
    Password,
    Mobile,
    Nick,
    Amount
};

// A failed check: the text of the error box and the box that takes the focus.
struct Failure
{
    QString text;
    Box focus;
};

// The amount of a box as the checks read it: the value of its leading digits; nothing when it
// is past the largest signed 32-bit value (such an amount is refused like a wrong multiple).
std::optional<int> amountOf(const QString& text);

// A withdrawal: the password box (as typed), the amount box (trimmed) and the balance box.
std::optional<Failure> checkWithdrawal(const QString& password, const QString& amount, const QString& saldo);

// A transfer: the boxes as typed, the amount box trimmed, and the player's own name.
std::optional<Failure> checkTransfer(const QString& password, const QString& recipient, const QString& mobile,
                                     const QString& amount, const QString& saldo,
                                     const std::string& userName);

// A deposit confirmation: the amount box; the text of the failed check.
std::optional<QString> checkDeposit(const QString& amount);

// The questions asked before a request goes out (amounts grouped with the locale's separator).
QString withdrawalQuestion(const QString& amount, const QLocale& locale = QLocale());
QString transferQuestion(const QString& amount, const QString& recipient, const QLocale& locale = QLocale());
QString depositQuestion(const QString& amount, const QLocale& locale = QLocale());

// The requests.
std::string withdrawalRequest(const QString& amount, const QString& password);
std::string transferRequest(const QString& recipient, const QString& amount, const QString& password,
                            const QString& mobile);
std::string depositRequest(const QString& amount);

// The notice after a withdrawal or a transfer went through: "... berhasil", a line break,
// "Saldo sekarang = " and the new balance with "c".
QString doneText(bool transfer, std::string_view balance, const QLocale& locale = QLocale());
QString doneTitle(bool transfer);

// The "r" notice: the text without a leading "@", a line break and the new balance; and its
// title ("Info" when the server sent none).
QString balanceText(std::string_view text, std::string_view balance, const QLocale& locale = QLocale());
QString balanceTitle(std::string_view title);

// The box style of a "kdp" answer: 16 refused ("0"), 48 warning ("2"), 64 otherwise.
int depositAnswerStyle(std::string_view code);

// Typing rules of the bank boxes (a typed character; Backspace passes each).
bool amountAccepts(QChar c);    // the digits
bool nickAccepts(QChar c);      // a letter whose lower case is "a" to "z", the digits, the blank
bool fieldTextAccepts(QChar c); // anything but ";", which would split the request's fields

} // namespace BankRules
