/*
 * Puts one sign-in day on a button and lets its reward be claimed. init builds the parts and
 * setDayData fills them from the reward table, noting the reward's type and picture path. The host
 * then calls setType, which compares the day with the profile and leaves the button locked or
 * opens it. A release runs doReceive, and its completion, doReceiveOver, reads those notes to show
 * the box before it restates the cell and runs the host's refresh. Title, arrow, icon and count
 * are children of the button, so emptying the button must also null their pointers.
 */
#include "tasks/AdvertCell.h"

#include <new>
#include <optional>

#include "data/CharacterInfo.h"
#include "data/DataController.h"
#include "data/ItemShopInfo.h"
#include "data/TaskEventInfo.h"
#include "data/WeaponInfo.h"
#include "engine/NodeHandle.h"
#include "profile/ProfileText.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/NodePlacement.h"
#include "ui/TheMessageBox.h"
#include "ui/UiPicture.h"

using engine::Vec2;
using ui::placed;

namespace {

constexpr const char* kFont = "fonts/text.ttf";
constexpr float kFontSize = 20.f;
constexpr const char* kTick = "Menu_Advert_Page_gou_gou.png";
constexpr const char* kStamp = "Menu_Advert_Page_aj_1_ylq.png";
constexpr const char* kSeventhPicture = "Menu_Advert_Page_aj_1_day_7A.png";

// The reward of a day: entry day-1 of row 1000's reward list, if it has one.
std::optional<TaskEventReward> rewardOf(int day) {
    const TaskEventInfo row = TaskEventInfo::getInfoById(AdvertCell::kSignInEvent);
    // The day is tested against 1 before the cast, since a negative value would turn into a huge
    // size_t. With a list of seven entries, day 7 reads index 6 and day 8 gives no reward.
    if (day < 1 || static_cast<size_t>(day) > row.reward.size()) return std::nullopt;
    return row.reward[static_cast<size_t>(day - 1)];
}

}  // namespace

AdvertCell* AdvertCell::create(int day) {
    auto* cell = new (std::nothrow) AdvertCell;
    if (!cell) return nullptr;
    cell->init(day);
    cell->autorelease();
    return cell;
}

const char* AdvertCell::rewardFrameName(int type) {
    switch (type) {
    case 0: return "Menu_Endless_Page_weapon_icon_jb.png";
    case 1: return "Menu_Endless_Page_weapon_icon_bs.png";
    case 2: return "Menu_Endless_Page_weapon_icon_nl.png";
    default: return nullptr;
    }
}

std::string AdvertCell::rewardPicturePath(int type, int id) {
    switch (type) {
    case 3: return "Textures/Characters/Icons/" + CharacterInfo::getInfoById(id).image + "_0.pvr.ccz";
    case 4:
    case 7: return "Textures/Weapons/Icons/" + WeaponInfo::getInfoById(id).image + "_0.pvr.ccz";
    case 8: return "Textures/Items/" + ItemShopInfo::getInfoById(id).image + "_0.pvr.ccz";
    default: return "";
    }
}

bool AdvertCell::init(int day) {
    if (!engine::Node::init()) return false;
    const bool seventh = day == kLastDay;
    _button = seventh ? ClickButton::create("Menu_Advert_Page_lq_3_2.png", "Menu_Advert_Page_lq_3_1.png",
                                            "Menu_Advert_Page_lq_3_1.png")
                      : ClickButton::create("Menu_Advert_Page_lq_2.png", "Menu_Advert_Page_lq_1.png",
                                            "Menu_Advert_Page_lq_1.png");
    if (_button) {
        addChild(_button);
        // The button starts locked and only setType's claimable branch unlocks it, so a cell whose
        // host has not called setType cannot be claimed.
        _button->lockButton();
        _button->setReleasedCallBack([this] { doReceive(); });
        _title = placed(engine::Label::createWithTTF("", kFont, kFontSize), _button, Vec2(84.f, 35.f));
        _arrow = placed(engine::Sprite::createWithSpriteFrameName("Menu_Advert_Page_dlsl_jiantou.png"), _button,
                        Vec2(172.f, 86.f), Vec2(0.f, 0.5f));
        _icon = placed(engine::Sprite::createWithSpriteFrameName(kTick), _button, Vec2(86.f, 116.f));
        _count = placed(engine::Label::createWithTTF("99", kFont, kFontSize), _button, Vec2(86.f, 70.f));
    }
    // Comes after the children are made, because setDayData writes into them. It also runs without
    // a button, and then just records the day and its reward.
    setDayData(day);
    return true;
}

void AdvertCell::clearButton() {
    if (!_button) return;
    // The removed children may be freed here, so the pointers are nulled at once; the other
    // methods test them before use.
    _button->removeAllChildrenWithCleanup(true);
    _title = nullptr;
    _arrow = nullptr;
    _icon = nullptr;
    _count = nullptr;
}

void AdvertCell::clearTitle() {
    if (_title) _title->setString("");
}

