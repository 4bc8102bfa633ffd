/*
 * Holds the rules for login input: which characters the fields accept, what character a key press
 * types, and how a command line is split into credentials. CharacterRule applies one of the
 * character tests to a whole text.
 */
#include "startup/LoginInput.h"

namespace LoginInput {

bool userNameAccepts(QChar c)
{
    const char16_t u = c.unicode();
    // Plain ASCII letters only; accented ones are refused.
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ';
}

bool passwordAccepts(QChar c)
{
    return c != QLatin1Char(';') && c != QLatin1Char('\'') && c != QLatin1Char('"');
}

std::optional<QChar> typedCharacter(const QKeyEvent& key)
{
    // These keys are handled first because the control-character test below would drop them.
    switch (key.key()) {
    case Qt::Key_Backspace:
        return QLatin1Char('\b');
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QLatin1Char('\r');
    default:
        break;
    }
    const QString text = key.text();
    if (text.isEmpty() || text.front().category() == QChar::Other_Control)
        return std::nullopt;
    // Ctrl with a letter is a shortcut; Ctrl with Alt is AltGr on Windows, which types.
    const Qt::KeyboardModifiers mods = key.modifiers();
    if ((mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier))
        return std::nullopt;
    return text.front();
}

QValidator::State CharacterRule::validate(QString& input, int& /*pos*/) const
{
    // An empty text passes, as there is no character to refuse.
    for (QChar c : input)
        if (!rule_(c))
            return Invalid;
    return Acceptable;
}

QString commandLineOf(const QStringList& arguments)
{
    // The first argument is the program itself.
    return arguments.mid(1).join(QLatin1Char(' '));
}

std::optional<Credentials> parseAutoLogin(const QString& commandLine)
{
    if (commandLine.isEmpty())
        return std::nullopt;
    // "ann{}xyz" gives two parts. A second "{}" gives three and is refused, while an empty part is
    // kept, so "{}xyz" yields an empty first part.
    const QStringList parts = commandLine.split(QStringLiteral("{}"));
    if (parts.size() != 2)
        return std::nullopt;
    return Credentials{parts[0], parts[1]};
}

} // namespace LoginInput
