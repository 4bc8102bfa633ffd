/*
 * Supplies the keyboard help as two parallel text columns and rewrites one word in the
 * announcement. Both columns come from one table, so a name and its keys stay on the same line.
 */
#include "info/InfoTexts.h"

#include <QStringList>

#include <string_view>

namespace InfoTexts {

namespace {

// One help line; its two halves are shown in separate columns.
struct KeyEntry
{
    const char* name;
    const char* keys;
};

// The order here is the order on screen. The texts are read as Latin-1, so other characters would
// come out wrong.
constexpr KeyEntry Keys[] = {
    {"Bet 50", ":    [Insert], [0], [N], [Klik Kiri]"},
    {"Bet receh", ":    [1] , [B], [Klik Kiri]"},
    {"Buang kartu", ":    [.], [Spasi], [Klik Kanan]"},
    {"Transfer", ":    [Enter], [Spasi], [M], [Klik Kiri]"},
    {"Coin in", ":    [+], [=], [Klik Kiri Credit]"},
    {"Coin out", ":    [-], [_], [Klik Kanan Credit]"},
    {"Colokan", ":    [Panah Naik], [Panah Turun], [Klik Colokan]"},
    {"Double bet", ":    [C]"},
    {"Bet besar", ":    [V]"},
    {"Bet kecil", ":    [X]"},
    {"Ganti kartu", ":    [F5]"},
    {"Gantung", ":    [F4]"},
};

// The pointer to member picks which half of each entry is collected.
QString joined(const char* KeyEntry::*column)
{
    QStringList lines;
    for (const KeyEntry& entry : Keys)
        lines << QString::fromLatin1(entry.*column);
    return lines.join(QStringLiteral("\r\n\r\n"));
}

} // namespace

std::string announcementShown(std::string text)
{
    constexpr std::string_view from = "Morvada";
    constexpr std::string_view to = "Kelvira";
    // The search goes on behind the inserted word, so replaced text is not scanned again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

QString keyboardNames()
{
    return joined(&KeyEntry::name);
}

QString keyboardKeys()
{
    return joined(&KeyEntry::keys);
}

} // namespace InfoTexts
