/*
 * Holds the decisions of a password change without any window: which characters count, whether an
 * attempt may be sent, and the request text. check stops at the first failure, so the order of its
 * tests decides which message and which focus the player gets.
 */
#include "account/PasswordChange.h"

#include "proto/Messages.h"
#include "proto/Text1252.h"

#include <algorithm>

namespace PasswordChange {

namespace {

// Plain "0" to "9" only, unlike QChar::isDigit, which also takes digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

bool accepts(QChar c)
{
    return isLetter(c) || isDigit(c) || c == QLatin1Char('_') || c == QLatin1Char('\b');
}

std::optional<Failure> check(const QString& oldPassword, const QString& newPassword, const QString& repeat)
{
    // The empty boxes come first so that they get their own text and not the one about the length.
    if (oldPassword.isEmpty())
        return Failure{QStringLiteral(" Password lama harus diisi"), Box::Old};
    if (newPassword.isEmpty())
        return Failure{QStringLiteral(" Password baru harus diisi"), Box::New};
    if (newPassword.size() < 6)
        return Failure{QStringLiteral(" Password baru minimal 6 karakter"), Box::New};
    if (repeat != newPassword)
        return Failure{QStringLiteral(" Ulangan password baru tidak sama"), Box::Repeat};
    const bool hasDigit = std::any_of(newPassword.begin(), newPassword.end(), isDigit);
    // Anything but a digit counts as the other kind: "12345_" passes, while "123456" and "abcdef"
    // fail.
    const bool hasOther =
        std::any_of(newPassword.begin(), newPassword.end(), [](QChar c) { return !isDigit(c); });
    if (!hasDigit || !hasOther)
        return Failure{QStringLiteral(" Password harus kombinasi huruf dan angka"), Box::New};
    return std::nullopt;
}

std::string Request(const std::string& user, const QString& oldPassword, const QString& newPassword)
{
    return msg::compose(msg::PasswordChange{
        .user = user, .oldPassword = toWire(oldPassword), .newPassword = toWire(newPassword)});
}

} // namespace PasswordChange
