/*
 * Builds the six caption lines for a special hand. emptyLabels supplies the fixed prefixes with
 * the table number, and recordLabels appends the record's values to them, passing time and score
 * through their own formatters.
 */
#include "info/SpecialLabels.h"

#include "model/TableEntry.h"
#include "proto/MessageText.h"
#include "proto/Text1252.h"

#include <QDateTime>

#include <array>
#include <cmath>

namespace special {

namespace {

QString trimmed(std::string_view text)
{
    return fromWire(text).trimmed();
}

} // namespace

Labels emptyLabels(std::string_view tableNo)
{
    // The values are positional and must follow the field order of Labels.
    return {QStringLiteral("MEJA  : ") + trimmed(tableNo),
            QStringLiteral("JAM   : "),
            QStringLiteral("TIPE  : "),
            QStringLiteral("NAMA  : "),
            QStringLiteral("SCORE : "),
            QStringLiteral("BET   : ")};
}

Labels recordLabels(std::string_view tableNo, const SpecialHand& hand, const QLocale& locale)
{
    Labels l = emptyLabels(tableNo);
    l.time += timeText(hand.Time);
    l.kind += fromWire(hand.Kind);
    l.player += fromWire(hand.Player);
    l.score += scoreText(hand.Score, locale);
    l.bet += fromWire(hand.Bet);
    return l;
}

QString timeText(std::string_view time)
{
    const QString text = fromWire(time).trimmed();
    // The first format that fits wins, so day-first beats month-first: "03/04/2024 10:00:00"
    // becomes "03-04 10:00:00", the third of April, while "04/25/2024 10:00:00" fits only the
    // month-first form.
    static constexpr std::array<const char*, 6> formats = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
                                                           "dd/MM/yyyy HH:mm:ss", "MM/dd/yyyy HH:mm:ss",
                                                           "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"};
    for (const char* format : formats) {
        const QDateTime at = QDateTime::fromString(text, QString::fromLatin1(format));
        if (at.isValid())
            return at.toString(QStringLiteral("dd-MM hh:mm:ss"));
    }
    // Text that fits no format is shown as received, untrimmed.
    return fromWire(time);
}

QString scoreText(std::string_view score, const QLocale& locale)
{
    const double value = std::round(msg::Val(score));
    // Anything that rounds to zero, such as 0.4, leaves the score blank.
    if (value == 0)
        return {};
    QLocale grouped = locale;
    // Grouping is switched on in a copy, so 1234567 shows separators even if the caller's locale
    // omits them.
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    // The integer overload prints all digits, where the one for double could switch to an
    // exponent.
    return grouped.toString(static_cast<qlonglong>(value));
}

} // namespace special
