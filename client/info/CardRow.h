#pragma once
// Seven small card pictures in a black frame, as the history and special-hands windows show a
// hand. Odd positions may sit lower than the even ones.

#include "render/PictureStrip.h"

#include <QFrame>

#include <array>

class QLabel;

class CardRow : public QFrame
{
    Q_OBJECT
  public:
    // oddDrop: how many pixels the odd positions (1, 3, 5) sit lower.
    CardRow(QWidget* parent, int gap, int oddDrop);

    // Card codes 1 to 54 show cell code - 1 of the small card strip; anything else shows nothing.
    void showCards(const std::array<int, 7>& codes);

    // The size the row needs.
    QSize rowSize() const;

    std::array<QLabel*, 7> Image1{};

    // The small card strip, loaded once per program.
    static const PictureStrip& smallCards();

  private:
    int gap_;
    int oddDrop_;
};
