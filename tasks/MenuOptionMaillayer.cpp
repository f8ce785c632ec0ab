/*
 * Shows one opened mail: its title, a separator, the text and a panel of attachment boxes. setData
 * lays these out and cuts the attachment text into entries, giving each well-formed one a box and,
 * for the first few, a reward slot with a picture and a count. The slots wait there until the mail
 * is claimed, when takeRewards hands them over and empties them. The view sends nothing itself:
 * its two buttons get their callbacks from outside, and whoever closes a mail also clears the
 * boxes.
 */
#include "tasks/MenuOptionMaillayer.h"

#include <new>
#include <utility>

#include "data/CharacterInfo.h"
#include "data/DataController.h"
#include "data/WeaponInfo.h"
#include "ui/ClickButton.h"
#include "ui/NodePlacement.h"
#include "ui/UiPicture.h"

using engine::Vec2;
using ui::placed;

namespace {

constexpr const char* kTextFont = "fonts/text.ttf";
constexpr const char* kCountFont = "fonts/title.ttf";
constexpr float kWrapWidth = 546.f;
constexpr float kCentreX = 315.f;
const engine::Color3B kTitleColour(255, 178, 56);
const Vec2 kTopAnchor(0.5f, 1.f);

// These numbers are compared with the type field of the attachment text, so they cannot be
// reordered freely.
enum RewardType { kGold = 0, kDiamonds = 1, kStamina = 2, kRole = 3, kWeapon = 4, kEndlessCoins = 5, kFarmCoins = 6 };

// The icon on an attachment box and the reward box's frame, for the types
// whose pictures are atlas frames.
struct FramedReward {
    int type;
    const char* boxIcon;
    const char* rewardIcon;
};
const FramedReward kFramedRewards[] = {
    {kGold, "Menu_Endless_Page_weapon_icon_jb.png", "common_icon_gold.png"},
    {kDiamonds, "Menu_Endless_Page_weapon_icon_bs.png", "common_icon_diamond.png"},
    {kStamina, "Menu_Endless_Page_weapon_icon_nl.png", "common_icon_item_action.png"},
    {kEndlessCoins, "Menu_Endless_Page_weapon_icon_xz1.png", "common_icon_endless.png"},
    {kFarmCoins, "Menu_Endless_Page_weapon_icon_xz2.png", "common_icon_farm.png"},
};

// Null for roles, weapons and unknown types, which the callers then tell apart themselves.
const FramedReward* framedReward(int type) {
    for (const FramedReward& reward : kFramedRewards)
        if (reward.type == type) return &reward;
    return nullptr;
}

// The icon file of a role or a weapon, empty for the other types.
std::string iconFile(int type, int id) {
    if (type == kRole) return "Textures/Characters/Icons/" + CharacterInfo::getInfoById(id).image + "_0.pvr.ccz";
    if (type == kWeapon) return "Textures/Weapons/Icons/" + WeaponInfo::getInfoById(id).image + "_0.pvr.ccz";
    return std::string();
}

// Hung from its top centre, so that longer text grows downwards from a fixed line.
engine::Label* wrappedLabel(engine::Node* view, float size, const Vec2& at) {
    engine::Label* label = placed(engine::Label::createWithTTF(" ", kTextFont, size), view, at, kTopAnchor);
    if (label) label->setMaxLineWidth(kWrapWidth);
    return label;
}

// A missing label counts as height 0, so the parts below it still get a place.
float heightOf(const engine::Label* label) { return label ? label->getContentSize().height : 0.f; }

}  // namespace

MenuOptionMaillayer* MenuOptionMaillayer::createPage() {
    auto* view = new (std::nothrow) MenuOptionMaillayer;
    return engine::finishCreate(view, view && view->init());
}

