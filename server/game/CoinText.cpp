#include "game/CoinText.h"

namespace game {

std::string coinText(int64_t coins)
{
    // Through the unsigned magnitude, so the smallest 64-bit value has one too.
    const uint64_t magnitude = coins < 0 ? 0 - static_cast<uint64_t>(coins) : static_cast<uint64_t>(coins);
    const std::string digits = std::to_string(magnitude);
    std::string out = coins < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out + 'c';
}

} // namespace game
