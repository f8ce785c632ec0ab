/*
 * Fills one page of the carousel from a chapter's row, either as normal level slots or as elite
 * boxes. Both sets are created once in init; setChapter and setEliteBox then switch their
 * visibility and hand the row's ids to the children, which draw themselves. Neither call touches
 * the class-wide mode, yet checkPlayable reads it to choose which set to ask, so the caller has to
 * keep the mode in step with what the page shows.
 */
#include "menu/ChapterPageHolder.h"

#include <new>
#include <string>

#include "data/ChapterInfo.h"
#include "data/DataController.h"
#include "menu/ChapterSlot.h"
#include "menu/EliteBox.h"
#include "menu/MenuScene.h"
#include "ui/FloatView.h"

int ChapterPageHolder::_chapter_selected_difficulty = 0;
FloatView* ChapterPageHolder::_chapter_name = nullptr;

namespace {

const engine::Vec2 kBoxPositions[2] = {engine::Vec2(0.f, 85.f), engine::Vec2(0.f, -169.f)};

// The current flag gates only the spoken description; the shared name is written on every call
// while its pointer is set.
void showChapter(const ChapterInfo& row, bool current) {
    if (current)
        if (MenuScene* menu = MenuScene::getInstance())
            menu->showPetter(DataController::readStrFromId(row.description));
    if (ChapterPageHolder::_chapter_name) ChapterPageHolder::_chapter_name->setString(std::to_string(row.name));
}

}  // namespace

ChapterPageHolder* ChapterPageHolder::create(engine::Texture2D* texture) {
    auto* holder = new (std::nothrow) ChapterPageHolder;
    return engine::finishCreate(holder, holder && holder->init(texture));
}

// Slot 0 lands at (-208, 192), slot 4 at (0, 0) and slot 8 at (208, -192): the order runs left to
// right, then down.
engine::Vec2 ChapterPageHolder::slotPosition(int i) {
    return engine::Vec2(static_cast<float>(i % 3) * kColumnStep - kColumnStep,
                        kRowStep - static_cast<float>(i / 3) * kRowStep);
}

bool ChapterPageHolder::init(engine::Texture2D*) {
    if (!Node::init()) return false;
    for (int i = 0; i < kSlots; ++i) {
        ChapterSlot* slot = ChapterSlot::create();
        if (!slot) return false;
        slot->setPosition(slotPosition(i));
        addChild(slot);
        _slots.push_back(slot);
    }
    for (const engine::Vec2& at : kBoxPositions) {
        EliteBox* box = EliteBox::create();
        if (!box) return false;
        box->setPosition(at);
        addChild(box);
        _elite_boxes.push_back(box);
    }
    return true;
}

void ChapterPageHolder::setChapter(int chapterId, bool current) {
    const ChapterInfo row = ChapterInfo::getInfoById(chapterId);
    showChapter(row, current);
    for (EliteBox* box : _elite_boxes) box->setVisible(false);
    for (size_t i = 0; i < _slots.size(); ++i) {
        ChapterSlot* slot = _slots[i];
        if (i >= row.levelNormal.size()) {
            slot->setVisible(false);
            // A slot keeps its state between fills, so without this reset checkPlayable would
            // still count the level of the chapter shown before.
            slot->_unlocked = false;
            slot->lockButton();
            continue;
        }
        const int place = static_cast<int>(i) + 1;
        slot->setVisible(true);
        // setViewType takes the level from this field and not from its arguments, so the field
        // must be set first.
        slot->_level_id = row.levelNormal[i];
        slot->setViewType(0, place);
        slot->setLevelInfo(row.levelNormal[i], place);
    }
}

void ChapterPageHolder::setEliteBox(int chapterId, bool current) {
    for (EliteBox* box : _elite_boxes) box->setVisible(true);
    for (ChapterSlot* slot : _slots) slot->setVisible(false);
    const ChapterInfo row = ChapterInfo::getInfoById(chapterId);
    showChapter(row, current);
    // This comes after the boxes are made visible because a box whose elite list is too short
    // hides itself again.
    for (size_t which = 0; which < _elite_boxes.size(); ++which)
        _elite_boxes[which]->setData(chapterId, static_cast<int>(which));
}

// With n = 10, slot 0 reads "2-1" and slot 8, which gets 18, reads "9".
void ChapterPageHolder::setOriginNumber(int n) {
    for (size_t i = 0; i < _slots.size(); ++i) _slots[i]->setViewNumber(n + static_cast<int>(i));
}

bool ChapterPageHolder::checkPlayable() const {
    if (_chapter_selected_difficulty != 0) {
        for (const EliteBox* box : _elite_boxes)
            if (box->_playable) return true;
        return false;
    }
    for (const ChapterSlot* slot : _slots)
        if (slot->_unlocked) return true;
    return false;
}

void ChapterPageHolder::lockButton(bool normalMode) {
    for (EliteBox* box : _elite_boxes) {
        // A box that shows a locked level, or no level, has no button.
        if (!box->_action_button) continue;
        if (normalMode)
            box->_action_button->lockButton();
        else
            box->_action_button->unlockButton();
    }
    for (ChapterSlot* slot : _slots) {
        if (normalMode)
            slot->unlockButton();
        else
            slot->lockButton();
    }
}

void ChapterPageHolder::releaseButtons() {
    for (ChapterSlot* slot : _slots) slot->forceRelease();
}