bool MenuOptionMaillayer::init() {
    if (!engine::Node::init()) return false;
    _title_label = wrappedLabel(this, 30.f, Vec2(kCentreX, 560.f));
    if (_title_label) {
        _title_label->setAlignment(engine::TextHAlignment::Center);
        _title_label->setColor(kTitleColour);
    }
    // The title is still blank, so these places are provisional; setData sets them again for the
    // real title.
    const float titleHeight = heightOf(_title_label);
    _separator_label = placed(engine::Label::createWithTTF(kSeparator, kTextFont, 25.f), this,
                              Vec2(kCentreX, 556.f - titleHeight), kTopAnchor);
    if (_separator_label) _separator_label->setColor(kTitleColour);
    _content_label = wrappedLabel(this, 25.f, Vec2(kCentreX, 534.f - titleHeight));
    _attachment_panel = placed(engine::Sprite::createWithSpriteFrameName("Menu_Option_Page_mail_jpbg.png"), this,
                               Vec2(kCentreX, 195.f), Vec2(0.5f, 0.f));
    _back_button = placed(ClickButton::create("Menu_Option_Page_mail_bt_back_0.png",
                                              "Menu_Option_Page_mail_bt_back_1.png",
                                              "Menu_Option_Page_mail_bt_back_1.png"),
                          this, Vec2(185.f, 95.f));
    _receive_button = placed(ClickButton::create("Menu_Option_Page_mail_bt_receive_0.png",
                                                 "Menu_Option_Page_mail_bt_receive_1.png",
                                                 "Menu_Option_Page_mail_bt_receive_2.png"),
                             this, Vec2(445.f, 95.f));
    // The labels may be missing, as they are tested wherever they are used. The panel and the
    // buttons may not: the mailbox hangs callbacks on the buttons without a test.
    return _attachment_panel && _back_button && _receive_button;
}

// n is the number of entries and k the place from 0. Two boxes stand at x 180 and 370, three at
// 100, 270 and 440; other counts have no layout of their own and give the origin.
Vec2 MenuOptionMaillayer::boxPosition(int n, int k) {
    switch (n) {
    case 1: return Vec2(270.f, 77.f);
    case 2: return Vec2(180.f + 190.f * float(k), 77.f);
    case 3: return Vec2(100.f + 170.f * float(k), 77.f);
    default: return Vec2::ZERO;
    }
}

void MenuOptionMaillayer::setData(MailDetailedData detail) {
    // Rewards of a mail that was opened but not claimed would otherwise be left in slots this mail
    // does not fill.
    releaseRewards();
    // A view that has left the stage has no parts left to fill.
    if (!_attachment_panel || !_receive_button) return;
    // Undoes what an earlier mail without attachments, or a claim, left behind.
    _attachment_panel->setVisible(true);
    _receive_button->unlockButton();

    _mail_id = detail.id;
    if (_title_label) _title_label->setString(detail.title);
    // Measured after the text is set, because a long title wraps. A title 36 high puts the
    // separator at 564 - 36 = 528 and the content at 542 - 36 = 506.
    const float titleHeight = heightOf(_title_label);
    if (_separator_label) _separator_label->setPosition(kCentreX, 564.f - titleHeight);
    if (_content_label) {
        _content_label->setString(detail.content);
        _content_label->setPosition(kCentreX, 542.f - titleHeight);
    }
    // Kept whole, since attachmentCount cuts it again when the mail is claimed.
    _attachments = detail.other;

    std::vector<std::string> items;
    DataController::cutStringByFlag(_attachments, items, ';');
    // n counts every entry, k only the well-formed ones. Of three entries with one malformed, the
    // two boxes take the first two places of the three-box layout, x 100 and 270.
    const int n = static_cast<int>(items.size());
    int k = 0;
    for (const std::string& item : items) {
        std::vector<std::string> fields;
        DataController::cutStringByFlag(item, fields, ':');
        // An entry reads type:id:count, so "0:0:500" is 500 gold. One with fewer than three fields
        // gets neither box nor slot and does not advance k.
        if (fields.size() < 3) continue;
        const int type = DataController::str2int(fields[0]);
        const int id = DataController::str2int(fields[1]);
        const int count = DataController::str2int(fields[2]);
        if (engine::Sprite* box = getSpriteForDate(type, id, count)) box->setPosition(boxPosition(n, k));
        // Entries past the last slot still get a box, but are not kept for the reward box.
        if (k < kRewardSlots) {
            _reward_frames[k] = getSpriteForIcon(type, id);
            _reward_counts[k] = count;
        }
        ++k;
    }
    // Nothing usable was found, so there is nothing to show or to receive.
    if (k == 0) {
        _attachment_panel->setVisible(false);
        _receive_button->lockButton();
    }
}

