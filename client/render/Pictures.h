#pragma once
// The table's pictures (held by the hidden form frmTemp): glyph strips, card strips, logos,
// stars and jackpot pictures, loaded from the embedded artwork.

#include "render/PictureStrip.h"

#include <QImage>

#include <array>

class Pictures
{
  public:
    // Loads everything; false when a picture is missing (the rest is still loaded).
    bool Load();

    // Glyph strips by colour (0 green, 1 red, 2 yellow, 3 white): large and medium.
    std::array<PictureStrip, 4> PC_Font;
    std::array<PictureStrip, 4> PC_Font2;

    // Card strips: 0 the standard faces of the current display mode, 1 sport, 2 small.
    std::array<PictureStrip, 3> PC_Kartu;

    // The whole pictures.
    QImage imgStandard, imgLarge, imgBotak, imgDisplay;
    QImage img50, img60, imgStar, imgStarLarge, imgJPMedium, imgJPLarge;

    // PC_Kartu(0) takes imgStandard for medium (2), imgLarge otherwise.
    void SetStandardStripForMode(int displayMode);
    // The strip the table draws from for a card style (0 standard, 1 sport).
    const PictureStrip& CardStrip(int cardStyle) const;
};
