/*
 * Shows one elite level of a chapter with its boss, reward and a single button that either claims
 * the first-clear diamonds or starts the level. setData rebuilds the whole content under one
 * background sprite on each call, then cuts it down to the state at hand: no level, locked, never
 * cleared, cleared but unclaimed, or claimed. Start taps go through popView to the character
 * selector; claim taps go through onReceive, whose reply reaches onReceiveOver and turns the box
 * to its regular reward. The content members point into the background's tree and are null
 * whenever that part is absent.
 */
#include "menu/EliteBox.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "data/ChapterInfo.h"
#include "data/DataController.h"
#include "data/EnemyInfo.h"
#include "data/LevelInfo.h"
#include "engine/NodeHandle.h"
#include "menu/MenuCharacterSelecter.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/TheMessageBox.h"
#include "ui/UiPicture.h"

namespace {

constexpr const char* kFont = "fonts/04B_24__.TTF";
constexpr const char* kTextFont = "fonts/text.ttf";
const engine::Color3B kRewardColour(48, 170, 56);
const engine::Color3B kCostColour(80, 30, 1);
const engine::Color3B kLockedColour(197, 170, 72);

// The position is in the parent's coordinates. The result is null when the frame is missing, and
// buildContent checks it for the parts that later code uses.
engine::Sprite* spriteAt(const char* frame, float x, float y, engine::Node* parent) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(x, y);
    parent->addChild(sprite);
    return sprite;
}

engine::Label* labelAt(const std::string& text, float size, const engine::Color3B& colour, float x, float y,
                       engine::Node* parent) {
    engine::Label* label = engine::Label::createWithTTF(text, kFont, size);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setPosition(x, y);
    parent->addChild(label);
    return label;
}

// The boss picture file as the whole texture of the sprite; the
// placeholder frame when the file cannot be loaded.
void showPicture(engine::Sprite* sprite, const std::string& file) {
    // On a failed load the sprite keeps the picture it had, so callers show the placeholder first
    // and the boss file second.
    if (!sprite) return;
    if (engine::SpriteFrame* frame = loadUiPicture(file)) sprite->setSpriteFrame(frame);
}

void speak(int textId) {
    if (MenuScene* menu = MenuScene::getInstance()) menu->showPetter(DataController::readStrFromId(textId));
}

}  // namespace

EliteBox* EliteBox::create() {
    auto* box = new (std::nothrow) EliteBox;
    return engine::finishCreate(box, box && box->init());
}

bool EliteBox::init() {
    if (!Sprite::init()) return false;
    _playable = false;
    return buildContent();
}

// This only clears the pointers and removes nothing. It must accompany each removal of the
// content, because the members would otherwise point at nodes that have left the tree.
void EliteBox::forgetContent() {
    _background = nullptr;
    _boss_picture = nullptr;
    _clears_label = nullptr;
    _reward_caption = nullptr;
    _gold_panel = nullptr;
    _gold_label = nullptr;
    _diamond_panel = nullptr;
    _diamond_icon = nullptr;
    _diamond_label = nullptr;
    _chest_panel = nullptr;
    _action_button = nullptr;
    _cost_label = nullptr;
    _locked_label = nullptr;
}

