/*
 * Turns the server's special-hands text into records ready for display. parseSpecialHands cuts the
 * text into records, sub-fields and cards, then derives two texts from the raw kind code: a mark
 * word through translateKind and a fixed-width list line through kindLabel and specialListLine.
 * The pieces are views into the caller's text until they are stored in a record.
 */
#include "lobby/SpecialHands.h"

#include "proto/MessageText.h"

namespace lobby {

namespace {

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && msg::ToLower(a) == msg::ToLower(b);
}

std::string_view part(std::string_view text, size_t from, size_t count)
{
    // substr throws when from lies beyond the end, so short codes yield an empty view here
    // instead.
    return from < text.size() ? text.substr(from, count) : std::string_view();
}

bool isHandKind(std::string_view two)
{
    return two == "RF" || two == "5K" || two == "SF" || two == "4K";
}

// "sf" at the start, after one character or after two: the characters before it + word.
bool replaceKind(std::string_view code, std::string_view kind, const char* word, std::string& out)
{
    // Whatever follows the two kind letters is dropped: "jSF" matches at 1 and gives "jSTR".
    for (size_t at = 0; at <= 2; ++at) {
        if (equalsNoCase(part(code, at, 2), kind)) {
            out = std::string(code.substr(0, at)) + word;
            return true;
        }
    }
    return false;
}

// Splits at sep; a separator at the very end does not open another part.
std::vector<std::string_view> splitParts(std::string_view text, char sep)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Empty text gives no parts at all, but an empty part in the middle is kept: "a##b" gives
    // three parts, so later sub-fields hold their position.
    while (start < text.size()) {
        const size_t end = text.find(sep, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

std::string kindLabel(std::string_view code)
{
    std::string_view kind;
    const char* prefix = "";
    // Prefixes and kinds are matched with their exact case here, unlike in translateKind.
    if (code.starts_with("j")) {
        kind = part(code, 1, 2);
        prefix = "JP ";
    } else if (code.starts_with("NJ")) {
        kind = part(code, 2, 2);
        prefix = "M  ";
    } else {
        kind = part(code, 0, 2);
    }
    return isHandKind(kind) ? prefix + std::string(kind) : std::string();
}

std::string translateKind(std::string_view code)
{
    std::string k(code);
    std::string suffix;
    // The last character is cut off unless it is "f". A replaced kind has lost its tail, so the
    // "f" is put back from suffix: "NJSFf" becomes "NJSTR", then "NJSTRf" and finally "mSTRf".
    if (!k.empty() && k.back() == 'f')
        suffix = "f";
    else if (!k.empty())
        k.pop_back();

    std::string out;
    if (replaceKind(k, "sf", "STR", out) || replaceKind(k, "rf", "ROYAL", out))
        k = out + suffix;

    // A lower-case "j" becomes "jp"; then a leading "nj" in any case becomes "m".
    std::string_view prefix;
    // rest is a view into k, so k must not change from here on.
    std::string_view rest = k;
    if (rest.starts_with('j')) {
        prefix = "jp";
        rest.remove_prefix(1);
    } else if (equalsNoCase(part(rest, 0, 2), "nj")) {
        prefix = "m";
        rest.remove_prefix(2);
    }
    std::string result;
    result.reserve(prefix.size() + rest.size());
    result.append(prefix);
    result.append(rest);
    return result;
}

std::string specialListLine(std::string_view label, std::string_view bet)
{
    std::string line(label);
    // "JP RF" with bet "50" becomes "JP RF " plus "  50". Longer texts are not cut.
    if (line.size() < 6)
        line.append(6 - line.size(), ' ');
    if (bet.size() < 4)
        line.append(4 - bet.size(), ' ');
    line.append(bet);
    return line;
}

std::vector<SpecialHand> parseSpecialHands(std::string_view text)
{
    std::vector<SpecialHand> hands;
    size_t start = 0;
    // start may equal the text size, after a closing ";" or for empty text; that last empty record
    // is skipped below.
    while (start <= text.size() && hands.size() < MaxSpecialHands) {
        size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::vector<std::string_view> sub = splitParts(text.substr(start, end - start), '#');
        start = end + 1;
        if (sub.empty())
            continue;
        // Sub-fields count from 1. A missing one reads as empty, so a short record is kept with
        // blanks.
        auto field = [&sub](size_t n) { return n <= sub.size() ? sub[n - 1] : std::string_view(); };

        SpecialHand h;
        h.Time = field(1);
        h.Player = field(3);
        h.Bet = field(4).substr(0, 4);
        h.Score = field(5);
        const std::vector<std::string_view> cards = splitParts(field(6), '|');
        for (size_t i = 0; i < cards.size() && i < h.Cards.size(); ++i) {
            // A code that does not fit a byte becomes 0 rather than wrapping to another card.
            const int32_t code = msg::ValInt(cards[i]);
            h.Cards[i] = code >= 0 && code <= 255 ? static_cast<uint8_t>(code) : 0;
        }
        const std::string_view kind = field(2);
        // Both texts need the raw code, as kindLabel does not recognise "STR" or "ROYAL".
        h.Kind = translateKind(kind);
        h.ListLine = specialListLine(kindLabel(kind), h.Bet);
        hands.push_back(std::move(h));
    }
    return hands;
}

} // namespace lobby
