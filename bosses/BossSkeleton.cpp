/*
 * Each object is built from the one before it, so load runs from atlas to state data and release
 * runs backwards. The members are references, so both write straight into the owner's pointers.
 */
#include "bosses/BossSkeleton.h"

bool BossSkeleton::loaded() const { return atlas || attachmentLoader || skeletonData || stateData; }

void BossSkeleton::load(const std::string& atlasFile, const std::string& jsonFile, float scale) {
    // Overwriting the pointers without this would lose the references they hold.
    release();
    atlas = engine::SkeletonAtlas::createWithFile(atlasFile);
    attachmentLoader = engine::SkeletonAttachmentLoader::create(atlas);
    skeletonData = engine::SkeletonData::createWithJsonFile(jsonFile, attachmentLoader, scale);
    stateData = engine::SkeletonStateData::create(skeletonData);
}

void BossSkeleton::release() {
    if (stateData) stateData->dispose();
    if (skeletonData) skeletonData->dispose();
    if (attachmentLoader) attachmentLoader->dispose();
    if (atlas) atlas->dispose();
    stateData = nullptr;
    skeletonData = nullptr;
    attachmentLoader = nullptr;
    atlas = nullptr;
}
