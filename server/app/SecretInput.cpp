/*
 * Reads a secret as one line, so a trailing carriage return from CRLF input is not part of it.
 */
#include "app/SecretInput.h"

#include <iostream>

namespace app {

std::string lineFromStdin()
{
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string passwordArgument(const QString& word)
{
    return word == "-" ? lineFromStdin() : word.toStdString();
}

} // namespace app
