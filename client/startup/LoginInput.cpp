#include "startup/LoginInput.h"

namespace LoginInput {

bool UserNameAccepts(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ';
}

bool PasswordAccepts(QChar c)
{
    return c != QLatin1Char(';') && c != QLatin1Char('\'') && c != QLatin1Char('"');
}

QValidator::State CharacterRule::validate(QString& input, int& /*pos*/) const
{
    for (QChar c : input)
        if (!rule_(c))
            return Invalid;
    return Acceptable;
}

QString CommandLineOf(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

std::optional<Credentials> ParseAutoLogin(const QString& commandLine)
{
    if (commandLine.isEmpty())
        return std::nullopt;
    const QStringList parts = commandLine.split(QStringLiteral("{}"));
    if (parts.size() != 2)
        return std::nullopt;
    return Credentials{parts[0], parts[1]};
}

} // namespace LoginInput
