#pragma once
// The updater's command line: download address ";" expected size in bytes ";" fallback page.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <optional>

struct UpdateCommand
{
    QString DownloadUrl;
    std::int32_t ExpectedSize = 0; // the number read leniently and rounded to a whole number
    QString ManualPageUrl;
};

// Exactly three parts, or nothing.
std::optional<UpdateCommand> ParseUpdateCommand(const QString& commandLine);

// The whole command line after the program name, the arguments joined by single spaces.
QString CommandLineOf(const QStringList& arguments);

// True for a well-formed http or https address with a host: the only addresses the
// updater downloads from or hands to the desktop.
bool IsWebAddress(const QString& address);
