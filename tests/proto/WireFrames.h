#pragma once
// The message texts recorded from the server and the client (tests/proto/data/wire-frames.txt):
// the side that composed each, its word and its text. The test's build gives the file's path as
// KELVIRA_WIRE_FRAMES.
#include "proto/Messages.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace wire {

struct Recorded
{
    msg::Direction direction; // ToClient: the server composed it
    std::string word;
    std::string text;
    int line;
};

// A backslash escapes itself and \xNN a byte outside printable ASCII.
inline std::string unescaped(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
        } else if (s[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (s[i + 1] == 'x' && i + 3 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 2, 2), nullptr, 16));
            i += 3;
        }
    }
    return out;
}

inline const std::vector<Recorded>& recorded()
{
    static const std::vector<Recorded> all = [] {
        std::vector<Recorded> out;
        std::ifstream in(KELVIRA_WIRE_FRAMES, std::ios::binary);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            std::string side, word, text;
            std::getline(fields, side, '\t');
            std::getline(fields, word, '\t');
            std::getline(fields, text);
            out.push_back({side == "server" ? msg::Direction::ToClient : msg::Direction::ToServer, word,
                           unescaped(text), n});
        }
        return out;
    }();
    return all;
}

// Reads a text through the definition of its word in one direction and composes it again;
// nothing when no definition reads it.
inline std::optional<std::string> recomposed(msg::Direction direction, const std::string& text)
{
    std::optional<std::string> out;
    msg::forEachDefinition([&]<class M>(const M&) {
        if (M::about.direction == direction)
            if (const std::optional<M> m = msg::read<M>(text))
                out = msg::compose(*m);
    });
    return out;
}

} // namespace wire
