/*
 * Serves random draws from one engine made on first use, with the lock held for each draw or
 * reseed, so concurrent callers take turns on a single sequence.
 */
#include "engine/Random.h"

#include <mutex>
#include <random>
#include <utility>

namespace engine {
namespace {

struct Shared {
    std::mutex mutex;
    std::mt19937 engine;  // default-constructed: seed 5489
};

Shared& shared() {
    static Shared* s = new Shared;  // workers may still draw while the program exits
    return *s;
}

}  // namespace

int Random::randomInt(int a, int b) {
    // std::uniform_int_distribution requires a <= b, so a reversed pair must be put in order
    // before it is built.
    if (a > b) std::swap(a, b);
    std::uniform_int_distribution<int> distribution(a, b);
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return distribution(s.engine);
}

uint32_t Random::next32() {
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return static_cast<uint32_t>(s.engine());
}

void Random::seed(uint32_t value) {
    Shared& s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.engine.seed(value);
}

}  // namespace engine
