#pragma once
// The return to player the operator sets. The deal never shows four cards that win whatever
// comes (game/Settle.h), so the tilt (game/Unseen.h) holds every set of shown cards to a mean
// payout per credit bet of at most the setting itself: whatever a player has seen when
// deciding a bet, that bet returns at most the setting on average, and so does every betting
// strategy.

#include <optional>
#include <string>

namespace game {

inline constexpr int LowestRtpPercent = 85;
inline constexpr int HighestRtpPercent = 98;
inline constexpr int DefaultRtpPercent = 95;

// The cap on the shown cards' mean payout per credit bet.
inline double roundCap(int rtpPercent)
{
    return rtpPercent / 100.0;
}

// Why a return to player cannot be set, or nothing when it can. text: the value as
// configured, for the message; valid: whether it read as a whole number.
inline std::optional<std::string> rtpProblem(int rtpPercent, bool valid, const std::string& text)
{
    if (!valid || rtpPercent < LowestRtpPercent || rtpPercent > HighestRtpPercent)
        return "rtp_percent must be a whole number from " + std::to_string(LowestRtpPercent) + " to " +
               std::to_string(HighestRtpPercent) + ", not " + text;
    return std::nullopt;
}

} // namespace game
