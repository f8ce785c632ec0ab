#pragma once
// Art whose frames are numbered, "stem" + i + ".png", and animations made of
// frames looked up by name in the sprite-frame cache. Main thread only (the
// cache).

#include <string>
#include <vector>

#include "engine/Animation.h"

// The names stem + i + ".png" for i from first to last.
std::vector<std::string> numberedFrameNames(const std::string& stem, int first, int last);

// The ten digit frames stem + "0.png" to stem + "9.png", digit 0 first.
inline std::vector<std::string> digitFrameNames(const std::string& stem) { return numberedFrameNames(stem, 0, 9); }

// What an animation does about a name the cache has no frame for (only a
// strict cache lacks one; otherwise the name gives a placeholder).
enum class MissingFrame {
    kRefuse,  // no animation at all
    kSkip,    // the animation goes on without that frame
};

// A loop count for animations that run as long as what shows them: far
// longer than anything stands on the field (100000 loops of even two 0.033 s
// frames), still small enough for the frame clock's float time to pick the
// right frame.
constexpr unsigned kEndlessLoops = 100000;

// The cache's frames of those names, in order, `delay` s each, played
// `loops` times. Every name is looked up, so the cache logs each missing
// one. Null for a negative delay, and with kRefuse when a frame is missing;
// with kSkip the animation may have no frames.
engine::Animation* cachedFramesAnimation(const std::vector<std::string>& names, float delay, MissingFrame missing,
                                         unsigned loops = 1);

// The same for the names stem + i + ".png", i from first to last.
inline engine::Animation* numberedAnimation(const std::string& stem, int first, int last, float delay,
                                            MissingFrame missing, unsigned loops = 1) {
    return cachedFramesAnimation(numberedFrameNames(stem, first, last), delay, missing, loops);
}
