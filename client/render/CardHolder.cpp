/*
 * Keeps each holder's picture as a bitmap with transparent pixels and paints it over the parent,
 * while mouse events leave as signals carrying the holder's index. A picture enters through
 * setPicture, which fits it to the holder's size, then passes setPictureFile and keyedImage before
 * update() asks for a repaint. Code that changes the stored bitmap in place has to call
 * refreshPicture afterwards, since the change alone causes no repaint.
 */
#include "render/CardHolder.h"

#include "render/Brightness.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

QImage keyedImage(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QImage out = picture.format() == QImage::Format_RGB32 ? picture.copy()
                                                          : picture.convertToFormat(QImage::Format_RGB32);
    out.reinterpretAsFormat(QImage::Format_ARGB32); // same bits: every pixel opaque
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (row[x] == brightness::KeyGreen)
                row[x] = brightness::ClearKey;
    }
    return out;
}

CardHolder::CardHolder(int index, QWidget* parent) : QWidget(parent), index_(index)
{
    setAttribute(Qt::WA_NoSystemBackground, true);
    setAutoFillBackground(false);
    hide();
}

void CardHolder::setPicture(const QImage& picture)
{
    // A picture of pixel ratio 2 keeps its pixels: twice the holder's size in each direction.
    QImage img = picture;
    const qreal ratio = picture.devicePixelRatio();
    const QSize pixels = size() * ratio;
    // A null picture or a holder without an area skips the scaling. A 60 x 80 holder given a
    // picture of ratio 2 wants 120 x 160 pixels, and setting the ratio again keeps it drawn at 60
    // x 80.
    if (!img.isNull() && !size().isEmpty() && img.size() != pixels) {
        img = img.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        img.setDevicePixelRatio(ratio);
    }
    setPictureFile(img);
}

void CardHolder::setPictureFile(const QImage& image)
{
    image_ = keyedImage(image);
    refreshPicture();
}

void CardHolder::refreshPicture()
{
    update();
}

void CardHolder::paintEvent(QPaintEvent* event)
{
    if (image_.isNull())
        return;
    QPainter p(this);
    p.setClipRegion(event->region());
    p.drawImage(QPoint(0, 0), image_);
}

void CardHolder::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(index_, event->button(), event->position().toPoint());
}

void CardHolder::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased(index_, event->button(), event->position().toPoint());
    // A release outside the holder still sends mouseReleased, but no click.
    if (rect().contains(event->position().toPoint()))
        emit clicked(index_, event->button());
}

void CardHolder::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(index_, event->buttons(), event->position().toPoint());
}
