#pragma once
// Markup in a text from outside: where a widget takes it as rich text, a picture file is
// read and drawn. The picture is a solid red square, so a drawn widget shows whether it was.

#include <QString>
#include <QTemporaryDir>

#include <string>

class QLabel;
class QWidget;

class MarkupProbe
{
  public:
    MarkupProbe();

    // Bold text, a link and the picture, as a server might send them.
    std::string text() const;

    // The widget, drawn as it is now, shows the red picture.
    static bool showsPicture(QWidget* widget);
    // The label takes its text as rich text, by Qt's own rule for its text format.
    static bool takesMarkup(const QLabel* label);

  private:
    QTemporaryDir dir_;
    QString picture_;
};
