#pragma once
// The rules of the password reset request: what its two boxes take, its checks in order, the
// request text and the notice the form opens with.

#include <QChar>
#include <QString>
#include <QValidator>

#include <optional>
#include <string>

namespace ResetRequest {

// The holder's name: letters (taken as capitals), the blank and "/". Backspace passes.
bool HolderAccepts(QChar c);
// The account number: the digits. Backspace passes.
bool AccountAccepts(QChar c);

// Keeps pasted or dropped text in the holder box to its rule, letters turned into capitals;
// text with a refused character is refused as a whole.
class HolderRule : public QValidator
{
  public:
    explicit HolderRule(QObject* parent) : QValidator(parent) {}
    State validate(QString& input, int& pos) const override;
};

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
std::optional<Failure> Check(const QString& holder, const QString& account);

// "rx:" holder ";" account number, both as typed (not trimmed).
std::string Request(const QString& holder, const QString& account);

// The warning the form opens with: four lines, each ended by CR LF.
inline const QString Notice = QStringLiteral("Dengan melakukan [reset password], \r\n"
                                             "semua credit yang tersisa di username \r\n"
                                             "akan otomatis di cancel ke rekening \r\n"
                                             "terdaftar dan tidak bisa dibatalkan.\r\n");

} // namespace ResetRequest
