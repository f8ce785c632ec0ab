#pragma once
// The one shared random engine of the game: a std::mt19937 behind a mutex,
// so workers and the main thread may draw at the same time. Unless seeded it
// starts from 5489 (std::mt19937's own default seed); after seed(s) the raw
// draws are exactly those of std::mt19937(s), so a seeded run repeats.

#include <cstdint>

namespace engine {

class Random {
public:
    // Uniform over [a, b], both ends included. When a > b the two are
    // swapped, so randomInt(6, 1) draws like randomInt(1, 6).
    static int randomInt(int a, int b);
    // The engine's next raw 32-bit output.
    static uint32_t next32();
    static void seed(uint32_t s);
};

}  // namespace engine
