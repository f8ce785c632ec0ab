/*
 * Turns an integer into a row of digit sprites. Frame names are resolved through the cache,
 * setFrames stores copies of the ten frames, setNumber records the value, and layout splits it
 * into digits that layoutGlyphRow places. _shownNumber links these steps: an equal value skips the
 * work, and -1 marks that a new layout is due.
 */
#include "ui/NumberView.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

using namespace engine;

namespace {
const char* const kTag = "ui";
constexpr size_t kDigits = 10;

std::vector<SpriteFrame*> framesByName(const std::vector<std::string>& names) {
    std::vector<SpriteFrame*> frames;
    frames.reserve(names.size());
    // A frame that is not found is kept as null, so that each index still matches its digit.
    for (const std::string& name : names) frames.push_back(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    return frames;
}
}  // namespace

SpriteFrame* copyFrame(SpriteFrame* frame) {
    if (!frame) {
        logError(kTag, "copyFrame: no frame to copy");
        return nullptr;
    }
    return SpriteFrame::create(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                               frame->getOriginalSize());
}

void layoutGlyphRow(Sprite* row, const std::vector<SpriteFrame*>& rightToLeft, float spacing, float factor,
                    const Color3B& tint) {
    row->removeAllChildrenWithCleanup(true);
    float width = 0.f;
    for (SpriteFrame* frame : rightToLeft) {
        // A skipped glyph takes up no width, so its neighbours close the gap.
        if (!frame) continue;
        Sprite* glyph = Sprite::createWithSpriteFrame(frame);
        if (!glyph) continue;
        float w = glyph->getContentSize().width + spacing;
        // Three glyphs 10 wide with spacing 2 give w = 12 and centres at -6, -18 and -30. The
        // total is 36, so factor 0.5 moves the row to x = 18 and the number spans -18 to 18.
        glyph->setPosition(-(width + w / 2.f), 0.f);
        row->addChild(glyph);
        glyph->setColor(tint);
        width += w;
    }
    row->setPositionX(width * factor);
}

Color3B colorFromInts(int red, int green, int blue) {
    // Clamping comes before the narrowing, which would otherwise wrap 300 round to 44.
    auto channel = [](int v) { return uint8_t(std::clamp(v, 0, 255)); };
    return Color3B(channel(red), channel(green), channel(blue));
}

// --- NumberView ----------------------------------------------------------------

NumberView* NumberView::create(const std::vector<SpriteFrame*>& frames) { return finish(new (std::nothrow) NumberView, frames); }

NumberView* NumberView::create(const std::vector<std::string>& frameNames) {
    return finish(new (std::nothrow) NumberView, frameNames);
}

NumberView* NumberView::finish(NumberView* view, const std::vector<SpriteFrame*>& frames) {
    view = engine::finishCreate(view, view && view->init());
    // If setFrames fails the view is not deleted here, because finishCreate has already dealt with
    // its ownership.
    return view && view->setFrames(frames) ? view : nullptr;
}

NumberView* NumberView::finish(NumberView* view, const std::vector<std::string>& frameNames) {
    view = engine::finishCreate(view, view && view->init());
    return view && view->setFrames(frameNames) ? view : nullptr;
}

bool NumberView::init() {
    if (!Sprite::init()) return false;
    // The digits sit on a node of their own, so alignment can shift them without touching the
    // view's position, which callers set.
    _row = Sprite::create();
    if (!_row) return false;
    addChild(_row);
    _factor = 0.5f;
    _spacing = 0.f;
    _tint = Color3B::WHITE;
    return true;
}

bool NumberView::setFrames(const std::vector<SpriteFrame*>& frames) {
    if (frames.size() < kDigits) {
        logError(kTag, "a number view needs ten digit frames, got " + std::to_string(frames.size()));
        return false;
    }
    // Frames beyond the tenth are ignored, and a null one leaves its digit empty without failing
    // the call.
    for (size_t i = 0; i < kDigits; ++i) {
        _digits[i] = frames[i] ? copyFrame(frames[i]) : nullptr;
        if (!frames[i]) logError(kTag, "number view: no frame for digit " + std::to_string(i) + "; it is left out");
    }
    if (_digits[0]) {
        setTexture(_digits[0]->getTexture());
        if (_row) _row->setTexture(_digits[0]->getTexture());
    }
    // Forgets the shown value, so that setting the same number again is not skipped and picks up
    // the new frames.
    _shownNumber = -1;
    return true;
}

bool NumberView::setFrames(const std::vector<std::string>& frameNames) {
    if (frameNames.size() < kDigits) {
        logError(kTag, "a number view needs ten digit frame names, got " + std::to_string(frameNames.size()));
        return false;
    }
    return setFrames(framesByName(frameNames));
}

void NumberView::setNumber(int number) {
    if (number == _shownNumber) return;
    // Stored before the call because layout reads the number from this field.
    _shownNumber = number;
    layout();
}

void NumberView::layout() {
    if (!_row) return;  // left the stage
    std::vector<SpriteFrame*> glyphs;
    int rest = _shownNumber;
    // The loop below yields no digits for 0 and cannot handle negatives, so both take this branch.
    if (rest <= 0) {
        glyphs.push_back(_digits[0].get());
    } else {
        // Takes digits from the units up: 305 gives 5, 0, 3, the right-to-left order that
        // layoutGlyphRow expects.
        for (; rest > 0; rest /= 10) glyphs.push_back(_digits[size_t(rest % 10)].get());
    }
    layoutGlyphRow(_row, glyphs, _spacing, _factor, _tint);
}

void NumberView::setCharBoard(float spacing) {
    _spacing = spacing;
    int shown = _shownNumber;
    // Without this, setNumber would see an equal value and return. If nothing was shown yet, the
    // value is already -1 and no layout happens.
    _shownNumber = -1;
    setNumber(shown);
}

void NumberView::setNumberColor(const Color3B& color) {
    _tint = color;
    if (!_row) return;
    // Recolours the existing sprites in place, so no new layout is needed.
    for (Node* glyph : _row->getChildren()) glyph->setColor(color);
}

void NumberView::setNumberColor(int red, int green, int blue) { setNumberColor(colorFromInts(red, green, blue)); }

void NumberView::onExit() {
    removeAllChildrenWithCleanup(true);
    // The row was removed with the children, so the bare pointer is cleared; layout and
    // setNumberColor test it and do nothing to the row afterwards.
    _row = nullptr;
    for (auto& digit : _digits) digit.reset();
    Sprite::onExit();
}
