#pragma once
// A picture file shown by a widget: a sprite frame covering the whole file,
// loaded through the texture cache (so later users share the texture and an
// owner may drop it with TextureCache::removeTextureForKey). A file that
// cannot be loaded (the texture cache logs why) gives the sprite-frame
// cache's placeholder for that name instead, so the screen shows what is
// missing and the caller carries on. Null only in the cache's strict mode.
// Main thread only.

#include <string>

#include "engine/SpriteFrame.h"

engine::SpriteFrame* loadUiPicture(const std::string& imagePath);
