/*
 * Shows one top-up tier as a strip with a grid of reward boxes and runs the claim that its button
 * starts. init builds the empty strip, setDayData then fills it from a tier and calls addBox for
 * each reward. A claim runs from onRechargeCellButton through UserInfo to onRechargeOver, which
 * pushes one message box per call and is called again by that box's OK until the rewards run out.
 * _pay_reward_id ties the fill to the claim, and _shown_reward carries the chain's position from
 * one call to the next. addBox and pushRewardBox pick a reward's picture by the same rule, an
 * atlas frame first and a picture file second.
 */
#include "tasks/RechargeCell.h"

#include <new>
#include <vector>

#include "data/CharacterInfo.h"
#include "data/DataController.h"
#include "data/PayRewardInfo.h"
#include "data/WeaponInfo.h"
#include "engine/NodeHandle.h"
#include "engine/SpriteFrameCache.h"
#include "profile/UserInfo.h"
#include "tasks/AdvertCell.h"
#include "ui/ClickButton.h"
#include "ui/NodePlacement.h"
#include "ui/TheMessageBox.h"
#include "ui/UiPicture.h"

using engine::Vec2;
using ui::placed;

namespace {

constexpr const char* kFont = "fonts/text.ttf";
constexpr const char* kClaimedFrame = "Menu_Advert_Page_aj_1_day_7B.png";
constexpr const char* kEndlessCoinFrame = "Menu_Endless_Page_weapon_icon_xz1.png";
// Index into the profile's _tip_data, read after updataEventRed; a nonzero entry there puts the
// red point on the page's tab.
constexpr int kTierRedKey = 10;

struct Rank {
    const char* badge;
    const char* frame;
    int text;
};
// Indexed by a weapon's specialrank, 0 to 4, so the order is fixed. The last two ranks share one
// frame picture and differ in badge and text.
constexpr Rank kRanks[] = {
    {"role_select_qzlv_c.png", "Menu_Event_Page_c.png", 40001},
    {"role_select_qzlv_b.png", "Menu_Event_Page_b.png", 40002},
    {"role_select_qzlv_a.png", "Menu_Event_Page_a.png", 40003},
    {"role_select_qzlv_s.png", "Menu_Event_Page_s.png", 40004},
    {"role_select_qzlv_ss.png", "Menu_Event_Page_s.png", 40005},
};
constexpr int kWeaponTypeTexts[] = {40006, 40007, 40008, 40009};

// The frame of an item's icon in the endless lobby's atlas; null for types
// shown by a picture or by none.
const char* iconFrameOf(int type) { return type == 5 ? kEndlessCoinFrame : AdvertCell::rewardFrameName(type); }

void showClaimed(ClickButton* button) {
    if (!button) return;
    button->setFrameLocked(kClaimedFrame);
    button->lockButton();
}

}  // namespace

RechargeCell* RechargeCell::create() {
    auto* cell = new (std::nothrow) RechargeCell;
    if (!cell) return nullptr;
    // The result is dropped, so null comes back only when the allocation fails. The fill methods
    // test the strip, label and button pointers and can run on a cell that lacks them.
    cell->init();
    cell->autorelease();
    return cell;
}

bool RechargeCell::init() {
    if (!engine::Node::init()) return false;
    _background = placed(engine::Sprite::createWithSpriteFrameName("Menu_Event_Page_Menu_Event_Pagefl_lmbg.png"), this,
                         Vec2(0.f, 200.f));
    if (_background) {
        _button = placed(ClickButton::create("Menu_Event_Page_bt_qcz1.png", "Menu_Event_Page_bt_qcz2.png",
                                             "Menu_Event_Page_bt_qcz2.png"),
                         _background, Vec2(550.f, 34.f), Vec2(1.f, 0.5f));
        _name_label = placed(engine::Label::createWithTTF("", kFont, 35.f), _background, Vec2(20.f, 34.f),
                             Vec2(0.f, 0.5f));
    }
    // Only init restarts the grid. A second setDayData on the same cell would place its boxes
    // after those of the first.
    _box_count = 0;
    return true;
}

