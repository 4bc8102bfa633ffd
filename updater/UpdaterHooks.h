#pragma once
// What the updater asks of the desktop: its message boxes, opening a web page, starting the
// installed program and ending itself. The program uses the desktop's; tests record calls.

#include <QString>
#include <QUrl>

#include <functional>

struct UpdaterHooks
{
    // The failure notice: a plain box with the exclamation icon and the program's title.
    std::function<void(const QString& text)> showFailure;
    // The Retry/Cancel box with the exclamation icon; true for Retry.
    std::function<bool(const QString& text, const QString& title)> askRetry;
    // Opens an http or https address with the desktop's default handler.
    std::function<void(const QUrl& page)> openPage;
    // Starts the installed program detached, in the given working folder; false on failure.
    std::function<bool(const QString& program, const QString& folder)> startProgram;
    // Ends the updater.
    std::function<void()> endProgram;
};

// The desktop's message boxes, QDesktopServices, QProcess::startDetached without a shell,
// and a queued application quit.
UpdaterHooks DesktopHooks();
