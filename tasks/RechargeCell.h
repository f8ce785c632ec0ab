#pragma once
// One row of the event page's top-up tier grid: one PayRewardInfo tier with
// its name, a box per reward item (two a line, going down below the strip)
// and a button in one of three looks:
//   go top-up  not reached: the page's go-top-up callback (set by the page);
//   claim      reached, not claimed: UserInfo::doRechargeReceive;
//   claimed    in the claimed list, or after a claim: locked.
// The cell tests neither the tier's type nor its days against the login
// day; the page lists only the tiers that pass.
//
// After a successful claim the rewards show one box after another, each
// next one on the OK of the last; items that show no box (an unknown type)
// are skipped. When no box is left (at once for an empty list) the chain
// ends: an OK that does nothing, the tier red point recounted, the page's
// tier tab showing it. The claim's completion and the boxes' OK reach the
// cell only while it is on stage.
//
// Reward types: 0 gold, 1 diamonds, 2 stamina, 5 endless coins (icons of
// the endless lobby's atlas), 3 a character, 8 an item pack, 4 and 7 a
// weapon (pictures from files; a weapon with the rank frame of the event
// page's atlas and the rank badge of the character selector's, which the
// menu keeps loaded). The name label of types 5, 8 and unknown ones stays
// empty. Main thread only.

#include <array>
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class ClickButton;
class PayRewardInfo;

class RechargeCell : public engine::Node {
public:
    // The autoreleased cell, whatever init gave.
    static RechargeCell* create();

    using engine::Node::init;
    // The strip, the button in its go-top-up look and the name label.
    bool init() override;
    void onExit() override;

    void setDayData(const PayRewardInfo& row);
    // One reward box for an item (type, id, count).
    void addBox(std::array<int, 3> item);
    void onRechargeCellButton();
    void onRechargeOver();

    engine::Sprite* _background = nullptr;
    engine::Label* _name_label = nullptr;
    int _box_count = 0;
    int _pay_reward_id = 0;
    std::string _icon_path;
    engine::Sprite* _icon = nullptr;
    int _reward_type = 0;
    int _reward_count = 0;
    int _shown_reward = 0;
    ClickButton* _button = nullptr;
    ClickButton* _page_tab = nullptr;

protected:
    RechargeCell() = default;
    ~RechargeCell() override = default;

private:
    // The reward box of an item; false for one that shows none.
    bool pushRewardBox(const std::array<int, 3>& item);
};