void AdvertCell::setDayData(int day) {
    _day = day;
    const std::optional<TaskEventReward> reward = rewardOf(day);
    if (_title)
        _title->setString(DataController::formatIntegers(DataController::readStrFromId(10173), {int64_t{day}}));
    // Days 1 and 2 keep the arrow at the right edge as init placed it. Days 3 and 6 turn it a
    // quarter and move it to the bottom, as the next day lies a row below; days 4 and 5 turn it
    // half round to the left edge, as that row runs leftward.
    if (_arrow) {
        if (day == 3 || day == 6) {
            _arrow->setRotation(90.f);
            _arrow->setPosition(86.f, 0.f);
        } else if (day == 4 || day == 5) {
            _arrow->setRotation(180.f);
            _arrow->setPosition(0.f, 86.f);
        }
    }
    // From here on the seventh day has no icon or count, so the steps below skip them, yet the
    // reward's type and path are still recorded.
    if (day == kLastDay) {
        clearButton();
        if (_button) placed(engine::Sprite::createWithSpriteFrameName(kSeventhPicture), _button, Vec2(368.f, 45.f));
    }
    // Emptied first, because doReceiveOver takes an empty path to mean that the box should use the
    // frame the icon shows.
    _icon_path.clear();
    if (!reward) {
        _reward_type = -1;
        if (_count) _count->setString("");
        return;
    }
    _reward_type = reward->itemType;
    if (_count) _count->setString(DataController::int2str(reward->itemNumber));
    if (const char* frame = rewardFrameName(_reward_type)) {
        if (_icon) _icon->setSpriteFrame(frame);
        return;
    }
    if (_reward_type != 3 && _reward_type != 4 && _reward_type != 8) return;
    _icon_path = rewardPicturePath(_reward_type, reward->itemId);
    if (!_icon) return;
    if (engine::SpriteFrame* picture = loadUiPicture(_icon_path)) _icon->setSpriteFrame(picture);
    _icon->setScale(_reward_type == 4 ? 0.57f : 0.5f);
    // A character shows its name where other rewards show a number; doReceiveOver likewise gives
    // its box a count of 1.
    if (_reward_type == 3 && _count)
        _count->setString(DataController::readStrFromId(CharacterInfo::getInfoById(reward->itemId).name));
}

bool AdvertCell::setType(bool chain) {
    // With chain already false the cell stays as built. The true returned here does not reopen the
    // chain, as the host combines it with its own flag.
    if (!chain || !_button) return true;
    UserInfo* profile = UserInfo::getInstance();
    const EventData* board = profile_text::recordOf(profile->_events, profile->_event_index, kSignInEvent);
    if (!board) return true;  // no record: nothing is claimed or claimable
    // Widened before adding 1, so the largest int cannot overflow. With a claimed step of 2 and 5
    // login days, K is 3: days 1 to 3 get the stamp, day 4 becomes claimable and returns false,
    // and day 5 waits although its login day is reached.
    const int64_t claimedDays = int64_t{board->claimed} + 1;
    const int loginDays = profile->_login_days;
    if (_day <= claimedDays) {
        _button->lockButton();
        clearTitle();
        placed(engine::Sprite::createWithSpriteFrameName(kStamp), _button, Vec2(84.f, 84.f));
        return true;
    }
    if (_day <= loginDays) {
        // Takes the seventh day's picture away, so that the claimable button shows its own art.
        if (_day == kLastDay) clearButton();
        _button->unlockButton();
        clearTitle();
        return false;
    }
    return true;
}

void AdvertCell::doReceive() {
    const engine::NodeHandle<AdvertCell> self(this);
    UserInfo::getInstance()->completeEventOnce(kSignInEvent, [self] {
        if (AdvertCell* cell = self.get()) cell->doReceiveOver();
    });
}

void AdvertCell::doReceiveOver() {
    if (const std::optional<TaskEventReward> reward = rewardOf(_day)) {
        // The seventh day has no icon left to copy, so its box picture is looked up by the
        // reward's id as a weapon, with a count of 1.
        if (_day == kLastDay) {
            TheMessageBox::pushItem(rewardPicturePath(4, reward->itemId), 1);
        } else if (!_icon_path.empty()) {
            TheMessageBox::pushItem(_icon_path, _reward_type == 3 ? 1 : reward->itemNumber);
        } else if (_icon) {
            TheMessageBox::pushItem(_icon->getSpriteFrame(), reward->itemNumber);
        }
    }
    // Passes true because this cell was the claimable one. It reads the profile afresh, so the
    // stamp appears once the claimed step there covers this day.
    setType(true);
    // The host's refresh may rebuild the cells; it must not do so at once.
    const std::function<void()> refresh = _refresh_callback;
    // Running the local copy keeps the function alive even if the call replaces the member. A host
    // must not assign an empty function, as calling one throws.
    refresh();
}

// Nulling the pointers makes a later setType return at once. Nothing here builds the children
// again, so a cell that has left needs init to show anything.
void AdvertCell::onExit() {
    removeAllChildrenWithCleanup(true);
    _button = nullptr;
    _title = nullptr;
    _arrow = nullptr;
    _icon = nullptr;
    _count = nullptr;
    engine::Node::onExit();
}