void RechargeCell::setDayData(const PayRewardInfo& row) {
    _pay_reward_id = row.id;
    if (_name_label) _name_label->setString(DataController::readStrFromId(row.name));
    const UserInfo* profile = UserInfo::getInstance();
    // A tier not yet reached keeps init's frames and the callback the page gave the button.
    if (_button && profile->topUpReached(row)) {
        _button->setFrameNormal("Menu_Event_Page_bt_lqfl1.png");
        _button->setFramePressed("Menu_Event_Page_bt_lqfl2.png");
        _button->setFrameLocked("Menu_Event_Page_bt_lqfl2.png");
        _button->unlockButton();
        _button->setReleasedCallBack([this] { onRechargeCellButton(); });
    }
    // Comes after the claim look on purpose: a tier both reached and claimed has just been
    // unlocked above and must end up locked.
    if (profile->topUpClaimed(_pay_reward_id)) showClaimed(_button);
    for (const std::array<int, 3>& item : row.reward) addBox(item);
    _shown_reward = 0;
}

void RechargeCell::addBox(std::array<int, 3> item) {
    if (!_background) return;
    const int n = _box_count;
    // Integer division gives the line and the remainder the column: n = 0 lands at (139, -65), n =
    // 3 at (139 + 280, -65 - 115) = (419, -180).
    engine::Sprite* box =
        placed(engine::Sprite::createWithSpriteFrameName("Menu_Event_Page_Menu_Event_Pagefl_jpbg.png"), _background,
               Vec2(139.f + 280.f * static_cast<float>(n % 2), -65.f - 115.f * static_cast<float>(n / 2)));
    // Counted before the null test, so a box whose frame is missing still uses up its place and
    // the later ones keep theirs.
    ++_box_count;
    if (!box) return;
    const int type = item[0], id = item[1], count = item[2];
    // The member is overwritten by each box, so after setDayData it points to the last box's icon,
    // not to the first.
    _icon = placed(engine::Sprite::create(), box, Vec2(77.f, 56.f));
    engine::Label* countLabel =
        placed(engine::Label::createWithTTF(DataController::int2str(count), kFont, 30.f), box, Vec2(210.f, 35.f));
    if (countLabel) {
        countLabel->setMaxLineWidth(112.f);
    }
    engine::Label* nameLabel = placed(engine::Label::createWithTTF("", kFont, 20.f), box, Vec2(214.f, 90.f));
    _reward_type = type;
    _reward_count = count;
    if (!_icon) return;
    if (const char* frame = iconFrameOf(type)) {
        _icon->setSpriteFrame(frame);
        // Indexed by reward type, so type 1 reads text 10141. Type 5 has a frame too but lies past
        // this table, and the bound below keeps it out.
        const int names[] = {50001, 10141, 50002};
        if (type <= 2 && nameLabel) nameLabel->setString(DataController::readStrFromId(names[type]));
        return;
    }
    const std::string path = AdvertCell::rewardPicturePath(type, id);
    if (path.empty()) return;
    _icon_path = path;
    // A picture that fails to load leaves the icon blank, but the texts below are still filled in.
    if (engine::SpriteFrame* picture = loadUiPicture(_icon_path)) _icon->setSpriteFrame(picture);
    if (type == 3) {
        _icon->setScale(0.5f);
        // A character shows its name where the count would stand; the count itself is not
        // displayed.
        if (countLabel) countLabel->setString(DataController::readStrFromId(CharacterInfo::getInfoById(id).name));
        if (nameLabel) nameLabel->setString(DataController::readStrFromId(50013));
        return;
    }
    if (type == 8) {
        _icon->setScale(0.5f);
        return;
    }
    // A weapon: its name, a rank frame behind the icon and a rank badge.
    const WeaponInfo weapon = WeaponInfo::getInfoById(id);
    _icon->setScale(0.9f);
    if (countLabel) countLabel->setString(DataController::readStrFromId(weapon.name));
    // Read after the picture is set, so both decorations follow its size: a 120 by 100 picture
    // puts the frame at (60, 50) and the badge at (90, 72).
    const engine::Size size = _icon->getContentSize();
    // Both start with the lowest rank's pictures, which stay when specialrank is outside 0 to 4;
    // the name then has no rank part.
    engine::Sprite* frame = placed(engine::Sprite::createWithSpriteFrameName(kRanks[0].frame), _icon,
                                   Vec2(size.width / 2.f, size.height / 2.f), -1);
    engine::Sprite* badge = placed(engine::Sprite::createWithSpriteFrameName(kRanks[0].badge), _icon,
                                   Vec2(size.width - 30.f, size.height - 28.f));
    std::string name;
    // Rank 4 with weapon type 2 gives the ss badge on the s frame and a name joined from texts
    // 40005 and 40008.
    if (weapon.specialrank >= 0 && weapon.specialrank <= 4) {
        const Rank& rank = kRanks[weapon.specialrank];
        if (badge) badge->setSpriteFrame(rank.badge);
        if (frame) frame->setSpriteFrame(rank.frame);
        name = DataController::readStrFromId(rank.text);
    }
    if (weapon.type >= 0 && weapon.type <= 3) name += DataController::readStrFromId(kWeaponTypeTexts[weapon.type]);
    if (nameLabel) nameLabel->setString(name);
}

