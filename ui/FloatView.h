#pragma once
// Any text drawn with pictures: one sprite per character from a map of
// character frames (by default the digits and "."). Laid out like a
// NumberView (ui/NumberView.h), but setString lays out again every time,
// and setViewType / setCharBoard only take effect at the next setString.
//
// The view keeps a private copy of every frame and lets go of them, and of
// its glyphs, when it leaves the stage; it is not shown again after that.
// A character without a frame is left out (one warning per character).
// Main thread only.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

class FloatView : public engine::Sprite {
public:
    // Any characters; the view and its row take the texture of the "0" frame.
    static FloatView* create(const std::map<char, engine::SpriteFrame*>& frames);
    // Eleven frames or frame names: "0" to "9", then ".". Null (with a log
    // line) when fewer are given.
    static FloatView* create(const std::vector<engine::SpriteFrame*>& frames);
    static FloatView* create(const std::vector<std::string>& frameNames);

    bool init() override;
    void onExit() override;

    bool setFrames(const std::map<char, engine::SpriteFrame*>& frames);
    bool setFrames(const std::vector<engine::SpriteFrame*>& frames);
    bool setFrames(const std::vector<std::string>& frameNames);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setViewType(float factor) { _factor = factor; }
    float getViewType() const { return _factor; }
    void setCharBoard(float spacing) { _spacing = spacing; }
    float getCharBoard() const { return _spacing; }
    void setNumberColor(const engine::Color3B& color);
    void setNumberColor(int red, int green, int blue);
    const engine::Color3B& getNumberColor() const { return _tint; }

    // Sets (or adds) the frame of one character.
    void addfame(char character, engine::SpriteFrame* frame);
    void addfame(char character, const std::string& frameName);

    engine::Sprite* getRow() const { return _row; }

protected:
    FloatView() = default;
    template <class Frames>
    static FloatView* finish(const Frames& frames);
    void takeTextureOfZero();

    std::map<char, engine::RefPtr<engine::SpriteFrame>> _frames;
    engine::Sprite* _row = nullptr;  // a child of the view
    float _factor = 0.5f;
    engine::Color3B _tint = engine::Color3B::WHITE;
    float _spacing = 0.f;
    std::string _text;
    std::set<char> _warnedMissing;
};
