#pragma once
// One level button of the chapter page's 3 x 3 grid: the level number as
// chapter-level (the ninth level shows "9" alone), three stars, a lock on
// locked levels, the boss look and, on boss levels, the first-clear badge
// with its diamonds. A light sweeps over it now and then.
//
// A tap on an unlocked slot claims a cleared boss level's diamonds (logged
// in, not yet claimed) or stores the level in the profile and opens the
// character selector. A locked slot ignores taps.
//
// The class-wide frame tables point into the chapter page's atlas without
// holding it: preloadNumbers fills them once the atlas is loaded, and
// clearFrames empties them before the page removes the atlas.
// Main thread only.

#include <array>
#include <map>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "ui/ClickButton.h"

class FloatView;

class ChapterSlot : public ClickButton {
public:
    static constexpr float kFlashX = 96.f;
    static constexpr float kFlashBottom = 24.f;
    static constexpr float kFlashTop = 148.f;

    static void preloadNumbers();
    static void clearFrames();

    // Constructs a slot and runs init; null when that fails.
    static ChapterSlot* create();
    bool init() override;

    void setViewNumber(int n);
    void setViewType(int type, int index);
    void setLevelInfo(int levelId, int index);
    void flashOnce(float unused);
    void popView();
    void onReceiveOver();

    int _level_id = 0;
    int _chapter_number = 0;
    int _level_number = 0;
    bool _unlocked = false;

    engine::Sprite* _flash = nullptr;
    std::array<engine::Sprite*, 3> _star_icons{};
    engine::Sprite* _star_back = nullptr;
    engine::Sprite* _lock_icon = nullptr;
    FloatView* _number_view = nullptr;
    engine::Sprite* _reward_badge = nullptr;
    engine::Label* _reward_label = nullptr;

    static std::map<char, engine::SpriteFrame*> _white_frames;
    static std::array<engine::SpriteFrame*, 4> _back_0;
    static std::array<engine::SpriteFrame*, 4> _back_1;
    static std::array<engine::SpriteFrame*, 2> _light;
    static std::array<engine::SpriteFrame*, 2> _lock;
    static std::array<engine::SpriteFrame*, 2> _slot;
    static engine::Color3B _lock_color;

protected:
    ChapterSlot() = default;
    ~ChapterSlot() override = default;

private:
    // Schedules the next sweep r x 0.1 s from now.
    void scheduleFlash(float interval);
};
