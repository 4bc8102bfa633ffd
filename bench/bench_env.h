#pragma once
// Run settings of the benchmarks from the environment.

#include <cstdlib>

namespace benchenv {

// The whole number in the environment variable, or fallback when it is not set.
inline int setting(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : fallback;
}

} // namespace benchenv
