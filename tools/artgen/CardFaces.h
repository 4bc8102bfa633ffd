#pragma once
// One card face, drawn in a design box of 165 x 318 units; the painter's transform scales it.

#include <QPainter>

namespace art {

inline constexpr qreal CardUnitsW = 165.0;
inline constexpr qreal CardUnitsH = 318.0;

// cell: 0..51 the cards by suit rows (spades, hearts, diamonds, clubs) and rank ace to king,
// 52 the black joker, 53 the red joker, 54 the back.
void PaintStandardCard(QPainter& p, int cell);
void PaintSportCard(QPainter& p, int cell);

} // namespace art
