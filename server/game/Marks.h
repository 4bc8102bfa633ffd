#pragma once
// The words of a special hand: the lobby's mark code, the special-hands list's kind code, and
// the announcement every logged-in player sees.

#include <string>
#include <string_view>

namespace game {

// row: the special row 1..4 (for a jackpot hit, the row it moved to).
struct SpecialKind
{
    int row = 0;
    bool murni = false;
    bool jackpotHit = false;
    bool fullBet = false; // the round's total bet was 200
};

// One character: ROYAL, 5K, STR, 4K with m for MURNI and jp for a hit; the "f" entry of the
// group at a full bet, else its first plain entry.
char markCode(const SpecialKind& k);

// New marks for a table: the code in front, at most ten kept.
std::string pushMark(std::string_view marks, char code);

// The kind code of the special-hands list: "j" for a hit or "NJ" for MURNI, then RF, 5K, SF or
// 4K, then "f" at a full bet or "1".
std::string kindCode(const SpecialKind& k);

// The running-text announcement, with the words the client picks its song by.
std::string announcement(const SpecialKind& k, std::string_view player, long long tableNo);

} // namespace game
