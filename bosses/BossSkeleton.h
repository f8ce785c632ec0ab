#pragma once
// The four shared skeleton objects of a boss class (or of one kind of a
// boss's minions): atlas, attachment loader over it, skeleton data read
// through the loader and animation state data over the data. The class
// keeps them in its own statics, each holding the one reference its
// create handed out; release gives those back through the runtime's
// dispose and clears the statics. Every skeleton node made from them holds
// references of its own, so a node that is still dying keeps its data.
//
// Files that cannot be read give the runtime's placeholder skeleton (a
// warning), or nothing in the sprite-frame cache's strict mode (an error).
// Main thread only.

#include <string>

#include "engine/SkeletonAtlas.h"
#include "engine/SkeletonAttachmentLoader.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonStateData.h"

struct BossSkeleton {
    engine::SkeletonAtlas*& atlas;
    engine::SkeletonAttachmentLoader*& attachmentLoader;
    engine::SkeletonData*& skeletonData;
    engine::SkeletonStateData*& stateData;

    // Whether any of the four is set.
    bool loaded() const;
    // Loads all four (after releasing whatever is set).
    void load(const std::string& atlasFile, const std::string& jsonFile, float scale);
    // Disposes of what is set and clears all four.
    void release();
};
