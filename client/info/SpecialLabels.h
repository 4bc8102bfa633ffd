#pragma once
// The texts of the special-hands window: fixed-width prefixes in a monospaced font, the time as
// "dd-MM hh:mm:ss" and the score grouped by thousands.

#include <QLocale>
#include <QString>

#include <string>
#include <string_view>

struct SpecialHand;

namespace special {

// The six labels of the window, in the order table, time, kind, player, score, bet.
struct Labels
{
    QString table, time, kind, player, score, bet;
};

// The labels with their bare prefixes; the table label names the table chosen in the lobby.
Labels emptyLabels(std::string_view tableNo);

// The labels of one record.
Labels recordLabels(std::string_view tableNo, const SpecialHand& hand,
                    const QLocale& locale = QLocale::system());

// A date and time as "dd-MM hh:mm:ss"; a text that is not one comes back unchanged.
QString timeText(std::string_view time);

// The score grouped by thousands with the locale's separator; zero (or no number) is empty.
QString scoreText(std::string_view score, const QLocale& locale = QLocale::system());

} // namespace special
