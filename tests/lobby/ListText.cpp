/*
 * Composes table-list lines for the lobby tests. The four figures are encoded at fixed widths of
 * 3, 2, 2 and 2 characters and joined without separators, so every line keeps the same layout for
 * its reader.
 */
#include "ListText.h"

#include "proto/VeskEncrypt.h"

namespace lobbytest {

namespace {
std::string digits(long long value, int width)
{
    return m_VeskEncrypt::Base79("TO", std::to_string(value), width);
}
} // namespace

std::string ListLine(const Line& l)
{
    return std::to_string(l.table) + "." + std::to_string(l.status) + "." + l.occupant + "." +
           digits(l.royal, 3) + digits(l.fiveKind, 2) + digits(l.strFlush, 2) + digits(l.fourKind, 2) + "." +
           l.marks + "\r";
}

std::string FreeTables(int first, int count)
{
    std::string out;
    for (int t = first; t < first + count; ++t)
        out += ListLine({t, 2, "", 20000, 5000, 2000, 500, ""});
    return out;
}

} // namespace lobbytest
