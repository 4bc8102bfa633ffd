#pragma once
// Records the program's log messages while it lives (one capture at a time).

#include <QtGlobal>

#include <string>
#include <vector>

class LogCapture
{
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The texts logged under category, in order.
    std::vector<std::string> of(const char* category) const;
    // Every text logged, whatever its category, in order.
    std::vector<std::string> all() const;

  private:
    struct Line
    {
        std::string category;
        std::string text;
    };
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text);

    std::vector<Line> lines_;
    QtMessageHandler previous_;
};
