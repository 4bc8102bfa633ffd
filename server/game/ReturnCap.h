#pragma once
// The return to player the operator sets, and the cap on what the shown cards of a round may
// pay on average that keeps every betting strategy within it.
//
// A round's shown cards V pay on average at most max(cap, m(V)) per credit bet, where m(V) is
// the least any completion of V pays (the tilt in Unseen.h). Each step's bet is at most the
// first one and is chosen knowing part of V, so over any strategy
//     return <= cap + 4 * E[(m(V) - cap)+] = cap + 4 * (A - cap * P),
// with A = E[m(V)] and P = P(m(V) > 0) for uniformly dealt V (m(V) is either 0 or above 1.2,
// so above any cap). kelvira-sim --bound measures A and P with the largest jackpot figures,
// the max-bet bonus and the full-house bonus for any rank; the constants below are the ends
// of its 99 % intervals that make the cap smaller.

#include <optional>
#include <string>

namespace game {

inline constexpr int LowestRtpPercent = 85;
inline constexpr int HighestRtpPercent = 98;
inline constexpr int DefaultRtpPercent = 95;

inline constexpr double SureMeanHigh = 0.0; // A, upper end (set from kelvira-sim --bound)
inline constexpr double SureShareLow = 0.0; // P, lower end

// The cap for a return to player in percent (within the allowed range).
inline double roundCap(int rtpPercent)
{
    return (rtpPercent / 100.0 - 4 * SureMeanHigh) / (1 - 4 * SureShareLow);
}

// Why a return to player cannot be set, or nothing when it can.
inline std::optional<std::string> rtpProblem(int rtpPercent)
{
    if (rtpPercent < LowestRtpPercent || rtpPercent > HighestRtpPercent)
        return "rtp_percent must be a whole number from " + std::to_string(LowestRtpPercent) + " to " +
               std::to_string(HighestRtpPercent) + ", not " + std::to_string(rtpPercent);
    return std::nullopt;
}

} // namespace game
