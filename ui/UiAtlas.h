#pragma once
// Loads a widget's atlas into the sprite-frame cache. The texture named by
// the caller is used when the package has it; otherwise the texture the
// atlas list itself names (sample packages ship PNG textures). A missing
// atlas is logged and its frames then come from the cache's placeholders.
//
// Returns the texture the atlas's frames use (also when the list was loaded
// before), null when the atlas could not be loaded.

#include <string>

#include "engine/Texture2D.h"

engine::Texture2D* loadUiAtlas(const std::string& plist, const std::string& texture);

// Undoes loadUiAtlas for a widget that leaves: drops the list's frames and
// the named texture, then every texture nothing uses any more (the one the
// list itself named among them).
void dropUiAtlas(const std::string& plist, const std::string& texture);

// Drops all the art the caches hold: every animation, every sprite frame and
// every texture. For a scene that hands over to one that loads its own.
void dropAllArt();
