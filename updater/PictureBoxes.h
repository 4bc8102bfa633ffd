#pragma once
// The picture boxes of the updater window: a picture drawn at the top left corner and clipped
// to the box (a plain fill when the picture is missing), and a box that keeps what is
// printed on it until it is cleared.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

class PictureBox : public QWidget
{
  public:
    // fallback: the fill used when the picture resource is missing.
    PictureBox(const QString& resource, const QColor& fallback, QWidget* parent = nullptr);

    bool hasPicture() const { return !picture_.isNull(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap picture_;
    QColor fallback_;
};

class PrintBox : public QWidget
{
  public:
    explicit PrintBox(QWidget* parent = nullptr);

    void setBackColor(const QColor& color);
    void setForeColor(const QColor& color) { foreColor_ = color; }
    void setPrintFont(const QFont& font) { font_ = font; }
    QColor backColor() const { return backColor_; }

    // Fills the box with its background colour and forgets the printed text.
    void clear();
    // Prints text with its top left corner at the point.
    void print(const QPoint& at, const QString& text);
    // The text printed since the last clear.
    const QString& printed() const { return printed_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QImage surface_;
    QColor backColor_{Qt::black};
    QColor foreColor_{Qt::yellow};
    QFont font_;
    QString printed_;
};
