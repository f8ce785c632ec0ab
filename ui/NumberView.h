#pragma once
// Numbers drawn with pictures: one sprite per digit, taken from ten digit
// frames (digit 0 first). The digits sit on a row node, laid out from the
// right: with alignment factor 0 the number ends at the view's origin, with
// 0.5 it is centred on it, with 1 it starts there. The view's own size
// never changes; callers place it by its position.
//
// setNumber does nothing when the value is already shown, so the HUD may
// call it every frame. Numbers of 0 or below show a single "0". The shown
// number -1 means "nothing laid out" (a fresh view, or a forced relayout).
//
// The view keeps private copies of its frames (copyFrame) and lets go of
// them, and of its digits, when it leaves the stage; it is not shown again
// after that. A digit whose frame is missing is left out of the row.
// Main thread only.

#include <array>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

// A new sprite frame, independent of `frame`, with the same texture,
// rectangle, rotated flag, offset and untrimmed size. It is handed to the
// release pool; the caller retains it. Null (with a log line) for null.
engine::SpriteFrame* copyFrame(engine::SpriteFrame* frame);

// Lays a row of glyphs out on `row`, given from the rightmost to the
// leftmost: each glyph is a sprite of its frame, centred at
// -(W + w / 2) where w is its width plus `spacing` and W the width of the
// glyphs to its right; the row then moves to x = total width * `factor`.
// The row's earlier children go; null frames are skipped.
void layoutGlyphRow(engine::Sprite* row, const std::vector<engine::SpriteFrame*>& rightToLeft, float spacing,
                    float factor, const engine::Color3B& tint);

class NumberView : public engine::Sprite {
public:
    // From at least ten frames, digit 0 first. Null (with a log line) when
    // fewer are given.
    static NumberView* create(const std::vector<engine::SpriteFrame*>& frames);
    // From ten frame names, digit 0 first, looked up in the sprite-frame
    // cache. Null (with a log line) when fewer are given.
    static NumberView* create(const std::vector<std::string>& frameNames);

    bool init() override;
    void onExit() override;

    // Stores copies of the first ten frames, shows nothing until the next
    // setNumber. False (with a log line) when fewer than ten are given.
    bool setFrames(const std::vector<engine::SpriteFrame*>& frames);
    bool setFrames(const std::vector<std::string>& frameNames);

    virtual void setNumber(int number);
    int getNumber() const { return _shownNumber; }

    // Where the row sits against the origin; used from the next layout on.
    void setViewType(float factor) { _factor = factor; }
    float getViewType() const { return _factor; }
    // Pixels added to every digit's width; lays the shown number out again.
    void setCharBoard(float spacing);
    float getCharBoard() const { return _spacing; }
    // Colours the digits shown now and those of later layouts.
    void setNumberColor(const engine::Color3B& color);
    void setNumberColor(int red, int green, int blue);
    const engine::Color3B& getNumberColor() const { return _tint; }

    // The node that carries the digit sprites (null once the view has left
    // the stage).
    engine::Sprite* getRow() const { return _row; }

protected:
    NumberView() = default;
    // The rest of create for a view just made: init, the release pool,
    // setFrames. Null when init or setFrames fails.
    static NumberView* finish(NumberView* view, const std::vector<engine::SpriteFrame*>& frames);
    static NumberView* finish(NumberView* view, const std::vector<std::string>& frameNames);
    void layout();

    float _spacing = 0.f;
    int _shownNumber = -1;
    std::array<engine::RefPtr<engine::SpriteFrame>, 10> _digits;
    engine::Sprite* _row = nullptr;  // a child of the view
    float _factor = 0.5f;
    engine::Color3B _tint = engine::Color3B::WHITE;
};

// Clamps each channel to 0..255.
engine::Color3B colorFromInts(int red, int green, int blue);