bool EliteBox::buildContent() {
    // The old tree goes as a whole with its background, so no visibility, text or button callback
    // from the previous level carries over. The removal has to come before forgetContent, which
    // clears the pointer it needs.
    if (_background) _background->removeFromParentAndCleanup(true);
    forgetContent();
    _background = engine::Sprite::createWithSpriteFrameName("elitebox_bg1.png");
    if (!_background) return false;
    addChild(_background);
    engine::Sprite* bg = _background;

    _boss_picture = engine::Sprite::create();
    if (!_boss_picture) return false;
    showPicture(_boss_picture, kDefaultPicture);
    _boss_picture->setPosition(155.f, 122.f);
    bg->addChild(_boss_picture);

    _clears_label = labelAt("1", 35.f, engine::Color3B::WHITE, 115.f, 42.f, bg);
    if (_clears_label) _clears_label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    _reward_caption = spriteAt("elitebox_jiangli_txt_two.png", 415.f, 200.f, bg);

    // The three panels overlap by design of their use: the diamond panel stands alone at the
    // centre, x 415, for the first clear, while gold and chest, 40 to either side, appear together
    // for later clears.
    _gold_panel = spriteAt("elitebox_jiangli_bg.png", 375.f, 145.f, bg);
    _diamond_panel = spriteAt("elitebox_jiangli_bg.png", 415.f, 145.f, bg);
    _chest_panel = spriteAt("elitebox_jiangli_bg.png", 455.f, 145.f, bg);
    if (!_clears_label || !_reward_caption || !_gold_panel || !_diamond_panel || !_chest_panel) return false;
    spriteAt("elitebox_icon_jb44.png", 37.f, 45.f, _gold_panel);
    _gold_label = labelAt("1000", 20.f, kRewardColour, 37.f, 15.f, _gold_panel);
    _diamond_icon = spriteAt("elitebox_icon_bs44.png", 37.f, 45.f, _diamond_panel);
    _diamond_label = labelAt("1000", 20.f, kRewardColour, 37.f, 15.f, _diamond_panel);
    spriteAt("elitebox_jiangli_box.png", 37.f, 37.f, _chest_panel);

    _action_button = ClickButton::create("elitebox_bt_lqjl1.png", "elitebox_bt_lqjl2.png", "elitebox_bt_lqjl2.png");
    if (!_gold_label || !_diamond_icon || !_diamond_label || !_action_button) return false;
    _action_button->setPosition(415.f, 65.f);
    // The button starts out as the claim button. setData relies on this for a cleared, unclaimed
    // level and calls showStartButton for the other playable states.
    _action_button->setReleasedCallBack([this] { onReceive(); });
    bg->addChild(_action_button);
    // The cost is a child of the button, so it is placed in the button's coordinates and moves
    // with it.
    _cost_label = labelAt("99", 35.f, kCostColour, 204.f, 39.f, _action_button);
    return _cost_label != nullptr;
}

void EliteBox::setData(int chapterId, int which) {
    buildContent();
    setVisible(true);
    _chapter_id = chapterId;
    const ChapterInfo chapter = ChapterInfo::getInfoById(chapterId);
    speak(chapter.description);

    // The list holds the level id, the boss's enemy id and, optionally, the id of the text shown
    // while the level is locked. Any nonzero which selects the second list.
    const std::vector<int>& list = which != 0 ? chapter.elite1 : chapter.elite0;
    if (list.size() < 2 || !_background) {
        // Without the level and its boss there is nothing to show, and no
        // button to press.
        if (_background) _background->removeFromParentAndCleanup(true);
        forgetContent();
        _level_id = 0;
        _playable = false;
        setVisible(false);
        return;
    }
    _level_id = list[0];
    const EnemyInfo boss = EnemyInfo::getInfoById(list[1]);
    UserInfo* profile = UserInfo::getInstance();
    const LevelData data = profile->getLevelDataById(_level_id);
    _playable = data.unlocked;

    if (!_playable) {
        // forgetContent also clears _background, so the pointer is held in bg and put back
        // afterwards. The stripped box has no action button, and code that reaches for one must
        // test for null.
        engine::Sprite* bg = _background;
        bg->removeAllChildrenWithCleanup(true);
        forgetContent();
        _background = bg;
        _boss_picture = engine::Sprite::create();
        if (_boss_picture && _background) {
            showPicture(_boss_picture, kDefaultPicture);
            showPicture(_boss_picture, kLockedFolder + boss.image + ".pvr.ccz");
            _boss_picture->setPosition(155.f, 122.f);
            _background->addChild(_boss_picture);
        }
        // A list without the third entry gives an empty text.
        const std::string text = list.size() > 2 ? DataController::readStrFromId(list[2]) : std::string();
        _locked_label = engine::Label::createWithTTF(text, kTextFont, 40.f);
        if (_locked_label && _background) {
            _locked_label->setColor(kLockedColour);
            _locked_label->setPosition(415.f, 125.f);
            _background->addChild(_locked_label);
        }
        return;
    }

    showPicture(_boss_picture, kUnlockedFolder + boss.image + ".pvr.ccz");
    const bool claimed = profile->isFirstClearClaimed(_level_id);
    const LevelInfo level = LevelInfo::getInfoById(_level_id);
    _cost_label->setString(std::to_string(level.costPower));
    _diamond_label->setString(std::to_string(level.firstmoney));
    _clears_label->setString(std::to_string(data.clears));

    // With 0 clears the box offers the diamonds and the start button with its cost. With 1 clear
    // and no claim it offers the diamonds and the claim button, without a cost. With 1 clear and
    // the claim made it offers gold, chest and the start button.
    if (data.clears <= 0) {
        _reward_caption->setSpriteFrame("elitebox_jiangli_txt_one.png");
        _gold_panel->setVisible(false);
        _chest_panel->setVisible(false);
        _diamond_panel->setVisible(true);
        _cost_label->setVisible(true);
        showStartButton();
    } else if (!claimed) {
        // The button is left alone here: buildContent has just given it the claim look and the
        // onReceive callback.
        _gold_panel->setVisible(false);
        _chest_panel->setVisible(false);
        _diamond_panel->setVisible(true);
        _cost_label->setVisible(false);
    } else {
        showRegularReward();
    }
}

