#pragma once
// What a skeleton looks like at one moment: each bone's local transform,
// each slot's colour and attachment, and the bones' world transforms
// (skeleton space, y up) worked out from them.
//
// Bones inherit the whole transform of their parent. A bone's local
// transform is: translate (x, y), rotate, shear, scale, so with angles in
// degrees counter-clockwise:
//   a = cos(rotation + shearX) * scaleX    b = cos(rotation + 90 + shearY) * scaleY
//   c = sin(rotation + shearX) * scaleX    d = sin(rotation + 90 + shearY) * scaleY
// and a point (px, py) of the bone lands at (a px + b py + x, c px + d py + y)
// in its parent.

#include <vector>

namespace engine {

class SkeletonData;

class SkeletonPose {
public:
    struct Bone {
        float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f, shearX = 0.f, shearY = 0.f;
    };
    struct World {
        float a = 1.f, b = 0.f, c = 0.f, d = 1.f, x = 0.f, y = 0.f;
    };
    struct Slot {
        float color[4] = {1.f, 1.f, 1.f, 1.f};
        int attachment = -1;  // index into the data's attachments, -1 for none
    };

    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<World> world;

    void setToSetup(const SkeletonData& data);
    // This pose becomes from + (to - from) * alpha, angles the short way
    // round; the attachments are those of `to`.
    void mix(const SkeletonPose& from, const SkeletonPose& to, float alpha);
    void updateWorld(const SkeletonData& data);
};

}  // namespace engine