void RechargeCell::onRechargeCellButton() {
    // The reply may come after the cell has left the stage, so the completion holds a handle and
    // not the cell itself.
    const engine::NodeHandle<RechargeCell> self(this);
    UserInfo::getInstance()->doRechargeReceive(_pay_reward_id, [self] {
        if (RechargeCell* cell = self.get()) cell->onRechargeOver();
    });
}

bool RechargeCell::pushRewardBox(const std::array<int, 3>& item) {
    const int type = item[0], id = item[1], count = item[2];
    if (const char* frame = iconFrameOf(type)) {
        TheMessageBox::pushItem(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), count);
        return true;
    }
    const std::string path = AdvertCell::rewardPicturePath(type, id);
    if (path.empty()) return false;
    _icon_path = path;
    TheMessageBox::pushItem(_icon_path, count);
    return true;
}

void RechargeCell::onRechargeOver() {
    // Looked up again on each step, because the chain keeps only the tier's id and its position
    // between boxes.
    const PayRewardInfo row = PayRewardInfo::getInfoById(_pay_reward_id);
    const std::vector<std::array<int, 3>>& items = row.reward;
    showClaimed(_button);
    // The next item that shows a box, if any is left.
    auto nextBoxed = [&items](size_t from) {
        // This test must agree with pushRewardBox. An item it let through without a box would
        // leave no OK to carry the chain on.
        while (from < items.size() && !iconFrameOf(items[from][0]) &&
               AdvertCell::rewardPicturePath(items[from][0], items[from][1]).empty())
            ++from;
        return from;
    };
    size_t next = nextBoxed(static_cast<size_t>(_shown_reward < 0 ? 0 : _shown_reward));
    if (next < items.size()) {
        pushRewardBox(items[next]);
        ++next;
    }
    // Looking ahead here tells whether the box just pushed is the last. With three items whose
    // middle one shows no box, the first call pushes item 0 and stores 2; the second pushes item
    // 2, reaches 3 and ends the chain.
    next = nextBoxed(next);
    _shown_reward = static_cast<int>(next);
    if (next < items.size()) {
        const engine::NodeHandle<RechargeCell> self(this);
        TheMessageBox::setOKCall([self] {
            if (RechargeCell* cell = self.get()) cell->onRechargeOver();
        });
        return;
    }
    TheMessageBox::setOKCall(MessageEmptyCall);
    UserInfo* profile = UserInfo::getInstance();
    // The recount has to come before _tip_data is read, or the tab would show the state from
    // before the claim.
    profile->updataEventRed();
    if (_page_tab) {
        if (profile->_tip_data[kTierRedKey] != 0)
            _page_tab->showRedPoint();
        else
            _page_tab->removeRedPoint();
    }
}

void RechargeCell::onExit() {
    // The pointers below refer to nodes of this subtree, so they are cleared together with it.
    // Nothing outside init builds the strip again, and addBox returns at once when it is gone.
    removeAllChildrenWithCleanup(true);
    _background = nullptr;
    _name_label = nullptr;
    _icon = nullptr;
    _button = nullptr;
    engine::Node::onExit();
}
