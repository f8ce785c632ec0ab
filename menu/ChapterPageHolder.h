#pragma once
// One page of the chapter carousel: nine level slots in a 3 x 3 grid for
// normal mode and two elite boxes for elite mode, refilled whenever it shows
// another chapter. The chapter page keeps three of them for its whole life.
//
// The class-wide mode outlives the page (every new page starts it in normal
// mode); the class-wide chapter name points into the chapter page, which
// clears it when it leaves the stage.
//
// A chapter row with fewer than nine normal levels hides the slots without
// a level, and they count as locked; extra ids are ignored.
// Main thread only.

#include <vector>

#include "engine/Node.h"
#include "engine/Texture2D.h"

class ChapterSlot;
class EliteBox;
class FloatView;

class ChapterPageHolder : public engine::Node {
public:
    static constexpr int kSlots = 9;
    static constexpr float kColumnStep = 208.f;
    static constexpr float kRowStep = 192.f;

    // The texture is not used.
    static ChapterPageHolder* create(engine::Texture2D* texture);
    using engine::Node::init;
    virtual bool init(engine::Texture2D* texture);

    void setChapter(int chapterId, bool current);
    void setEliteBox(int chapterId, bool current);
    void setOriginNumber(int n);
    bool checkPlayable() const;
    void lockButton(bool normalMode);
    void releaseButtons();

    // Where slot i stands in the holder.
    static engine::Vec2 slotPosition(int i);

    std::vector<ChapterSlot*> _slots;
    std::vector<EliteBox*> _elite_boxes;

    // 0 normal mode, 1 elite mode.
    static int _chapter_selected_difficulty;
    static FloatView* _chapter_name;

protected:
    ChapterPageHolder() = default;
    ~ChapterPageHolder() override = default;
};
