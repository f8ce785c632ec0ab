#pragma once
// One battle item button on the right edge of the battle screen: the item's
// icon, the count the player owns (at most 99 shown), a glow that pulses
// while the item is ready and a cover that shrinks while it cools down.
//
// States: ready (glow pulsing, cover 0), cooling (glow hidden, cover from 1
// down to 0) and empty (glow hidden, cover 1). A touch within 32 px of the
// slot's position on both axes is always claimed while the slot is active;
// only a ready slot with items left takes one from the profile (in memory,
// not saved), counts the use for the battle, runs the effect and starts
// the cool-down. The cool-down runs on the slot's own schedule and frame
// time, so slow motion does not lengthen it and a paused node tree stops it.
//
// The slot has its own touch listener (no click sound, no pressed look);
// the looks and the tutorial copy come from ClickButton. Main thread only.

#include <functional>

#include "ui/ClickButton.h"
#include "ui/NumberView.h"
#include "ui/ProgressView.h"

class ItemSlot : public ClickButton {
public:
    static constexpr float kHalfSide = 32.f;
    static constexpr int kShownMax = 99;

    // The icon and glow frames of each battle item (ids 1000 to 1003): the
    // HUD's slots and the treasure box's item cards both show these.
    struct Look {
        int itemId;
        const char* icon;
        const char* glow;
    };
    // Null for an id that is no battle item.
    static const Look* lookOf(int itemId);

    static ItemSlot* create();

    bool init() override;
    void onExit() override;

    // The icon at z 0 and the glow at z 1, both at (40, 40). Once per slot.
    void setIconFrame(const std::string& icon, const std::string& glow);
    // Reads the count from the profile and shows ready or empty.
    void setItemId(int id);
    void setOnSlotOpen(const std::function<void()>& effect);
    void setCoolingTime(float seconds) { _coolingTime = seconds; }
    // An inactive slot lets every touch pass.
    void setActive(bool active);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void coolingStep(float dt);
    // The tutorial copy's press: counts the use and runs the effect, takes
    // nothing from the profile and starts no cool-down.
    void guideUse();

    void copyViewType(ClickButton* target) override;
    void lockButton() override {}
    void unlockButton() override {}

    int getCount() const { return _count; }
    int getItemId() const { return _itemId; }
    float getRemaining() const { return _remaining; }
    float getCoolingTime() const { return _coolingTime; }
    engine::Sprite* getIcon() const { return _icon; }
    engine::Sprite* getGlow() const { return _glow; }
    ProgressView* getCover() const { return _cover; }
    NumberView* getCountView() const { return _countView; }

private:
    ItemSlot() = default;
    void showCount();
    void startGlow();
    static void pulse(engine::Sprite* glow);

    engine::Sprite* _icon = nullptr;
    engine::Sprite* _glow = nullptr;
    float _coolingTime = 1.f;
    float _remaining = -1.f;
    ProgressView* _cover = nullptr;
    NumberView* _countView = nullptr;
    std::function<void()> _effect;
    int _count = 0;
    int _itemId = 0;
};
