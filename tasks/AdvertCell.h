#pragma once
// One day of the seven-day sign-in (event 1000): a claim button carrying the
// day's title, the reward's icon and count and an arrow toward the next day;
// the seventh day shows a wide button with a picture of its own instead.
// The sign-in board and the event page's day view both lay these out.
//
// Day d's reward is entry d-1 of the "reward" list of TaskEventInfo row
// 1000 (an id the table lacks gives its first row). A day without an entry
// shows the tick icon and no count, and its claim shows no box.
//
// States, fixed by setType from the profile's K (claimed days: the event's
// claimed step + 1) and L (login days): claimed (day <= K: locked, stamp),
// claimable (K < day <= L: unlocked, no title) and waiting (locked, title).
// A host calls setType in day order with its chain flag, which turns false
// after the first cell that became claimable, so at most one cell is. A
// profile without a record of event 1000 leaves every cell waiting.
//
// A claim goes through UserInfo::completeEventOnce; its completion reaches
// the cell through a NodeHandle, so a reply after the cell left does
// nothing. The completion shows the reward box, restates the cell and runs
// _refresh_callback, which a host must not let remove the cell at once:
// the board and the event page rebuild their cells on the next frame.
//
// The host has the board atlas "UI/Menu_Advert_Page" and the endless
// lobby's (the gold, diamond and stamina icons) loaded. Main thread only.

#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class ClickButton;

class AdvertCell : public engine::Node {
public:
    static constexpr int kSignInEvent = 1000;
    static constexpr int kLastDay = 7;

    // A new autoreleased cell of that day (1 to 7).
    static AdvertCell* create(int day);

    using engine::Node::init;
    // Builds the locked button and its title, arrow, icon and count, then
    // shows the day's reward; false only when the node cannot initialise.
    virtual bool init(int day);
    void onExit() override;

    void setDayData(int day);
    // False when this cell became claimable.
    bool setType(bool chain);
    void doReceive();
    void doReceiveOver();

    // The icon frame of a gold (0), diamond (1) or stamina (2) reward; null
    // for any other type. Shared with the top-up tier cells.
    static const char* rewardFrameName(int type);
    // The icon picture of a character (3), weapon (4 or 7) or item-pack (8)
    // reward of that id; empty for any other type.
    static std::string rewardPicturePath(int type, int id);

    int _day = 0;
    int _reward_type = -1;
    std::string _icon_path;
    ClickButton* _button = nullptr;
    // Null on the seventh day, whose picture takes their place.
    engine::Label* _title = nullptr;
    engine::Sprite* _arrow = nullptr;
    engine::Sprite* _icon = nullptr;
    engine::Label* _count = nullptr;
    std::function<void()> _refresh_callback = [] {};

protected:
    AdvertCell() = default;
    ~AdvertCell() override = default;

private:
    // Empties the seventh day's button: its picture, or on building its
    // title, arrow, icon and count.
    void clearButton();
    void clearTitle();
};
