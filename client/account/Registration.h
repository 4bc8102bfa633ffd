#pragma once
// The rules of a registration: the banks offered, the checks in their order, the request.

#include <QString>

#include <array>
#include <optional>
#include <string>

namespace Registration {

// The banks offered, in order; the first is preselected.
inline const std::array<QString, 3> Banks = {QStringLiteral("BCA"), QStringLiteral("BNI"),
                                             QStringLiteral("MANDIRI")};

// The sponsor code of an ordinary registration from the login form.
inline const QString DefaultSponsor = QStringLiteral("KELVIRA");

// The texts of the form's boxes as the checks see them: nickname and holder trimmed, the
// passwords in lower case (normalised does that).
struct Fields
{
    QString sponsor;
    QString holder;
    QString account;
    QString nick;
    QString mobile;
    QString email;
    QString password;
    QString repeat;
    QString bank;
};
Fields normalised(Fields f);

enum class Box
{
    Sponsor,
    Holder,
    Account,
    Nick,
    Mobile,
    Email,
    Password,
    Repeat
};

struct Failure
{
    std::string text; // shown with the critical icon, titled "Error"
    Box focus;
};

// The checks in order on normalised fields; nothing when all pass. After the empty boxes, a
// box holding ";" is refused by name: the request's fields are split at it.
std::optional<Failure> check(const Fields& f);

// "rb:" nick ";" mobile ";" account ";" holder ";" password ";" sponsor ";" e-mail ";" bank ";tikus".
std::string Request(const Fields& f);

} // namespace Registration
