#pragma once
// Makes the attachments of skeleton data from an atlas: a region
// attachment takes its picture, texture coordinates and trimming from the
// atlas region of its path.
//
// Reference-counted like the atlas: create hands the caller one
// reference, dispose() gives it back. The loader holds the atlas, and
// skeleton data made through it holds the loader, so disposing of them in
// any order leaves what a live skeleton draws in place.

#include <string>

#include "engine/Ref.h"
#include "engine/SkeletonAtlas.h"

namespace engine {

struct SkeletonRegionAttachment;

class SkeletonAttachmentLoader : public Ref {
public:
    // A null atlas gives a loader that finds nothing.
    static SkeletonAttachmentLoader* create(SkeletonAtlas* atlas);

    void dispose() { release(); }

    SkeletonAtlas* getAtlas() const { return _atlas.get(); }
    // Fills the picture side of a region attachment whose placement (x, y,
    // rotation, scale, width, height) is already read; false with a reason
    // when the atlas has no region of its path.
    bool loadRegion(SkeletonRegionAttachment* attachment, std::string* error) const;

private:
    SkeletonAttachmentLoader() = default;
    RefPtr<SkeletonAtlas> _atlas;
};

}  // namespace engine
