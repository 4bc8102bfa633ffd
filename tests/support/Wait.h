#pragma once
// Running the event loop in tests until something happens.

#include <functional>

namespace support {

// Runs the event loop until condition holds (true) or ms pass (false).
bool waitFor(const std::function<bool()>& condition, int ms);

} // namespace support
