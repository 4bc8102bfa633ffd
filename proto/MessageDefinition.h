#pragma once
// How a message of the protocol is defined once for both sides: a struct with its word, its
// direction and a constexpr list of its fields (kind, name, limits). compose() and read() work
// from that list, so the client and the server write and read the same fields in the same
// places. The definitions themselves are in proto/Messages.h.
//
// A field's value is kept as its text: each side reads a number its own way (the client
// leniently with Val, the server against the field's limits), and a text goes out as given.

#include "proto/MessageText.h"

#include <array>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace msg {

enum class Direction
{
    ToClient,
    ToServer
};

// A number field: its text, read on demand.
struct Number
{
    std::string text;

    Number() = default;
    Number(std::string t) : text(std::move(t)) {}
    Number(const char* t) : text(t) {}
    Number(std::string_view t) : text(t) {}
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) Number(I v) : text(std::to_string(v)) {}
    Number(bool v) : text(v ? "1" : "0") {}

    // The lenient reading: spaces ignored, no number is 0 (msg::Val).
    double val() const { return Val(text); }
    // Val rounded half to even into the signed 32-bit range (msg::ValInt).
    int32_t valInt() const { return ValInt(text); }
    // The lenient reading when it lies within [low, high] (a fraction cut), else nothing.
    std::optional<int64_t> whole(int64_t low, int64_t high) const
    {
        const double v = Val(text);
        if (!(v >= static_cast<double>(low) && v <= static_cast<double>(high)))
            return std::nullopt;
        return static_cast<int64_t>(v);
    }
    bool empty() const { return text.empty(); }
    bool operator==(std::string_view t) const { return text == t; }
};

enum class Kind
{
    Text,   // any characters but ";"; at most maxLength of them when the sender keeps to it
    Number, // a decimal whole number within [low, high]
    Rest,   // the last field: everything after the fields before it, ";" included
};

// One field of a definition: where it is kept in the struct and what it may hold.
template <class M, class T> struct Field
{
    T M::*member;
    const char* name;
    Kind kind;
    int64_t low = 0;  // Number: the least value
    int64_t high = 0; // Number: the greatest value; Text and Rest: the most characters
};

template <class M>
constexpr Field<M, std::string> text(std::string M::*member, const char* name, int64_t maxLength)
{
    return {member, name, Kind::Text, 0, maxLength};
}
template <class M>
constexpr Field<M, Number> number(Number M::*member, const char* name, int64_t low, int64_t high)
{
    return {member, name, Kind::Number, low, high};
}
template <class M>
constexpr Field<M, std::string> rest(std::string M::*member, const char* name, int64_t maxLength)
{
    return {member, name, Kind::Rest, 0, maxLength};
}

// What each definition declares: `static constexpr About about{...}` and `static constexpr auto
// fields = std::tuple{...}`.
struct About
{
    const char* word; // lower case, as routed
    Direction direction;
    const char* meaning;
    int least = -1; // fields always written; later ones only up to the last non-empty (-1: all)
};

template <class M>
concept Definition = requires
{
    {
        M::about
        } -> std::convertible_to<const About&>;
    std::tuple_size<std::remove_cvref_t<decltype(M::fields)>>::value;
};

template <Definition M> constexpr int fieldCount()
{
    return static_cast<int>(std::tuple_size_v<std::remove_cvref_t<decltype(M::fields)>>);
}

namespace detail {
inline const std::string& textOf(const std::string& s)
{
    return s;
}
inline const std::string& textOf(const Number& n)
{
    return n.text;
}
inline void assign(std::string& to, std::string_view from)
{
    to.assign(from);
}
inline void assign(Number& to, std::string_view from)
{
    to.text.assign(from);
}
} // namespace detail

// The texts of a message's fields, in order.
template <Definition M> std::array<const std::string*, fieldCount<M>()> fieldTexts(const M& m)
{
    return std::apply(
        [&](const auto&... f) {
            return std::array<const std::string*, sizeof...(f)>{&detail::textOf(m.*(f.member))...};
        },
        M::fields);
}

// The message's text: "word:" and its fields separated by ";".
template <Definition M> std::string compose(const M& m)
{
    const auto texts = fieldTexts(m);
    size_t written = texts.size();
    if constexpr (M::about.least >= 0) {
        // Trailing empty fields past the ones always written are left out.
        written = static_cast<size_t>(M::about.least);
        for (size_t i = written; i < texts.size(); ++i)
            if (!texts[i]->empty())
                written = i + 1;
    }
    std::string out(M::about.word);
    out += ':';
    for (size_t i = 0; i < written; ++i) {
        if (i > 0)
            out += ';';
        out += *texts[i];
    }
    return out;
}

// The text of a Rest field numbered n (from 1): everything after the colon and n-1 ";".
inline std::string_view restFrom(std::string_view text, int n)
{
    size_t at = text.find(':');
    if (at == std::string_view::npos)
        return {};
    for (int k = 1; k < n; ++k) {
        at = text.find(';', at + 1);
        if (at == std::string_view::npos)
            return {};
    }
    return text.substr(at + 1);
}

// Reads a split message into its definition: field n of the text into the definition's field n
// (missing fields empty, fields past the definition's ignored). A Rest field takes the rest of
// the whole text (message.text).
template <Definition M> M read(const Message& message)
{
    M m{};
    int n = 0;
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    ++n;
                    if (f.kind == Kind::Rest)
                        detail::assign(m.*(f.member), restFrom(message.text, n));
                    else
                        detail::assign(m.*(f.member), message.field(n));
                }(),
                ...);
        },
        M::fields);
    return m;
}

// The position (from 1) of a definition's Rest field, or 0.
template <Definition M> constexpr int restField()
{
    int at = 0;
    int n = 0;
    std::apply([&](const auto&... f) { ((++n, f.kind == Kind::Rest ? at = n : 0), ...); }, M::fields);
    return at;
}

// Splits a text and reads it; nothing when it does not split (msg::Split) or its word is
// another (compared in lower case). A Rest field is not split: a text of any number of ";"
// in it is read (a history, a chat line).
template <Definition M> std::optional<M> read(std::string_view text)
{
    std::string_view head = text;
    if constexpr (restField<M>() > 0)
        head = text.substr(0, text.size() - restFrom(text, restField<M>()).size());
    std::optional<Message> message = Split(head);
    if (!message || ToLower(message->word) != M::about.word)
        return std::nullopt;
    message->text = std::string(text);
    return read<M>(*message);
}

// Whether every field keeps to its limits: numbers plain decimal within [low, high] or empty
// (a field left out: the readers take it as 0 or as missing), texts no longer than allowed and
// without ";".
template <Definition M> bool withinLimits(const M& m)
{
    bool ok = true;
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    const std::string& t = detail::textOf(m.*(f.member));
                    if (f.kind == Kind::Number) {
                        if (t.empty())
                            return;
                        size_t i = t[0] == '-' ? 1 : 0;
                        if (i == t.size() || t.size() > 20)
                            ok = false;
                        for (; i < t.size(); ++i)
                            if (t[i] < '0' || t[i] > '9')
                                ok = false;
                        long long v = 0;
                        if (ok && std::from_chars(t.data(), t.data() + t.size(), v).ec != std::errc())
                            ok = false;
                        if (ok)
                            ok = v >= f.low && v <= f.high;
                    } else {
                        if (static_cast<int64_t>(t.size()) > f.high)
                            ok = false;
                        if (f.kind == Kind::Text && t.find(';') != std::string::npos)
                            ok = false;
                    }
                }(),
                ...);
        },
        M::fields);
    return ok;
}

} // namespace msg
