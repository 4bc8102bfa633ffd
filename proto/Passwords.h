#pragma once
// How long a password is: the server accepts a new one of these lengths, and every box that
// takes a password holds the longest one.

namespace passwords {

inline constexpr int MinLength = 6;
inline constexpr int MaxLength = 12;

} // namespace passwords
