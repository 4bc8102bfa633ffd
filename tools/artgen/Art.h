#pragma once
// The pictures artgen draws, one function per picture family.

#include <QImage>
#include <QString>

namespace art {

// Glyph strip of 8 x 5 cells: large (24 x 23 cells) or medium (16 x 15); colour 0 green,
// 1 red, 2 yellow, 3 white.
QImage GlyphStrip(bool large, int colour);

// Card strips of 13 x 5 cells (row 5: black joker, red joker, back, then key green).
enum class CardLook
{
    Standard,
    Sport
};
QImage cardStrip(CardLook look, int cellW, int cellH);

// Logos, stars, jackpot badges, the program icon and the about picture.
QImage Logo(int w, int h);
QImage Star(int size);
QImage JackpotBadge(int w, int h);
QImage Icon(int size);
QImage About();

// Login window background and picture buttons; updater background and bar.
QImage LoginBackground();
enum class ButtonLook
{
    Normal,
    Highlighted,
    Disabled
};
QImage LoginButton(const QString& caption, int w, int h, ButtonLook look);
QImage UpdaterBackground();
QImage UpdaterBar();

// The two card-reading rule tables.
QImage RulesOneStep();
QImage RulesTwoSteps();

} // namespace art
