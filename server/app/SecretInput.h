#pragma once
// Passwords for the administration commands, kept out of the process list and the shell
// history by reading them from standard input.

#include <QString>

#include <string>

namespace app {

// The first line of standard input, without its line end.
std::string lineFromStdin();

// The word itself, or the first line of standard input when the word is "-".
std::string passwordArgument(const QString& word);

} // namespace app
