// The pictures the build stores decoded give the same pixels as their PNG files, as images and
// as the pixmaps the windows draw; a picture stored only as PNG has no decoded twin.
#include "platform/RawPicture.h"

#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

TEST(RawPicture, EveryStoredPictureIsItsPngDecoded)
{
    const QStringList names = QDir(QStringLiteral(":/art/raw")).entryList(QDir::Files);
    EXPECT_TRUE(names.contains(QStringLiteral("icon.png")));
    EXPECT_TRUE(names.contains(QStringLiteral("login_background.png")));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString png = QStringLiteral(":/art/") + name;
        const QImage raw = platform::rawPicture(png);
        ASSERT_FALSE(raw.isNull());
        const QImage decoded(png);
        EXPECT_EQ(raw.format(), decoded.format());
        EXPECT_TRUE(raw == decoded);
        EXPECT_TRUE(QPixmap::fromImage(raw).toImage() == QPixmap(png).toImage());
    }
}

TEST(RawPicture, PicturesWithoutADecodedTwinGiveNothing)
{
    for (const char* name :
         {":/art/about.png", ":/art/no_such_picture.png", ":/art/raw/icon.png", "icon.png", ""})
        EXPECT_TRUE(platform::rawPicture(QString::fromLatin1(name)).isNull()) << name;
}
