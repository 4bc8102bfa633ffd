#pragma once
// The table's pictures (held by the hidden form frmTemp): glyph strips, card strips, logos,
// stars and jackpot pictures, loaded from the embedded artwork.

#include "render/PictureStrip.h"

#include <QImage>
#include <QPixmap>
#include <QString>

#include <array>
#include <memory>

class Pictures
{
  public:
    // Loads everything at a scale: 1, or 2 for the twice-size pictures of high-density
    // screens, whose images carry that pixel ratio. False when a picture is missing (the rest
    // is still loaded).
    bool load(int scale = 1);
    int scale() const { return scale_; }

    // The twice-size set beside this one, from the resource file art@2x.rcc in the program's
    // folder (or the given one); false, and no set, when it cannot be loaded.
    bool loadSharp(const QString& resourceFile = {});
    std::shared_ptr<Pictures> Sharp; // shared by copies of this set
    // The set for a surface of that pixel ratio: the sharp set at 2 when loaded, else this.
    const Pictures& forScale(int scale) const { return scale == 2 && Sharp ? *Sharp : *this; }

    // Glyph strips by colour (0 green, 1 red, 2 yellow, 3 white): large and medium.
    std::array<PictureStrip, 4> PC_Font;
    std::array<PictureStrip, 4> PC_Font2;

    // Card strips: 0 the standard faces of the current display mode, 1 sport, 2 small.
    std::array<PictureStrip, 3> PC_Kartu;

    // The whole pictures.
    QImage imgStandard, imgLarge, imgBotak, imgDisplay;
    QImage img50, img60, imgStar, imgStarLarge, imgJPMedium, imgJPLarge;

    // PC_Kartu(0) takes imgStandard for medium (2), imgLarge otherwise.
    void setStandardStripForMode(int displayMode);
    // The strip the table draws from for a card style (0 standard, 1 sport).
    const PictureStrip& cardStrip(int cardStyle) const;

  private:
    int scale_ = 1;
};

// Makes the twice-size pictures (name@2x.png under /art) available from the resource file
// art@2x.rcc in the program's folder (or the given one); true when they are. Registers the
// file once per process.
bool registerSharpArt(const QString& resourceFile = {});

// A picture of the artwork for a screen of that pixel ratio: above 1 its twice-size twin
// (pixel ratio 2, the same size in logical pixels) when available, else the picture itself.
QPixmap artPixmap(const QString& name, qreal ratio);
