#pragma once
// Saturating narrowing for counters and extents computed in 64 bits.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

// The value, or the nearest int when it does not fit one.
inline int clampToInt(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace engine
