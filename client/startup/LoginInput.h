#pragma once
// The login form's input rules and its command line.

#include <QChar>
#include <QKeyEvent>
#include <QString>
#include <QStringList>
#include <QValidator>

#include <optional>

namespace LoginInput {

// Characters that come to a text box through the keyboard: Backspace is "\b" and Enter "\r".
// A user name takes letters a to z in either case, digits and the space, nothing else (not
// even Backspace).
bool userNameAccepts(QChar c);
// A password takes everything but ";", "'" and the double quote.
bool passwordAccepts(QChar c);

// The character a key press types into a text box, as the character rules see it: Backspace
// is "\b" and Enter "\r". Keys that type nothing have none, so a rule never blocks them: Tab
// (it moves the focus), the cursor and editing keys, and Ctrl shortcuts such as Ctrl+A, even
// where the platform gives them a control character as text (X11 gives Delete "\x7f").
std::optional<QChar> typedCharacter(const QKeyEvent& key);

// Keeps text that enters a box some other way than typing (pasting, dropping) to the box's
// character rule: text with a refused character is refused as a whole.
class CharacterRule : public QValidator
{
  public:
    using Rule = bool (*)(QChar);
    CharacterRule(Rule rule, QObject* parent) : QValidator(parent), rule_(rule) {}
    State validate(QString& input, int& pos) const override;

  private:
    Rule rule_;
};

// The whole command line: the program's arguments after its name, joined by spaces.
QString commandLineOf(const QStringList& arguments);

struct Credentials
{
    QString user;
    QString password;
};
// "user{}password": exactly one "{}" splits the line into the user name and the password.
// Nothing for an empty line, a line without "{}", or with it twice or more.
std::optional<Credentials> parseAutoLogin(const QString& commandLine);

} // namespace LoginInput
