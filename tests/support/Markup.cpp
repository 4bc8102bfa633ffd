/*
 * Writes a red picture to a temporary folder and offers markup that refers to it; a drawn widget
 * is then searched for that exact red.
 */
#include "support/Markup.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTextDocument>
#include <QWidget>

MarkupProbe::MarkupProbe() : picture_(dir_.filePath(QStringLiteral("red.png")))
{
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    // PNG is lossless, so the pixels stay exactly (255, 0, 0).
    red.save(picture_);
}

std::string MarkupProbe::text() const
{
    return "<b>tebal</b> <a href=\"http://x\">tautan</a><img src=\"" + picture_.toStdString() + "\">";
}

bool MarkupProbe::showsPicture(QWidget* widget)
{
    // In RGB32 each pixel reads as opaque, as qRgb() gives it, so the comparison is exact.
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == qRgb(255, 0, 0))
                return true;
    return false;
}

bool MarkupProbe::takesMarkup(const QLabel* label)
{
    switch (label->textFormat()) {
    case Qt::RichText:
    case Qt::MarkdownText:
        return true;
    case Qt::AutoText:
        return Qt::mightBeRichText(label->text());
    default:
        return false;
    }
}
