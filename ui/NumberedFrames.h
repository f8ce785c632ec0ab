#pragma once
// Art whose frames are numbered: "stem" + i + ".png". Main thread only (the
// sprite-frame cache).

#include <string>
#include <vector>

#include "engine/Animation.h"

// The names stem + i + ".png" for i from first to last.
std::vector<std::string> numberedFrameNames(const std::string& stem, int first, int last);

// The ten digit frames stem + "0.png" to stem + "9.png", digit 0 first.
inline std::vector<std::string> digitFrameNames(const std::string& stem) { return numberedFrameNames(stem, 0, 9); }

// The cache's frames stem + i + ".png" for i from first to last, delay s
// each, as one animation; null when a frame is missing.
engine::Animation* numberedAnimation(const std::string& stem, int first, int last, float delay);