engine::Sprite* MenuOptionMaillayer::getSpriteForDate(int type, int id, int count) {
    // Made at the panel's origin; setData moves it to its place.
    engine::Sprite* box = placed(engine::Sprite::createWithSpriteFrameName("Menu_Option_Page_mail_jpk.png"),
                                 _attachment_panel, Vec2::ZERO);
    if (!box) return nullptr;
    engine::Sprite* icon = nullptr;
    // The icon starts as the empty box picture, which stays for an unknown type or a role or
    // weapon picture that fails to load. Without it the box shows only the count.
    if (engine::SpriteFrame* empty = loadUiPicture(kEmptyBox))
        icon = placed(engine::Sprite::createWithSpriteFrame(empty), box, Vec2(78.f, 90.f));
    placed(engine::Label::createWithTTF(DataController::int2str(count), kCountFont, 32.f), box, Vec2(78.f, 20.f));
    if (!icon) return box;
    if (const FramedReward* framed = framedReward(type)) {
        icon->setSpriteFrame(framed->boxIcon);
    } else if (type == kRole || type == kWeapon) {
        if (engine::SpriteFrame* picture = loadUiPicture(iconFile(type, id))) icon->setSpriteFrame(picture);
        icon->setScale(type == kRole ? 0.5f : 0.57f);
    }
    return box;
}

// A null result leaves the slot empty, and takeRewards then passes over it.
engine::SpriteFrame* MenuOptionMaillayer::getSpriteForIcon(int type, int id) {
    if (const FramedReward* framed = framedReward(type)) return engine::Sprite::findFrame(framed->rewardIcon);
    if (type == kRole || type == kWeapon) return loadUiPicture(iconFile(type, id));
    return nullptr;
}

std::vector<MenuOptionMaillayer::Reward> MenuOptionMaillayer::takeRewards() {
    std::vector<Reward> rewards;
    for (int i = 0; i < kRewardSlots; ++i) {
        // Empty slots are left out, so the result closes up: with slots 0 and 2 filled it holds
        // two rewards. Each slot is cleared as well, so a second call returns none.
        if (_reward_frames[i]) rewards.push_back({std::move(_reward_frames[i]), _reward_counts[i]});
        _reward_frames[i].reset();
        _reward_counts[i] = 0;
    }
    return rewards;
}

// Includes entries that setData skipped as malformed, so it can exceed the number of boxes.
int MenuOptionMaillayer::attachmentCount() const {
    std::vector<std::string> items;
    DataController::cutStringByFlag(_attachments, items, ';');
    return static_cast<int>(items.size());
}

void MenuOptionMaillayer::releaseRewards() {
    for (int i = 0; i < kRewardSlots; ++i) {
        _reward_frames[i].reset();
        _reward_counts[i] = 0;
    }
}

void MenuOptionMaillayer::onExit() {
    // The slots own their frames apart from the child nodes, so removing the children would not
    // let go of them.
    releaseRewards();
    removeAllChildrenWithCleanup(true);
    _title_label = nullptr;
    _separator_label = nullptr;
    _content_label = nullptr;
    // setData tests this pointer and returns early once the view has left.
    _attachment_panel = nullptr;
    _back_button = nullptr;
    _receive_button = nullptr;
    engine::Node::onExit();
}
