/*
 * Computes poses in two stages: setToSetup() or mix() fills the local bones and the slots, and
 * updateWorld() then derives the world transforms from the local ones. The first two leave world
 * as it was, so it is stale until updateWorld() runs again, with the data whose parent indices fit
 * these bones.
 */
#include "engine/SkeletonPose.h"

#include <cmath>

#include "engine/Geometry.h"
#include "engine/SkeletonData.h"

namespace engine {

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// The difference b - a in degrees, brought into -180..180.
float angleDelta(float a, float b) {
    // fmod leaves a value between -360 and 360, so one turn added or taken is enough: from 350 to
    // 10 gives -340, then 20.
    float d = std::fmod(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

}  // namespace

void SkeletonPose::setToSetup(const SkeletonData& data) {
    const auto& boneData = data.getBones();
    bones.resize(boneData.size());
    for (size_t i = 0; i < boneData.size(); ++i) {
        const SkeletonBoneData& b = boneData[i];
        bones[i] = Bone{b.x, b.y, b.rotation, b.scaleX, b.scaleY, b.shearX, b.shearY};
    }
    const auto& slotData = data.getSlots();
    slots.resize(slotData.size());
    for (size_t i = 0; i < slotData.size(); ++i) {
        for (int c = 0; c < 4; ++c) slots[i].color[c] = slotData[i].color[c];
        slots[i].attachment = slotData[i].attachment;
    }
}

void SkeletonPose::mix(const SkeletonPose& from, const SkeletonPose& to, float alpha) {
    bones.resize(to.bones.size());
    for (size_t i = 0; i < bones.size() && i < from.bones.size(); ++i) {
        const Bone &a = from.bones[i], &b = to.bones[i];
        bones[i].x = lerp(a.x, b.x, alpha);
        bones[i].y = lerp(a.y, b.y, alpha);
        // From 350 to 10 at alpha 0.5 this is 350 + 20 * 0.5 = 360, not the 180 of a plain blend;
        // the result need not lie within one turn.
        bones[i].rotation = a.rotation + angleDelta(a.rotation, b.rotation) * alpha;
        bones[i].scaleX = lerp(a.scaleX, b.scaleX, alpha);
        bones[i].scaleY = lerp(a.scaleY, b.scaleY, alpha);
        bones[i].shearX = a.shearX + angleDelta(a.shearX, b.shearX) * alpha;
        bones[i].shearY = a.shearY + angleDelta(a.shearY, b.shearY) * alpha;
    }
    slots.resize(to.slots.size());
    for (size_t i = 0; i < slots.size() && i < from.slots.size(); ++i) {
        for (int c = 0; c < 4; ++c) slots[i].color[c] = lerp(from.slots[i].color[c], to.slots[i].color[c], alpha);
        slots[i].attachment = to.slots[i].attachment;
    }
}

void SkeletonPose::updateWorld(const SkeletonData& data) {
    const auto& boneData = data.getBones();
    world.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const Bone& b = bones[i];
        // Rotation 90 with scale 1 and no shear gives a = 0, b = -1, c = 1, d = 0, so the point
        // (1, 0) lands at (0, 1) before the translation.
        const float rx = degreesToRadians(b.rotation + b.shearX);
        const float ry = degreesToRadians(b.rotation + 90.f + b.shearY);
        const float la = std::cos(rx) * b.scaleX, lb = std::cos(ry) * b.scaleY;
        const float lc = std::sin(rx) * b.scaleX, ld = std::sin(ry) * b.scaleY;
        const int parent = i < boneData.size() ? boneData[i].parent : -1;
        World& w = world[i];
        // Parents come before their children, so one forward pass finds world[parent] ready. An
        // index that breaks this is treated as a root rather than read before it is computed.
        if (parent < 0 || size_t(parent) >= i) {
            w = World{la, lb, lc, ld, b.x, b.y};
            continue;
        }
        const World& p = world[size_t(parent)];
        w.a = p.a * la + p.b * lc;
        w.b = p.a * lb + p.b * ld;
        w.c = p.c * la + p.d * lc;
        w.d = p.c * lb + p.d * ld;
        w.x = p.a * b.x + p.b * b.y + p.x;
        w.y = p.c * b.x + p.d * b.y + p.y;
    }
}

}  // namespace engine
