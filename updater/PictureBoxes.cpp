/*
 * Draws the two kinds of box in the updater window. PictureBox repaints from its pixmap each time,
 * while PrintBox draws text once into an image and only copies that image when painting. The image
 * is created by resizeEvent, so text printed before then is recorded but not drawn.
 */
#include "PictureBoxes.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

PictureBox::PictureBox(const QString& resource, const QColor& fallback, QWidget* parent)
    : QWidget(parent), picture_(resource), fallback_(fallback)
{}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (picture_.isNull())
        painter.fillRect(rect(), fallback_);
    else
        painter.drawPixmap(0, 0, picture_);
}

PrintBox::PrintBox(QWidget* parent) : QWidget(parent) {}

void PrintBox::setBackColor(const QColor& color)
{
    backColor_ = color;
    clear();
}

void PrintBox::clear()
{
    printed_.clear();
    if (!surface_.isNull())
        surface_.fill(backColor_);
    update();
}

void PrintBox::print(const QPoint& at, const QString& text)
{
    printed_ += text;
    if (!surface_.isNull()) {
        QPainter painter(&surface_);
        painter.setFont(font_);
        painter.setPen(foreColor_);
        // The rectangle is as large as the whole surface but starts at the given point, so long
        // text is cut at the image's edge.
        painter.drawText(QRect(at, surface_.size()), Qt::AlignLeft | Qt::AlignTop, text);
    }
    update();
}

void PrintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

void PrintBox::resizeEvent(QResizeEvent* event)
{
    // At least one pixel each way keeps the image valid: a 0 by 20 box gets a 1 by 20 surface.
    // What lies outside a smaller size is lost.
    QImage grown(event->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    grown.fill(backColor_);
    if (!surface_.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, surface_);
    }
    surface_ = grown;
}
