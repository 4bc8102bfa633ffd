/*
 * Builds the page by appending to one string, so the order of calls is the order of the lines: a
 * family's header first, then its samples. A sample is its name and labels, written by series,
 * then a space and the value. Label values and help texts are escaped on the way in, while names
 * and types are written as given.
 */
#include "app/Exposition.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

// Shortest text that reads back as the same number; Prometheus spells infinity +Inf.
std::string number(double value)
{
    if (std::isinf(value))
        return value > 0 ? "+Inf" : "-Inf";
    if (std::isnan(value))
        return "NaN";
    char buffer[64];
    // Plain decimals where they stay short (bucket bounds read "0.0005", not "5e-04").
    const double size = std::fabs(value);
    // 0.0005 stays plain and 0.00005 becomes 5e-05. Zero is named separately because it lies below
    // the lower bound. The range also keeps the fixed form well within the buffer; 1e300 would
    // need 301 digits.
    const bool plain = size == 0 || (size >= 1e-4 && size < 1e15);
    const auto end = plain
                         ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr
                         : std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// A bare quote would end the label value and a bare newline the sample. The backslash is doubled
// so that one in the value is not read as the start of an escape.
void escapeLabel(std::string& out, std::string_view value)
{
    for (const char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
}

// Help text stands unquoted up to the end of its line, so quotes need no escape here.
void escapeHelp(std::string& out, std::string_view help)
{
    for (const char c : help) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
}

} // namespace

void Exposition::family(std::string_view name, std::string_view help, std::string_view type)
{
    text_ += "# HELP ";
    text_ += name;
    text_ += ' ';
    escapeHelp(text_, help);
    text_ += "\n# TYPE ";
    text_ += name;
    text_ += ' ';
    text_ += type;
    text_ += '\n';
}

void Exposition::series(std::string_view name, const Labels& labels)
{
    text_ += name;
    if (labels.empty())
        return;
    text_ += '{';
    for (size_t i = 0; i < labels.size(); ++i) {
        if (i > 0)
            text_ += ',';
        text_ += labels[i].first;
        text_ += "=\"";
        escapeLabel(text_, labels[i].second);
        text_ += '"';
    }
    text_ += '}';
}

void Exposition::sample(std::string_view name, const Labels& labels, double value)
{
    series(name, labels);
    text_ += ' ';
    text_ += number(value);
    text_ += '\n';
}

// Integers have overloads of their own because a double cannot hold every count above 2^53
// exactly.
void Exposition::sample(std::string_view name, const Labels& labels, uint64_t value)
{
    series(name, labels);
    text_ += ' ';
    text_ += std::to_string(value);
    text_ += '\n';
}

void Exposition::sample(std::string_view name, const Labels& labels, int64_t value)
{
    series(name, labels);
    text_ += ' ';
    text_ += std::to_string(value);
    text_ += '\n';
}

void Exposition::histogram(std::string_view name, const Labels& labels, const game::Histogram& h)
{
    const std::string base(name);
    uint64_t cumulative = 0;
    for (size_t i = 0; i < h.buckets().size(); ++i) {
        // Each line counts everything up to its bound: buckets of 2, 0 and 3 are written as 2, 2
        // and 5.
        cumulative += h.buckets()[i];
        Labels withBound = labels;
        // The bucket after the last entry of Bounds has no upper limit and gets +Inf.
        withBound.emplace_back("le", i < game::Histogram::Bounds.size() ? number(game::Histogram::Bounds[i])
                                                                        : "+Inf");
        sample(base + "_bucket", withBound, cumulative);
    }
    sample(base + "_sum", labels, h.sum());
    sample(base + "_count", labels, h.count());
}

} // namespace app
