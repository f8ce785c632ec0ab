/*
 * Builds a row of picture glyphs from a text. The list forms of setFrames are turned into a map
 * from character to frame, which setString then reads to pick the glyphs and hand them to
 * layoutGlyphRow. The glyphs are children of _row, itself a child of the view, and _row being null
 * marks a view that has left the stage.
 */
#include "ui/FloatView.h"

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "ui/NumberView.h"

using namespace engine;

namespace {
const char* const kTag = "ui";
constexpr size_t kGlyphs = 11;  // "0" to "9" and "."

// Index 3 gives '3' and index 10 gives '.', the order the frame lists must follow.
char glyphOf(size_t index) { return index < 10 ? char('0' + index) : '.'; }
}  // namespace

// The type of `frames` picks the setFrames overload. init has to come first, as it makes the row
// that setFrames gives a texture to.
template <class Frames>
FloatView* FloatView::finish(const Frames& frames) {
    auto* view = new (std::nothrow) FloatView;
    view = engine::finishCreate(view, view && view->init());
    return view && view->setFrames(frames) ? view : nullptr;
}

FloatView* FloatView::create(const std::map<char, SpriteFrame*>& frames) { return finish(frames); }
FloatView* FloatView::create(const std::vector<SpriteFrame*>& frames) { return finish(frames); }
FloatView* FloatView::create(const std::vector<std::string>& frameNames) { return finish(frameNames); }

bool FloatView::init() {
    if (!Sprite::init()) return false;
    _row = Sprite::create();
    if (!_row) return false;
    addChild(_row);
    _factor = 0.5f;
    _tint = Color3B::WHITE;
    _spacing = 0.f;
    return true;
}

bool FloatView::setFrames(const std::map<char, SpriteFrame*>& frames) {
    for (const auto& entry : frames) {
        // A null entry costs only its own character; the rest are still taken. Frames from an
        // earlier call stay unless the same character is given again.
        if (!entry.second) {
            logError(kTag, std::string("float view: no frame for '") + entry.first + "'; it is left out");
            continue;
        }
        _frames[entry.first] = copyFrame(entry.second);
    }
    if (!_frames.count('0')) logError(kTag, "float view: the frames hold none for '0'");
    takeTextureOfZero();
    return true;
}

bool FloatView::setFrames(const std::vector<SpriteFrame*>& frames) {
    if (frames.size() < kGlyphs) {
        logError(kTag, "a float view needs eleven frames (0 to 9 and '.'), got " + std::to_string(frames.size()));
        return false;
    }
    std::map<char, SpriteFrame*> byChar;
    // Frames after the eleventh are ignored.
    for (size_t i = 0; i < kGlyphs; ++i) byChar[glyphOf(i)] = frames[i];
    return setFrames(byChar);
}

bool FloatView::setFrames(const std::vector<std::string>& frameNames) {
    if (frameNames.size() < kGlyphs) {
        logError(kTag,
                 "a float view needs eleven frame names (0 to 9 and '.'), got " + std::to_string(frameNames.size()));
        return false;
    }
    std::vector<SpriteFrame*> frames;
    // A name missing from the cache may come back null; the map overload logs it and leaves that
    // character out.
    for (size_t i = 0; i < kGlyphs; ++i)
        frames.push_back(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameNames[i]));
    return setFrames(frames);
}

void FloatView::takeTextureOfZero() {
    auto zero = _frames.find('0');
    if (zero == _frames.end()) return;
    setTexture(zero->second->getTexture());
    if (_row) _row->setTexture(zero->second->getTexture());
}

void FloatView::setString(const std::string& text) {
    _text = text;
    if (!_row) return;  // left the stage
    std::vector<SpriteFrame*> glyphs;
    glyphs.reserve(text.size());
    // Glyphs are collected from the last character to the first: "3.5" is passed on as 5, ".", 3.
    // A character without a frame adds no entry, so it leaves no gap.
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        auto found = _frames.find(*it);
        if (found != _frames.end()) {
            glyphs.push_back(found->second.get());
        } else if (_warnedMissing.insert(*it).second) {
            logWarning(kTag, std::string("float view: no frame for '") + *it + "'; it is left out");
        }
    }
    layoutGlyphRow(_row, glyphs, _spacing, _factor, _tint);
}

void FloatView::setNumberColor(const Color3B& color) {
    // Kept for the next setString, while the loop below recolours the glyphs already on show.
    _tint = color;
    if (!_row) return;
    for (Node* glyph : _row->getChildren()) glyph->setColor(color);
}

void FloatView::setNumberColor(int red, int green, int blue) { setNumberColor(colorFromInts(red, green, blue)); }

void FloatView::addfame(char character, SpriteFrame* frame) {
    if (!frame) {
        logError(kTag, std::string("float view: no frame given for '") + character + "'");
        return;
    }
    // Glyphs already laid out keep their old picture until the next setString.
    _frames[character] = copyFrame(frame);
    _warnedMissing.erase(character);
}

void FloatView::addfame(char character, const std::string& frameName) {
    addfame(character, SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

void FloatView::onExit() {
    // This removes the row too, so the plain pointer to it must be cleared; setString and
    // setNumberColor then only store their value.
    removeAllChildrenWithCleanup(true);
    _row = nullptr;
    _frames.clear();
    Sprite::onExit();
}
