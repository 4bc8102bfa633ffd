#pragma once
// The return to player the operator sets. The deal weights (game/DealWeights.h) hold every
// set of shown cards to a mean payout per credit bet of exactly the setting: whatever a player
// has seen when deciding a bet, that bet returns the setting on average, and so does every
// betting strategy.

#include <optional>
#include <string>

namespace game {

inline constexpr int LowestRtpPercent = 85;
inline constexpr int HighestRtpPercent = 98;
inline constexpr int DefaultRtpPercent = 95;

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
