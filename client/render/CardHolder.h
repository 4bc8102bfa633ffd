#pragma once
// A card holder: a small borderless widget showing a picture whose key green (0,255,0) is
// transparent. It can be shown, hidden and moved, and reports mouse events to its window.

#include <QImage>
#include <QWidget>

class QMouseEvent;
class QPaintEvent;

class CardHolder : public QWidget
{
    Q_OBJECT
  public:
    explicit CardHolder(int index, QWidget* parent = nullptr);

    int index() const { return index_; }

    // Sets the picture (a card cell). A picture of another size than the holder is scaled
    // to the holder's size.
    void setPicture(const QImage& picture);

    // The bitmap behind what the holder shows: 32-bit ARGB whose key green pixels carry a
    // reserved (alpha) byte of 0, so they show as transparent.
    QImage& ImageKu() { return image_; }
    const QImage& ImageKu() const { return image_; }
    // Takes the bitmap as its picture and redraws (PictureFile).
    void setPictureFile(const QImage& image);
    // Shows ImageKu again after it was changed in place.
    void refreshPicture();

    // What is shown (ImageKu itself, painted with its transparent pixels).
    const QImage& shownImage() const { return image_; }

  signals:
    void mousePressed(int index, Qt::MouseButton button, QPoint pos);
    void mouseReleased(int index, Qt::MouseButton button, QPoint pos);
    void mouseMoved(int index, Qt::MouseButtons buttons, QPoint pos);
    void clicked(int index, Qt::MouseButton button);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    int index_;
    QImage image_;
};

// The picture as a holder's bitmap: 32-bit ARGB, opaque, exact key green transparent.
QImage keyedImage(const QImage& picture);
