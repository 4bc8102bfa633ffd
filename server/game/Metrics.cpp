/*
 * Sorts observed durations into buckets by the first bound not below them, so exactly 0.001 lands
 * in bucket 1.
 */
#include "game/Metrics.h"

#include <algorithm>

namespace game {

void Histogram::observe(double seconds)
{
    const auto bucket = std::lower_bound(Bounds.begin(), Bounds.end(), seconds);
    buckets_[static_cast<size_t>(bucket - Bounds.begin())] += 1;
    sum_ += seconds;
    count_ += 1;
}

} // namespace game
