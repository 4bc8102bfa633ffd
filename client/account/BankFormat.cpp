/*
 * Turns amounts and times from the server or from a box into display text, and reads box text back
 * into numbers. A regular expression decides whether a text has the expected shape, and text that
 * fails comes back as it was.
 */
#include "account/BankFormat.h"

#include "proto/Text1252.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace BankFormat {

QString grouped(const QString& text, Zero zero, const QLocale& locale)
{
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d+)(?:\\.(\\d*))?$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch m = number.match(trimmed);
    // At most 15 digits go on, so neither the conversion nor the rounding below can overflow a
    // long long.
    if (!m.hasMatch() || m.captured(2).size() > 15)
        return text;
    long long value = m.captured(2).toLongLong();
    const QString fraction = m.captured(3);
    // The first fraction digit alone decides: 1234.5 becomes 1235 and 1234.49 stays 1234.
    if (!fraction.isEmpty() && fraction.front() >= QLatin1Char('5'))
        ++value;
    // Tested after rounding, so 0.4 counts as zero and -0.4 loses its sign.
    if (value == 0)
        return zero == Zero::Digit ? QStringLiteral("0") : QString();
    const QString digits = QString::number(value);
    QString out;
    const QString separator = locale.groupSeparator();
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 is split
        // before index 1 (six left) and index 4 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return m.captured(1) == QLatin1String("-") ? QLatin1Char('-') + out : out;
}

QString grouped(std::string_view wireText, Zero zero, const QLocale& locale)
{
    return grouped(fromWire(wireText), zero, locale);
}

QString dayTime(const QString& text)
{
    static const QRegularExpression stamp(
        QStringLiteral("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch m = stamp.match(text.trimmed());
    if (!m.hasMatch())
        return text;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(),
                     m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    // The pattern checks only the shape, so month 13 or hour 25 is caught here.
    if (!date.isValid() || !time.isValid())
        return text;
    return QDateTime(date, time).toString(QStringLiteral("dd-MM HH:mm"));
}

QString buangKoma(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char(','));
    out.remove(QLatin1Char('.'));
    return out;
}

long long leadingValue(const QString& text)
{
    constexpr long long Ceiling = 1'000'000'000'000'000LL;
    long long value = 0;
    for (QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // The test comes before the multiplication, so the result stays below 10^16; later digits
        // are passed over.
        if (value < Ceiling)
            value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace BankFormat