// Look and callback change together on the same button, so a tap always does what the picture
// offers. The pressed picture doubles as the locked one.
void EliteBox::showStartButton() {
    _action_button->setFrameNormal("elitebox_bt_kstz1.png");
    _action_button->setFramePressed("elitebox_bt_kstz2.png");
    _action_button->setFrameLocked("elitebox_bt_kstz2.png");
    _action_button->setReleasedCallBack([this] { popView(); });
}

// Used by setData for a claimed level and by onReceiveOver right after a claim, so it sets every
// panel itself and does not count on the state before.
void EliteBox::showRegularReward() {
    if (!_action_button) return;
    showStartButton();
    _reward_caption->setSpriteFrame("elitebox_jiangli_txt_two.png");
    _diamond_panel->setVisible(false);
    _gold_panel->setVisible(true);
    _chest_panel->setVisible(true);
    _cost_label->setVisible(true);
}

void EliteBox::popView() {
    UserInfo* profile = UserInfo::getInstance();
    // With no elite attempts left the player gets a message, and the selected level and title in
    // the profile stay as they were.
    if (profile->getEliteNumber() <= 0) {
        TheMessageBox::pushMessage(DataController::readStrFromId("10185"), TheMessageBox::_origin_attention,
                                   MessageEmptyCall);
        return;
    }
    const std::vector<int> normal = ChapterInfo::getInfoById(_chapter_id).levelNormal;
    const auto found = std::find(normal.begin(), normal.end(), _level_id);
    // The place is an index counted from 0, and an id that the normal list lacks also gives 0.
    const int place = found == normal.end() ? 0 : static_cast<int>(found - normal.begin());
    profile->setLevelTitle(_chapter_id, place);
    profile->_selected_level = _level_id;
    if (MenuCharacterSelecter* selector = MenuCharacterSelecter::getInstance()) selector->popUp();
}

void EliteBox::onReceive() {
    // The reply may come after the page has gone.
    engine::NodeHandle<EliteBox> self(this);
    UserInfo::getInstance()->doFirstRecharge(_level_id, [self] {
        if (EliteBox* box = self.get()) box->onReceiveOver();
    });
}

void EliteBox::onReceiveOver() {
    // The box may have been refilled with a locked or empty chapter while the request was out,
    // which leaves both pointers null.
    if (!_diamond_icon || !_diamond_label) return;
    // The amount comes back from the label, where setData wrote the level's firstmoney.
    TheMessageBox::pushItem(_diamond_icon->getSpriteFrame(), DataController::str2int(_diamond_label->getString()));
    showRegularReward();
}
