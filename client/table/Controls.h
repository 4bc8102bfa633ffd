#pragma once
// The player's keyboard and mouse at the table, with the guards that decide when input counts.
// Keys are Windows virtual-key codes (the window maps Qt's keys to them).

#include <initializer_list>

class TableContext;

namespace Controls {

namespace vk {
constexpr int Enter = 13, Space = 32, PageUp = 33, Up = 38, Down = 40, Insert = 45, Delete = 46;
constexpr int Key0 = 48, Key1 = 49, B = 66, C = 67, M = 77, N = 78, V = 86, X = 88, Z = 90;
constexpr int Numpad0 = 96, Numpad1 = 97, Multiply = 106, Add = 107, Subtract = 109, Decimal = 110,
              Divide = 111;
constexpr int F4 = 115, F7 = 118, Equals = 187, Minus = 189, Period = 190;
} // namespace vk

// True when key is one of keys.
inline bool keyIn(int key, std::initializer_list<int> keys)
{
    for (int k : keys)
        if (k == key)
            return true;
    return false;
}

enum class Button
{
    Left,
    Right
};

// Where a click on the table window landed.
enum class Place
{
    Other,
    CreditArea,
    RankArea,
    CardBand,
    Logo
};

// Hooks for what other parts of the table own (the double-up, the relayout on F7).
struct Hooks
{
    // A key while a win is pending that the double-up handles; returns true when it took it.
    bool (*gambleKey)(TableContext&, int key) = nullptr;
    void (*relayout)(TableContext&) = nullptr;
};

void keyDown(TableContext& ctx, int key, const Hooks& hooks = {});
void mouseUp(TableContext& ctx, Place place, Button button);

// Named actions (also used by the logo and card pictures).
void Bet(TableContext& ctx, int amount);
void deal(TableContext& ctx, bool minimumAtEveryStep);
void rankUp(TableContext& ctx);
void rankDown(TableContext& ctx);
void collect(TableContext& ctx);
void skipCount(TableContext& ctx);

// True when game input counts now (window enabled, no chat window, at the table, not busy,
// the after-round timer stopped, logged in).
bool inputAllowed(TableContext& ctx);

} // namespace Controls
