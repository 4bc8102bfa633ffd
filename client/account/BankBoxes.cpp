/*
 * Configures line edits for the bank windows through their read-only, echo and style settings and
 * a per-character validator.
 */
#include "account/BankBoxes.h"

#include "startup/InputNoise.h"

#include <algorithm>

namespace BankBoxes {

// One refused character makes the whole text Invalid; an empty text is Acceptable, since all_of
// holds for no characters.
QValidator::State TextRule::validate(QString& input, int& /*pos*/) const
{
    return std::all_of(input.begin(), input.end(), rule_) ? Acceptable : Invalid;
}

void makeLocked(QLineEdit* box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(212, 208, 200); }"));
}

void makePassword(ClientContext& ctx, QLineEdit* box)
{
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    box->setValidator(new TextRule(&BankRules::fieldTextAccepts, box));
    // The lambda keeps a reference to ctx, so ctx must outlive the box.
    QObject::connect(box, &QLineEdit::textChanged, box, [&ctx, box] { Global::InputNoise(ctx, box); });
}

} // namespace BankBoxes
