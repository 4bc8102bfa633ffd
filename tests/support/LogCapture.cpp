/*
 * Swaps in a Qt message handler that stores each message with its category; the static handler
 * finds the living capture through the active pointer.
 */
#include "support/LogCapture.h"

#include <QString>

namespace {
LogCapture* active = nullptr;
}

LogCapture::LogCapture()
{
    // Set first, so that record() has a target as soon as it is installed.
    active = this;
    previous_ = qInstallMessageHandler(&LogCapture::record);
}

LogCapture::~LogCapture()
{
    // The old handler returns before the target goes away.
    qInstallMessageHandler(previous_);
    active = nullptr;
}

void LogCapture::record(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (active)
        active->lines_.push_back({context.category ? context.category : "", text.toStdString()});
}

std::vector<std::string> LogCapture::of(const char* category) const
{
    std::vector<std::string> texts;
    for (const Line& line : lines_)
        if (line.category == category)
            texts.push_back(line.text);
    return texts;
}

std::vector<std::string> LogCapture::all() const
{
    std::vector<std::string> texts;
    for (const Line& line : lines_)
        texts.push_back(line.text);
    return texts;
}
