#pragma once
// The kinds of box the bank windows use, set up in one place.

#include "account/BankRules.h"

#include <QLineEdit>
#include <QValidator>

class ClientContext;

namespace BankBoxes {

// Text that enters a box some other way than typing is kept to a rule as a whole.
class TextRule : public QValidator
{
  public:
    using Rule = bool (*)(QChar);
    TextRule(Rule rule, QObject* parent) : QValidator(parent), rule_(rule) {}
    State validate(QString& input, int& pos) const override;

  private:
    Rule rule_;
};

// A locked box with a grey background.
void makeLocked(QLineEdit* box);
// A password box: bullets, no ";", the input noise on every change.
void makePassword(ClientContext& ctx, QLineEdit* box);

} // namespace BankBoxes
