#pragma once
// The counts of every set of shown cards up to a renaming of suits and an order of positions 0,
// 2 and 4, worked out at build time by kelvira-unseen-tables (UnseenTablesMain.cpp) and compiled
// in as constant data: a result, and a deal asking whether its shown cards can lose, only look
// them up.

#include "game/UnseenCount.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace game::unseen {

inline constexpr size_t ShownSets = 70'525;
inline constexpr size_t RecordBytes = ShownSets * Slots * 2;

// The keys (unseen::shownKey) of every set, ascending.
extern const std::array<uint32_t, ShownSets> tableKeys;
// The record of the key at the same place, each slot two bytes, the low first.
extern const char tableRecords[RecordBytes + 1];

} // namespace game::unseen
