#include "render/Pictures.h"

#include "platform/RawPicture.h"
#include "render/ArtNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QResource>

namespace {

// The resource of a picture at a scale: name.png, or name@2x.png at twice the size.
QString atScale(const char* name, int scale)
{
    QString path = QString::fromLatin1(name);
    // The mark goes in front of the last four characters, so a name must end in an extension such
    // as ".png".
    if (scale == 2)
        path.insert(path.size() - 4, QStringLiteral("@2x"));
    return path;
}

// ok is lowered on a failure and never raised, so one flag can collect the result of many calls.
// Pictures with an alpha channel keep their format.
QImage loadImage(const char* name, int scale, bool& ok)
{
    QImage img(atScale(name, scale));
    if (img.isNull())
        ok = false;
    else if (img.format() != QImage::Format_RGB32 && !img.hasAlphaChannel())
        img = img.convertToFormat(QImage::Format_RGB32);
    img.setDevicePixelRatio(scale);
    return img;
}

} // namespace

bool registerSharpArt(const QString& resourceFile)
{
    // Registered once per process: a later caller finds the pictures in place.
    if (QFileInfo::exists(atScale(art::Icon, 2)))
        return true;
    const QString file =
        resourceFile.isEmpty()
            ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("art@2x.rcc"))
            : resourceFile;
    return QResource::registerResource(file);
}

QPixmap artPixmap(const QString& name, qreal ratio)
{
    if (ratio > 1.0 && name.endsWith(QLatin1String(".png")) && registerSharpArt()) {
        QPixmap sharp(QString(name).insert(name.size() - 4, QStringLiteral("@2x")));
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2);
            return sharp;
        }
    }
    // The start-up pictures are stored decoded by the build.
    if (QImage raw = platform::rawPicture(name); !raw.isNull())
        return QPixmap::fromImage(std::move(raw));
    return QPixmap(name);
}

bool Pictures::loadSharp(const QString& resourceFile)
{
    // The old set goes first, so after a failure forScale falls back to this set.
    Sharp.reset();
    if (!registerSharpArt(resourceFile))
        return false;
    auto sharp = std::make_shared<Pictures>();
    if (!sharp->load(2))
        return false;
    // The mode is not stored, so it is inferred from the strip's width. Modes 3 and 4 use the same
    // strip, and 3 stands for both.
    sharp->setStandardStripForMode(PC_Kartu[0].picture().width() == imgLarge.width() ? 3 : 2);
    Sharp = std::move(sharp);
    return true;
}

bool Pictures::load(int scale)
{
    scale_ = scale == 2 ? 2 : 1;
    scale = scale_;
    bool ok = true;
    for (size_t c = 0; c < 4; ++c) {
        PC_Font[c] = PictureStrip(loadImage(art::FontLarge[c], scale, ok), 8, 5);
        PC_Font2[c] = PictureStrip(loadImage(art::FontMedium[c], scale, ok), 8, 5);
    }
    imgStandard = loadImage(art::CardsStandard, scale, ok);
    imgLarge = loadImage(art::CardsLarge, scale, ok);
    imgBotak = loadImage(art::CardsSport, scale, ok);
    imgDisplay = loadImage(art::CardsSmall, scale, ok);
    img50 = loadImage(art::Logo50, scale, ok);
    img60 = loadImage(art::Logo60, scale, ok);
    imgStar = loadImage(art::Star, scale, ok);
    imgStarLarge = loadImage(art::StarLarge, scale, ok);
    imgJPMedium = loadImage(art::JackpotMedium, scale, ok);
    imgJPLarge = loadImage(art::JackpotLarge, scale, ok);
    // Needs imgStandard to be loaded already. It also resets the strip to medium, so the mode must
    // be set again after a reload.
    setStandardStripForMode(2);
    PC_Kartu[1] = PictureStrip(imgBotak, 13, 5);
    PC_Kartu[2] = PictureStrip(imgDisplay, 13, 5);
    return ok;
}

void Pictures::setStandardStripForMode(int displayMode)
{
    PC_Kartu[0] = PictureStrip(displayMode == 2 ? imgStandard : imgLarge, 13, 5);
    if (Sharp)
        Sharp->setStandardStripForMode(displayMode);
}

const PictureStrip& Pictures::cardStrip(int cardStyle) const
{
    // Any style other than 1 gets the standard strip; the small cards in strip 2 are not reachable
    // here.
    return PC_Kartu[cardStyle == 1 ? 1 : 0];
}
