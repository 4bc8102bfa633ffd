/*
 * Defines which characters each account box takes and applies such a rule to whole texts. The
 * functions ending in Accepts judge one character and are handed to validators as plain function
 * pointers; CapitalsRule is the validator that also changes the text.
 */
#include "account/TypingRules.h"

#include <algorithm>

namespace AccountTyping {

namespace {

bool isLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isBackspace(QChar c)
{
    return c == QLatin1Char('\b');
}

} // namespace

bool holderAccepts(QChar c)
{
    return isLetter(c) || c == QLatin1Char(' ') || c == QLatin1Char('/') || isBackspace(c);
}

bool accountAccepts(QChar c)
{
    return isDigit(c) || isBackspace(c);
}

bool nickAccepts(QChar c)
{
    return isLetter(c) || isDigit(c) || c == QLatin1Char(' ') || isBackspace(c);
}

bool mobileAccepts(QChar c)
{
    return isDigit(c) || c == QLatin1Char(' ') || isBackspace(c);
}

bool newPasswordAccepts(QChar c)
{
    return isLetter(c) || isDigit(c) || c == QLatin1Char(' ') || isBackspace(c);
}

QValidator::State CapitalsRule::validate(QString& input, int& /*pos*/) const
{
    // An empty text passes, so a box can be cleared. Intermediate is not used: a text is either
    // taken or refused.
    if (!std::all_of(input.begin(), input.end(), rule_))
        return Invalid;
    // Written back through the reference, which is how a QValidator changes what the box shows.
    input = input.toUpper();
    return Acceptable;
}

} // namespace AccountTyping
