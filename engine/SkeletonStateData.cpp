/*
 * Keeps blend times for ordered pairs of animations, looked up by address: setMix() resolves names
 * to animations once, and getMix() falls back to the default for a pair not set.
 */
#include "engine/SkeletonStateData.h"

#include <cmath>

namespace engine {

namespace {
float sane(float seconds) { return std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f; }
}  // namespace

SkeletonStateData* SkeletonStateData::create(SkeletonData* data) {
    if (!data) return nullptr;
    auto* state = new (std::nothrow) SkeletonStateData;
    if (!state) return nullptr;
    state->_data = data;
    return state;
}

void SkeletonStateData::setDefaultMix(float seconds) { _defaultMix = sane(seconds); }

void SkeletonStateData::setMix(const std::string& from, const std::string& to, float seconds) {
    // Both names are looked up before the test, so when both are unknown both get their warning.
    const SkeletonAnimation* a = _data->findAnimationOrWarn(from);
    const SkeletonAnimation* b = _data->findAnimationOrWarn(to);
    if (a && b) _mixes[{a, b}] = sane(seconds);
}

float SkeletonStateData::getMix(const SkeletonAnimation* from, const SkeletonAnimation* to) const {
    // Order matters: a time set from walk to run does not serve run to walk.
    auto it = _mixes.find({from, to});
    return it == _mixes.end() ? _defaultMix : it->second;
}

}  // namespace engine
