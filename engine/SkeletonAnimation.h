#pragma once
// One animation of skeleton data: timelines that key bone rotation,
// translation, scale and shear, and slot attachment and colour, over time.
//
// Between two keys a value follows the curve of the earlier key: linear,
// stepped (held until the next key) or a cubic bezier from (0, 0) to
// (1, 1) through two control points. Before a timeline's first key it
// changes nothing; after its last it holds the last value.
//
// Rotation and shear keys add to the bone's setup values, translation keys
// add to the setup position, scale keys multiply the setup scale; colour
// keys replace the slot colour and attachment keys the slot's picture.

#include <string>
#include <vector>

namespace engine {

class SkeletonData;
class SkeletonPose;

struct SkeletonCurve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float cx1 = 0.f, cy1 = 0.f, cx2 = 1.f, cy2 = 1.f;
    // The eased fraction for a fraction of the way between two keys.
    float at(float fraction) const;
};

struct SkeletonTimeline {
    enum class Kind { Rotate, Translate, Scale, Shear, Attachment, Color };
    Kind kind = Kind::Rotate;
    int target = 0;                // bone index, or slot index for Attachment and Color
    std::vector<float> times;      // ascending
    std::vector<float> values;     // per key: 1 (rotate), 2 (translate, scale, shear) or 4 (colour) floats
    std::vector<SkeletonCurve> curves;  // per key, towards the next one
    std::vector<int> attachments;  // per key (Attachment): attachment index or -1 for none

    static size_t stride(Kind kind);
    // The index of the last key at or before time, or -1 before the first.
    int keyBefore(float time) const;
};

class SkeletonAnimation {
public:
    std::string name;
    float duration = 0.f;  // the last key time
    std::vector<SkeletonTimeline> timelines;

    // Sets what the timelines key at `time` (in 0..duration) on the pose.
    void apply(const SkeletonData& data, SkeletonPose& pose, float time) const;
    // Whether any timeline keys this bone.
    bool keysBone(int bone) const;
};

}  // namespace engine
