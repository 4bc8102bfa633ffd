#include "render/Pictures.h"

#include "render/ArtNames.h"

namespace {

QImage LoadImage(const char* name, bool& ok)
{
    QImage img(QString::fromLatin1(name));
    if (img.isNull())
        ok = false;
    else if (img.format() != QImage::Format_RGB32 && !img.hasAlphaChannel())
        img = img.convertToFormat(QImage::Format_RGB32);
    return img;
}

} // namespace

bool Pictures::Load()
{
    bool ok = true;
    for (size_t c = 0; c < 4; ++c) {
        PC_Font[c] = PictureStrip(LoadImage(art::FontLarge[c], ok), 8, 5);
        PC_Font2[c] = PictureStrip(LoadImage(art::FontMedium[c], ok), 8, 5);
    }
    imgStandard = LoadImage(art::CardsStandard, ok);
    imgLarge = LoadImage(art::CardsLarge, ok);
    imgBotak = LoadImage(art::CardsSport, ok);
    imgDisplay = LoadImage(art::CardsSmall, ok);
    img50 = LoadImage(art::Logo50, ok);
    img60 = LoadImage(art::Logo60, ok);
    imgStar = LoadImage(art::Star, ok);
    imgStarLarge = LoadImage(art::StarLarge, ok);
    imgJPMedium = LoadImage(art::JackpotMedium, ok);
    imgJPLarge = LoadImage(art::JackpotLarge, ok);
    SetStandardStripForMode(2);
    PC_Kartu[1] = PictureStrip(imgBotak, 13, 5);
    PC_Kartu[2] = PictureStrip(imgDisplay, 13, 5);
    return ok;
}

void Pictures::SetStandardStripForMode(int displayMode)
{
    PC_Kartu[0] = PictureStrip(displayMode == 2 ? imgStandard : imgLarge, 13, 5);
}

const PictureStrip& Pictures::CardStrip(int cardStyle) const
{
    return PC_Kartu[cardStyle == 1 ? 1 : 0];
}
