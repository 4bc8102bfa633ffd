/*
 * Takes message texts apart, reads numbers out of their fields and joins new texts. Split fills a
 * Message whose fields are then read by number through field(), and ValInt turns a field into an
 * integer by way of Val and RoundToInt. Bad numbers give a value rather than an error; only Split
 * can refuse its input.
 */
#include "proto/MessageText.h"

#include <cmath>
#include <limits>

namespace msg {

const std::string& Message::field(int n) const
{
    // Static, so the reference returned for an absent field stays valid after the call.
    static const std::string empty;
    if (n < 1 || n > MaxFields)
        return empty;
    return fields[static_cast<size_t>(n - 1)];
}

std::optional<Message> Split(std::string_view text)
{
    Message m;
    m.text = std::string(text);
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return m; // empty command word: nobody handles it
    m.word = std::string(text.substr(0, colon));
    size_t index = 0;
    for (size_t i = colon + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ';') {
            ++index;
            continue;
        }
        // Separators alone only advance the index, so surplus empty fields pass; the first
        // character in a 26th field (index 25) refuses the whole text.
        if (index >= static_cast<size_t>(MaxFields))
            return std::nullopt;
        m.fields[index].push_back(c);
    }
    return m;
}

double Val(std::string_view text)
{
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    skipSpaces();
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0;
    bool fraction = false;
    double scale = 0.1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // Blanks between digits are skipped too: "1 2.5x" reads 1, 12, then 12.5, and stops at
        // "x".
        if (c == ' ' || c == '\t')
            continue;
        // A second point fails this test and ends the number below.
        if (c == '.' && !fraction) {
            fraction = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        if (fraction) {
            value += (c - '0') * scale;
            scale /= 10;
        } else {
            value = value * 10 + (c - '0');
        }
    }
    return negative ? -value : value;
}

int32_t RoundToInt(double value)
{
    // NaN compares false with both limits and would reach the cast.
    if (std::isnan(value))
        return 0;
    const double r = std::nearbyint(value); // default rounding mode: half to even
    // The limits are tested before the cast because converting an out-of-range double is
    // undefined. In range, 2.5 gives 2 and 3.5 gives 4.
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

int32_t ValInt(std::string_view text)
{
    return RoundToInt(Val(text));
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            // The rest is added even when empty, so "a|" gives "a" and "".
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string ToLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string Capitalise(std::string_view text)
{
    std::string out(text);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

std::string Compose(std::string_view word, std::initializer_list<std::string_view> fields)
{
    std::string out(word);
    out += ':';
    bool first = true;
    for (std::string_view f : fields) {
        // Empty fields keep their place: "a", "", "b" become "word:a;;b", and no fields leave
        // "word:".
        if (!first)
            out += ';';
        out += f;
        first = false;
    }
    return out;
}

} // namespace msg
