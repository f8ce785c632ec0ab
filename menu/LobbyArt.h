#pragma once
// What the endless and the farm lobbies share: the top bar frame of a
// difficulty, the retained blink frames of a portrait and its blink chain,
// the looping art and the gear. Main thread only.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
class SpriteFrame;
}  // namespace engine

namespace lobby {

// "Menu_Endless_Page_topbg_easy.png", "..._normal.png", "..._hard.png" for
// 1, 2, 3; null for any other difficulty.
const char* topBarFrame(int difficulty);

// Appends the cache's frames of these names, each retained; a name the
// cache cannot give is left out.
void retainFrames(std::vector<engine::SpriteFrame*>& frames, const std::vector<std::string>& names);
// Releases the frames and empties the list.
void releaseFrames(std::vector<engine::SpriteFrame*>& frames);

// One blink: a delay of n/10 s, n uniform from low to high (the shared
// random engine), one pass over the frames at 0.1 s a frame, then `then`.
// No frames: only the delay and `then`.
void blinkOnce(engine::Sprite* portrait, const std::vector<engine::SpriteFrame*>& frames, int low, int high,
               const std::function<void()>& then);

// Loops the frames stem + i + ".png", first to last, `delay` s each, forever.
void loopFrames(engine::Sprite* sprite, const std::string& stem, int first, int last, float delay);
// Adds the ranking popup to the page at z and pops it up; nothing when it
// cannot be built.
void showRanking(engine::Node* page, int z);
// Turns the node by 360 degrees clockwise every 10 s, forever.
void turnForever(engine::Node* node);

}  // namespace lobby
