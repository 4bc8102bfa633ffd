#pragma once
// The typing rules of the account windows' boxes, for a typed character and for pasted or
// dropped text alike. Letters are "a" to "z" in either case; Backspace passes every rule.

#include <QChar>
#include <QValidator>

namespace AccountTyping {

// A bank account holder's name: letters (taken as capitals), the blank and "/".
bool holderAccepts(QChar c);
// A bank account number: the digits.
bool accountAccepts(QChar c);
// A nickname: letters (taken as capitals), the digits and the blank.
bool nickAccepts(QChar c);
// A mobile number: the digits and the blank.
bool mobileAccepts(QChar c);
// A registration password: letters, the digits and the blank.
bool newPasswordAccepts(QChar c);

// Keeps text that enters a box to a rule with its letters turned into capitals (typed text
// too); text with a refused character is refused as a whole.
class CapitalsRule : public QValidator
{
  public:
    using Rule = bool (*)(QChar);
    CapitalsRule(Rule rule, QObject* parent) : QValidator(parent), rule_(rule) {}
    State validate(QString& input, int& pos) const override;

  private:
    Rule rule_;
};

} // namespace AccountTyping
