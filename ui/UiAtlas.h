#pragma once
// Loads a widget's atlas into the sprite-frame cache. The texture named by
// the caller is used when the package has it; otherwise the texture the
// atlas list itself names (sample packages ship PNG textures). A missing
// atlas is logged and its frames then come from the cache's placeholders.

#include <string>

bool loadUiAtlas(const std::string& plist, const std::string& texture);
