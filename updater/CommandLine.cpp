/*
 * Splits the updater's single command string into its parts and tests whether an address is one
 * for the web. CommandLineOf first rejoins what the shell split at spaces, and ParseUpdateCommand
 * then cuts the result at semicolons.
 */
#include "CommandLine.h"

#include "proto/MessageText.h"

std::optional<UpdateCommand> ParseUpdateCommand(const QString& commandLine)
{
    const QStringList parts = commandLine.split(QLatin1Char(';'));
    // Empty parts count, so ";;" passes with empty addresses, while a trailing semicolon makes a
    // fourth part and is refused.
    if (parts.size() != 3)
        return std::nullopt;
    UpdateCommand command;
    command.DownloadUrl = parts[0].trimmed();
    command.ExpectedSize = msg::ValInt(parts[1].toStdString());
    command.ManualPageUrl = parts[2].trimmed();
    return command;
}

QString CommandLineOf(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

bool IsWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
