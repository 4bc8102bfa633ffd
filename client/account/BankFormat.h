#pragma once
// How the bank windows show amounts and times: digits grouped by thousands with the system's
// grouping separator, and "dd-mm hh:mm" for the history's dates. A text that is not a number
// (or not a date) is shown unchanged.

#include <QLocale>
#include <QString>

#include <string_view>

namespace BankFormat {

enum class Zero
{
    Empty, // "###,###" and "###,###,###": zero gives an empty text
    Digit  // "###,###,###0": zero gives "0"
};

// The number in text (blanks around it allowed, an optional sign and fraction; the fraction
// rounds to the nearest whole number, halves away from zero) grouped by thousands with the
// locale's grouping separator. Anything else comes back unchanged.
QString grouped(const QString& text, Zero zero, const QLocale& locale = QLocale());
QString grouped(std::string_view wireText, Zero zero, const QLocale& locale = QLocale());

// "yyyy-mm-dd hh:mm[:ss]" (also with "T" between date and time, or "/" between date parts)
// as "dd-mm hh:mm"; anything else unchanged.
QString dayTime(const QString& text);

// The text with every "," and "." removed: a grouped figure read back as plain digits, whichever
// separator the system uses.
QString buangKoma(const QString& text);

// The value of the leading digits of text (blanks ignored, as a box's amount is read); 0 when
// there are none. Values past 10^15 stop growing.
long long leadingValue(const QString& text);

} // namespace BankFormat
