/*
 * Evaluates skeleton keys at a given time and writes the result into a pose. For a numeric
 * timeline, apply finds the key in force, eases the fraction towards the next key with that key's
 * curve, blends the two keys' floats and combines them with the setup values. Nothing is kept
 * between calls, so times may be asked for in any order. The pose must be sized for the same data,
 * as bone and colour indexes are checked against the data alone.
 */
#include "engine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/SkeletonData.h"
#include "engine/SkeletonPose.h"

namespace engine {

namespace {

float bezier(float a, float b, float t) {
    // One coordinate of the cubic from 0 through a and b to 1.
    const float u = 1.f - t;
    return 3.f * u * u * t * a + 3.f * u * t * t * b + t * t * t;
}

}  // namespace

float SkeletonCurve::at(float fraction) const {
    const float f = std::min(1.f, std::max(0.f, fraction));
    switch (kind) {
        case Kind::Linear: return f;
        // Zero holds the earlier key's value until keyBefore moves on to the next key.
        case Kind::Stepped: return 0.f;
        case Kind::Bezier: break;
    }
    // x(t) rises from 0 to 1 for control x in 0..1 (the reader keeps them
    // there); find t for x = f by halving, then read y(t).
    float lo = 0.f, hi = 1.f;
    // Each pass halves the range, so 24 passes leave t within about 6e-8, close to float
    // precision.
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) / 2.f;
        if (bezier(cx1, cx2, mid) < f) lo = mid;
        else hi = mid;
    }
    return bezier(cy1, cy2, (lo + hi) / 2.f);
}

size_t SkeletonTimeline::stride(Kind kind) {
    switch (kind) {
        case Kind::Rotate: return 1;
        case Kind::Translate:
        case Kind::Scale:
        case Kind::Shear: return 2;
        case Kind::Color: return 4;
        case Kind::Attachment: return 0;
    }
    return 0;
}

int SkeletonTimeline::keyBefore(float time) const {
    if (times.empty() || time < times.front()) return -1;
    // upper_bound finds the first key after time, so one back is the key in force: with keys at 0,
    // 0.5 and 1, time 0.5 gives 2 - 1 = 1. Of keys sharing a time, the last wins.
    const auto it = std::upper_bound(times.begin(), times.end(), time);
    return int(it - times.begin()) - 1;
}

// Attachment and colour timelines are left out because their target is a slot index, which may
// equal a bone's number.
bool SkeletonAnimation::keysBone(int bone) const {
    for (const SkeletonTimeline& t : timelines)
        if (t.target == bone && t.kind != SkeletonTimeline::Kind::Attachment && t.kind != SkeletonTimeline::Kind::Color)
            return true;
    return false;
}

void SkeletonAnimation::apply(const SkeletonData& data, SkeletonPose& pose, float time) const {
    using Kind = SkeletonTimeline::Kind;
    const auto& bones = data.getBones();
    const auto& slots = data.getSlots();
    for (const SkeletonTimeline& t : timelines) {
        const int key = t.keyBefore(time);
        if (key < 0) continue;
        if (t.kind == Kind::Attachment) {
            if (size_t(t.target) < pose.slots.size()) pose.slots[size_t(t.target)].attachment = t.attachments[size_t(key)];
            continue;
        }
        const size_t n = SkeletonTimeline::stride(t.kind);
        float value[4];
        const float* a = &t.values[size_t(key) * n];
        if (size_t(key) + 1 < t.times.size()) {
            const float t0 = t.times[size_t(key)], t1 = t.times[size_t(key) + 1];
            // With keys at 1 s and 3 s, time 1.5 gives the fraction 0.25; on a linear curve,
            // values 10 and 30 then give 15.
            const float f = t.curves[size_t(key)].at(t1 > t0 ? (time - t0) / (t1 - t0) : 1.f);
            const float* b = &t.values[(size_t(key) + 1) * n];
            for (size_t i = 0; i < n; ++i) value[i] = a[i] + (b[i] - a[i]) * f;
        } else {
            for (size_t i = 0; i < n; ++i) value[i] = a[i];
        }
        if (t.kind == Kind::Color) {
            if (size_t(t.target) < slots.size())
                for (int i = 0; i < 4; ++i)  // a curve may overshoot
                    pose.slots[size_t(t.target)].color[i] = std::min(1.f, std::max(0.f, value[i]));
            continue;
        }
        if (size_t(t.target) >= bones.size()) continue;
        const SkeletonBoneData& setup = bones[size_t(t.target)];
        SkeletonPose::Bone& bone = pose.bones[size_t(t.target)];
        switch (t.kind) {
            // Working from the setup value and not from the pose's means that applying twice does
            // not add up, and that a later track replaces an earlier one's value.
            case Kind::Rotate: bone.rotation = setup.rotation + value[0]; break;
            case Kind::Translate:
                bone.x = setup.x + value[0];
                bone.y = setup.y + value[1];
                break;
            case Kind::Scale:
                bone.scaleX = setup.scaleX * value[0];
                bone.scaleY = setup.scaleY * value[1];
                break;
            case Kind::Shear:
                bone.shearX = setup.shearX + value[0];
                bone.shearY = setup.shearY + value[1];
                break;
            default: break;
        }
    }
}

}  // namespace engine
