#pragma once
// Message texts: a command word, ":", then fields separated by ";" with no escaping.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace msg {

constexpr int MaxFields = 25;

struct Message
{
    std::string word; // as it arrived (not lower-cased)
    std::array<std::string, MaxFields> fields;
    std::string text; // the whole text, or the text after the prefix for prefix-routed words

    // Field n, numbered from 1; empty beyond those present.
    const std::string& field(int n) const;
};

// Splits a text. Returns nothing when a character would fall into a 26th or later field;
// empty fields beyond the 25th are dropped. A text without ":" gives an empty word.
std::optional<Message> Split(std::string_view text);

// The parts of a text between separators, empty ones included: "a||b" gives "a", "", "b" and
// an empty text one empty part. The parts point into text.
std::vector<std::string_view> SplitAt(std::string_view text, char separator);

// Lenient number reading of a field: spaces are ignored, an optional sign and the digits
// at the start count (with an optional fraction), no number gives 0.
double Val(std::string_view text);

// Val rounded half to even and clamped into the signed 32-bit range.
int32_t ValInt(std::string_view text);

// Rounds half to even and clamps into the signed 32-bit range.
int32_t RoundToInt(double value);

std::string ToLower(std::string_view text);

// The text with its first character in upper case and the rest unchanged.
std::string Capitalise(std::string_view text);

// Joins a command word and fields into a message text: "word:f1;f2;...".
std::string Compose(std::string_view word, std::initializer_list<std::string_view> fields);

} // namespace msg
