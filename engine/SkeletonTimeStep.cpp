/*
 * Holds the step in one atomic float; relaxed ordering is enough because no other data depends on
 * it.
 */
#include "engine/SkeletonTimeStep.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<float> g_step{0.0f};
}

float getSkeletonTimeStep() { return g_step.load(std::memory_order_relaxed); }

void setSkeletonTimeStep(float seconds) { g_step.store(seconds, std::memory_order_relaxed); }

}  // namespace engine
