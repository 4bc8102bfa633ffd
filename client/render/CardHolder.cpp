#include "render/CardHolder.h"

#include "render/Brightness.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

QImage KeyedImage(const QImage& rgb)
{
    if (rgb.isNull())
        return {};
    const QImage src = rgb.format() == QImage::Format_RGB32 ? rgb : rgb.convertToFormat(QImage::Format_RGB32);
    QImage out(src.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
        auto* o = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const uint32_t p = in[x] | 0xFF000000u;
            o[x] = p == brightness::KeyGreen ? 0u : p;
        }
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
    QImage img = picture;
    if (!img.isNull() && !size().isEmpty() && img.size() != size())
        img = img.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    setPictureFile(img);
}

void CardHolder::setPictureFile(const QImage& image)
{
    image_ = image.isNull() || image.format() == QImage::Format_RGB32
                 ? image
                 : image.convertToFormat(QImage::Format_RGB32);
    RefreshPicture();
}

void CardHolder::RefreshPicture()
{
    shown_ = KeyedImage(image_);
    update();
}

void CardHolder::paintEvent(QPaintEvent* event)
{
    if (shown_.isNull())
        return;
    QPainter p(this);
    p.setClipRegion(event->region());
    p.drawImage(QPoint(0, 0), shown_);
}

void CardHolder::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(index_, event->button(), event->position().toPoint());
}

void CardHolder::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased(index_, event->button(), event->position().toPoint());
    if (rect().contains(event->position().toPoint()))
        emit clicked(index_, event->button());
}

void CardHolder::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(index_, event->buttons(), event->position().toPoint());
}
