#pragma once
// Mix times between the animations of one skeleton data: how long a
// skeleton takes to blend from one animation into the next when the next
// replaces it on a track. A pair without its own time takes the default
// (0: no blending).
//
// Reference-counted like the data it is made over (and which it holds):
// create hands the caller one reference, dispose() gives it back.

#include <map>
#include <string>
#include <utility>

#include "engine/Ref.h"
#include "engine/SkeletonData.h"

namespace engine {

class SkeletonStateData : public Ref {
public:
    // Null when data is null.
    static SkeletonStateData* create(SkeletonData* data);

    void dispose() { release(); }

    SkeletonData* getSkeletonData() const { return _data.get(); }
    void setDefaultMix(float seconds);
    float getDefaultMix() const { return _defaultMix; }
    // Names the data lacks are logged and change nothing; negative or
    // non-finite times count as 0.
    void setMix(const std::string& from, const std::string& to, float seconds);
    float getMix(const SkeletonAnimation* from, const SkeletonAnimation* to) const;

private:
    SkeletonStateData() = default;
    RefPtr<SkeletonData> _data;
    float _defaultMix = 0.f;
    std::map<std::pair<const SkeletonAnimation*, const SkeletonAnimation*>, float> _mixes;
};

}  // namespace engine
