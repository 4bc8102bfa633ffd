#pragma once
// A borderless picture that acts as a button: it shows one of its looks and reports clicks,
// the mouse moving over it and focus changes to its form, which picks the looks. With the focus,
// Enter or the space bar presses it, as they press any button.

#include <QPixmap>
#include <QWidget>

class PictureButton : public QWidget
{
    Q_OBJECT
  public:
    explicit PictureButton(QWidget* parent);

    // Shows a picture; the button takes its size.
    void setPicture(const QPixmap& picture);
    // Which look (index into the form's store of looks) is shown.
    int look() const { return look_; }
    void setLook(int look, const QPixmap& picture);

  signals:
    void clicked();
    void mouseOver();
    void focusGained();
    void focusLost();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QPixmap picture_;
    int look_ = 0;
    bool pressed_ = false;
};
