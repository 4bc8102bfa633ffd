#pragma once
// The rules of the password reset request: its checks in order, the request text and the
// notice the form opens with. Its boxes take the typing rules of AccountTyping.

#include <QString>

#include <optional>
#include <string>

namespace ResetRequest {

enum class Box
{
    Holder,
    Account
};

struct Failure
{
    std::string text; // shown with the critical icon, titled "Error"
    Box focus;
};

// The checks of a submit, in order; nothing when both boxes are filled.
std::optional<Failure> check(const QString& holder, const QString& account);

// "rx:" holder ";" account number, both as typed (not trimmed).
std::string Request(const QString& holder, const QString& account);

// The warning the form opens with: four lines, each ended by CR LF.
inline const QString Notice = QStringLiteral("Dengan melakukan [reset password], \r\n"
                                             "semua credit yang tersisa di username \r\n"
                                             "akan otomatis di cancel ke rekening \r\n"
                                             "terdaftar dan tidak bisa dibatalkan.\r\n");

} // namespace ResetRequest
