#pragma once
// The rules of the password change at the table: what the three boxes take, the checks of an
// attempt in their order, and the request text.

#include <QChar>
#include <QString>

#include <optional>
#include <string>

namespace PasswordChange {

// A character typed or pasted into one of the three boxes: letters in either case, the
// digits and "_". Backspace passes as well; the blank does not.
bool accepts(QChar c);

enum class Box
{
    Old,
    New,
    Repeat
};

// A failed check: the text for the status line and the error box, and the box that takes
// the focus.
struct Failure
{
    QString text;
    Box focus;
};

// The checks of one attempt, in order, on the trimmed texts; nothing when all pass.
std::optional<Failure> check(const QString& oldPassword, const QString& newPassword, const QString& repeat);

// The request: "l:" user ";" old ";" new.
std::string Request(const std::string& user, const QString& oldPassword, const QString& newPassword);

// The status texts of the progress and of the two answers.
inline const QString Sending = QStringLiteral(" Proses ganti password sedang dilakukan...");
inline const QString Changed = QStringLiteral(" Ganti password berhasil dilakukan");
inline const QString Refused = QStringLiteral(" Password lama tidak sama, ganti password ditolak");

} // namespace PasswordChange
