/*
 * Turns mouse, keyboard and focus events into four signals and paints whichever picture was set
 * last. The owner answers those signals by calling setLook; the button never changes its own look.
 */
#include "startup/PictureButton.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PictureButton::PictureButton(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureButton::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    // The size is in device-independent pixels: a 120 by 48 picture with ratio 2 makes a 60 by 24
    // button. A null picture keeps the former size.
    if (!picture_.isNull())
        setFixedSize(picture_.deviceIndependentSize().toSize());
    update();
}

void PictureButton::setLook(int look, const QPixmap& picture)
{
    look_ = look;
    setPicture(picture);
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    QWidget::mousePressEvent(event);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signal goes out, because a slot may run a message box's event loop before
    // it returns.
    pressed_ = false;
    if (click)
        emit clicked();
}

void PictureButton::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseOver();
    QWidget::mouseMoveEvent(event);
}

void PictureButton::enterEvent(QEnterEvent* event)
{
    emit mouseOver();
    QWidget::enterEvent(event);
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Auto-repeat is left out so that holding the key down counts as one click.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && !event->isAutoRepeat()) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PictureButton::focusInEvent(QFocusEvent* event)
{
    emit focusGained();
    QWidget::focusInEvent(event);
}

void PictureButton::focusOutEvent(QFocusEvent* event)
{
    emit focusLost();
    QWidget::focusOutEvent(event);
}
