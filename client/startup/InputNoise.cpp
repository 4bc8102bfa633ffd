#include "startup/InputNoise.h"

#include "context/ClientContext.h"
#include "platform/KeyInjection.h"
#include "proto/MessageText.h"

#include <QTime>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Global {

float RandomBetween(ClientContext& ctx, float low, float high)
{
    // Re-seeding from the time of day stirs it into the sequence rather than restarting it,
    // so draws within one second still differ.
    const float secondsSinceMidnight =
        static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
    uint32_t bits = 0;
    std::memcpy(&bits, &secondsSinceMidnight, sizeof bits);
    const auto stir = static_cast<uint64_t>(ctx.rnd() * 9007199254740992.0); // 2^53
    ctx.seedRandom(stir ^ bits);
    const float r = std::min(static_cast<float>(ctx.rnd()), std::nextafter(1.0f, 0.0f));
    return low + (high - low) * r;
}

void InputNoise(ClientContext& ctx, QWidget* box)
{
    if (!box)
        return;
    if (!box->property("readOnly").isValid())
        return; // not a text box
    box->setProperty("readOnly", true);
    const int presses = msg::RoundToInt(RandomBetween(ctx, 5, 20));
    for (int i = 0; i < presses; ++i)
        platform::postKeyPress(box, msg::RoundToInt(RandomBetween(ctx, 32, 126)));
    platform::deliverPostedKeys(box);
    box->setProperty("readOnly", false);
}

} // namespace Global
