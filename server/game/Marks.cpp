/*
 * Turns a special hand into a one-character mark, a short code or an announcement text, and keeps
 * the string of recent marks. A row outside 1 to 4 counts as 4, and a jackpot hit takes precedence
 * over murni.
 */
#include "game/Marks.h"

#include <array>

namespace game {

char markCode(const SpecialKind& k)
{
    const int row = k.row >= 1 && k.row <= 4 ? k.row : 4;
    // A jackpot hit on row 2 at full bet gives group 9, entry 40 and character 105, 'i'.
    const int group = (k.jackpotHit ? 8 : k.murni ? 4 : 0) + (row - 1);
    const int entry = group * 4 + (k.fullBet ? 4 : 1);
    return static_cast<char>(65 + entry);
}

std::string pushMark(std::string_view marks, char code)
{
    std::string out(1, code);
    // Newest first, ten at most: the oldest mark falls off, and a shorter string is kept whole.
    out += marks.substr(0, 9);
    return out;
}

std::string kindCode(const SpecialKind& k)
{
    static constexpr std::array<const char*, 4> names{"RF", "5K", "SF", "4K"};
    const int row = k.row >= 1 && k.row <= 4 ? k.row : 4;
    std::string out = k.jackpotHit ? "j" : k.murni ? "NJ" : "";
    out += names[static_cast<size_t>(row - 1)];
    out += k.fullBet ? "f" : "1";
    return out;
}

std::string announcement(const SpecialKind& k, std::string_view player, long long tableNo)
{
    static constexpr std::array<const char*, 4> words{"ROYAL FLUSH", "5K", "STR FLUSH", "4K"};
    const int row = k.row >= 1 && k.row <= 4 ? k.row : 4;
    std::string hand = words[static_cast<size_t>(row - 1)];
    if (k.jackpotHit)
        hand = "JP " + hand;
    else if (k.murni)
        hand += " MURNI";
    std::string out = "Selamat! ";
    out += player;
    out += " dapat " + hand + " di meja " + std::to_string(tableNo) + " ";
    return out;
}

} // namespace game
