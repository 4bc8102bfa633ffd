#pragma once
// Amounts inside the texts players read: grouped by thousands with "," as the client groups the
// figures it shows, and the coin sign: "150,000c".

#include <cstdint>
#include <string>

namespace game {

std::string coinText(int64_t coins);

} // namespace game
