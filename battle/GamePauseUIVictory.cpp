// The victory half of the battle panel: the treasure box with its reward
// cards, the victory board with the stars won and its shortcuts.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/LogicTimer.h"
#include "app/SoundFunctions.h"
#include "battle/BattleData.h"
#include "battle/BattleRunningData.h"
#include "battle/GamePauseUI.h"
#include "data/DataController.h"
#include "data/TreasureBoxInfo.h"
#include "data/WeaponInfo.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/NumberView.h"
#include "ui/NumberedFrames.h"
#include "weapons/ItemSlot.h"

using namespace engine;

namespace {

// This point is in _boxHolder's space. The box stands here and popUp starts the title and the
// cards here, so a change moves both together.
const Vec2 kBoxAt(0.f, -144.f);
constexpr float kCardY = 80.f;
constexpr float kCardLeft = -172.f, kCardMiddle = 0.f, kCardRight = 172.f;
const char* const kCountFont = "fonts/04B_24__.TTF";
constexpr float kCountFontSize = 48.f;

// From the box's mouth to its place, growing from nothing.
void popUp(Node* node, const Vec2& to) {
    node->setPosition(kBoxAt);
    node->setScale(0.f);
    // Both actions run side by side for kSlide (0.2 s), so the node reaches full size just as it
    // arrives.
    node->runAction(Spawn::create(EaseSineOut::create(ScaleTo::create(GamePauseUI::kSlide, 1.f)),
                                  EaseSineIn::create(MoveTo::create(GamePauseUI::kSlide, to))));
}

// Frames 1 to 10 at 0.1 s make one second. Because the original frame is not restored, the star
// stays on frame 10, the same picture a won star gets on the pause board. Returns null when there
// is no frame to play, and setStarType then shows the unlit star.
Animation* starAnimation() {
    Animation* animation = numberedAnimation("gamepause_ui_star_", 1, 10, GamePauseUI::kStarFrame, MissingFrame::kSkip);
    if (!animation || animation->getFrames().empty()) return nullptr;
    animation->setRestoreOriginalFrame(false);
    return animation;
}

}  // namespace

// With a box the victory comes in stages: the box is requested here, onBoxAnswer slides it in, a
// press runs onBoxOpen, and doShowNormalVictory follows kBoxWait later. A treasureBox of 0 skips
// straight to the last stage.
void GamePauseUI::showVictory() {
    const BattleData setup = UserInfo::getInstance()->getBattleData();
    if (setup.treasureBox == 0) {
        doShowNormalVictory();
        return;
    }
    setVisible(true);
    _victoryBoard->setVisible(false);
    // The holder waits half a screen below the lower edge; with a height of 960 that is y = -480,
    // and onBoxAnswer brings it to +480.
    _boxHolder->setPosition(_w / 2.f, -_h / 2.f);
    _boxHolder->removeAllChildrenWithCleanup(true);
    _boxButton = ClickButton::create("game_pause_ui_box_0.png", "game_pause_ui_box_0.png", "game_pause_ui_box_1.png");
    if (_boxButton) {
        _boxButton->setPosition(kBoxAt);
        _boxHolder->addChild(_boxButton);
    }
    // Asked last, so that an answer arriving at once already finds the holder in place and the
    // button built.
    UserInfo::getInstance()->openTreasureBox(setup.treasureBox, _self.whileHere(&GamePauseUI::onBoxAnswer));
}

// The press callback is set when the slide has ended, so a press during the 0.2 s does not open
// the box. The button is read from the member at that moment rather than captured when the slide
// starts.
void GamePauseUI::onBoxAnswer(int diamonds) {
    _boxHolder->runAction(Sequence::create(
        EaseSineIn::create(MoveTo::create(kSlide, Vec2(_w / 2.f, _h / 2.f))), CallFunc::create([this, diamonds] {
            ClickButton* box = _boxButton;
            if (!box) return;
            box->setPressedCallBack([this, box, diamonds] {
                // Opening pays out rewards, so the lock is tested and then set before onBoxOpen; a
                // second press must not pay again.
                if (box->isLocked()) return;
                box->lockButton();
                onBoxOpen(diamonds);
            });
        })));
}

void GamePauseUI::onBoxOpen(int diamonds) {
    if (Sprite* title = Sprite::createWithSpriteFrameName("game_pause_ui_box_title.png")) {
        _boxHolder->addChild(title);
        popUp(title, Vec2(0.f, 200.f));
    }
    // The wait starts before the cards are drawn and therefore runs even if the weights below give
    // no card. When it ends, doShowNormalVictory removes the holder's children, cards included.
    _boxHolder->runAction(
        Sequence::create(DelayTime::create(kBoxWait), CallFunc::create([this] { doShowNormalVictory(); })));

    std::vector<float> places{kCardLeft, kCardMiddle, kCardRight};
    // A diamond card takes the left place and leaves two random draws; without diamonds there are
    // three. moneyCard just draws the amount, so nothing is credited to the profile here.
    if (diamonds >= 1) {
        moneyCard("game_pause_ui_box_d.png", diamonds, kCardLeft);
        places.erase(places.begin());
    }

    const TreasureBoxInfo box = TreasureBoxInfo::getInfoById(UserInfo::getInstance()->getBattleData().treasureBox);
    // Weights that add up to nothing leave only the diamond card; wide, so
    // large weights cannot overflow the sum.
    const long long total = static_cast<long long>(box.gold) + box.item + box.weapon;
    if (total <= 0) return;
    for (float x : places) {
        // One draw per free place. With weights gold 50, item 30 and weapon 20, r runs from 0 to
        // 99: 0 to 49 gives gold, 50 to 79 an item, 80 to 99 a weapon.
        const long long r = Random::randomInt(0, static_cast<int>(std::min<long long>(total - 1, INT32_MAX)));
        if (r < box.gold)
            goldCard(box.goldnumber, x);
        else if (r < static_cast<long long>(box.gold) + box.item)
            itemCard(x);
        else
            weaponCard(box.weaponids, box.goldnumber, x);
    }
}

Sprite* GamePauseUI::popCard(const std::string& face, float x) {
    Sprite* card = Sprite::createWithSpriteFrameName(face);
    if (!card) return nullptr;
    _boxHolder->addChild(card);
    popUp(card, Vec2(x, kCardY));
    return card;
}

void GamePauseUI::addCountLabel(Sprite* card, const std::string& text) {
    if (Label* label = Label::createWithTTF(text, kCountFont, kCountFontSize)) {
        label->setPosition(84.f, 42.f);
        card->addChild(label);
    }
}

void GamePauseUI::moneyCard(const char* icon, int amount, float x) {
    Sprite* card = popCard("game_pause_ui_box_money.png", x);
    if (!card) return;
    if (Sprite* sprite = Sprite::createWithSpriteFrameName(icon)) {
        sprite->setPosition(84.f, 112.f);
        card->addChild(sprite);
    }
    addCountLabel(card, DataController::int2str(amount));
}

// useGold spends, so a negative amount adds: a card of 200 calls useGold(-200). The gold is paid
// before the card is drawn and does not depend on the card's picture being found.
void GamePauseUI::goldCard(int gold, float x) {
    UserInfo::getInstance()->useGold(-gold);
    moneyCard("game_pause_ui_box_g.png", gold, x);
}

void GamePauseUI::itemCard(float x) {
    UserInfo* profile = UserInfo::getInstance();
    profile->useGold(-1);
    // k is 0 to 3, which gives the item ids 1000 to 1003, the four that the battle HUD's slots
    // use.
    const int k = Random::randomInt(0, 3);
    profile->addItem(kFirstItem + k, 1);
    Sprite* card = popCard("game_pause_ui_box_item.png", x);
    if (!card) return;
    // The icon the HUD's slot of that item shows.
    const ItemSlot::Look* look = ItemSlot::lookOf(kFirstItem + k);
    if (Sprite* icon = look ? Sprite::createWithSpriteFrameName(look->icon) : nullptr) {
        icon->setScale(0.75f);
        icon->setPosition(84.f, 112.f);
        card->addChild(icon);
    }
    addCountLabel(card, "1");
}

// An even toss between gold and an item, for a weapon draw that cannot be honoured.
void GamePauseUI::replacementCard(int gold, float x) {
    if (Random::randomInt(0, 1) == 1)
        goldCard(gold, x);
    else
        itemCard(x);
}

void GamePauseUI::weaponCard(const std::vector<int>& weaponIds, int goldNumber, float x) {
    if (weaponIds.empty()) {
        replacementCard(goldNumber, x);
        return;
    }
    // One weapon is drawn, and if its price cannot be cut, no other from the list is tried; the
    // replacement card comes instead. The check goes by name, the cut itself by id.
    const int j = Random::randomInt(0, static_cast<int>(weaponIds.size()) - 1);
    const WeaponInfo weapon = WeaponInfo::getInfoById(weaponIds[j]);
    UserInfo* profile = UserInfo::getInstance();
    if (!profile->checkWeaponPriceCut(weapon.name)) {
        replacementCard(goldNumber, x);
        return;
    }
    profile->cutWeaponPrice(weaponIds[j]);
    Sprite* card = popCard("game_pause_ui_box_weapon.png", x);
    if (!card) return;
    if (Sprite* icon = Sprite::create("Textures/Weapons/Icons/" + weapon.image + "_0.pvr.ccz")) {
        icon->setScale(0.7f);
        icon->setPosition(84.f, 108.f);
        card->addChild(icon);
    }
    if (Sprite* rank = Sprite::createWithSpriteFrameName("wp_rank_" + std::to_string(weapon.specialrank) + ".png")) {
        rank->setPosition(134.f, 128.f);
        card->addChild(rank);
    }
}

// Ends both victory paths, with or without a box. It pays the level's gold into the profile, so it
// must run once per victory; a second call would pay again.
void GamePauseUI::doShowNormalVictory() {
    UserInfo* profile = UserInfo::getInstance();
    profile->writeItem();
    _boxHolder->removeAllChildrenWithCleanup(true);
    _boxButton = nullptr;

    const int gold = BattleRunningData::data.getGoldLevel();
    if (_victoryScore) _victoryScore->setNumber(BattleRunningData::data.getScore());
    if (_victoryGold) _victoryGold->setNumber(gold);
    profile->useGold(-gold);

    openBoard(_victoryBoard, _victoryQuit, _victoryNext, _victoryRetry);

    const BattleData setup = profile->getBattleData();
    const LevelInfo& level = setup.level;
    // openBoard has just unlocked the three buttons, so this lock has to come after it.
    if (level.nextLevel.empty() || level.type == 1) lock(_victoryNext);
    // Reads the star saved from earlier battles, so it must stay ahead of updateLevelStar below,
    // which records this battle's result.
    if ((level.id == 1015 || level.id == 1008) && !profile->getLevelDataById(level.id).star1) pushPayAd();

    // The stars start unlit because setStarType lights them only after the board has arrived.
    for (Sprite* star : _victoryStars)
        if (star) {
            star->stopAllActions();
            star->setSpriteFrame("gamepause_ui_star_0.png");
        }
    const bool s1 = BattleRunningData::data.checkStar(level.starId0);
    const bool s2 = BattleRunningData::data.checkStar(level.starId1);
    const bool s3 = BattleRunningData::data.checkStar(level.starId2);
    const bool won[3] = {s1, s2, s3};
    // Stars won now are lit on the pause board too; the others keep the picture they had, so a
    // star from an earlier battle is not put out.
    for (int i = 0; i < 3; ++i)
        if (won[i] && _pauseStars[i]) _pauseStars[i]->setSpriteFrame("gamepause_ui_star_10.png");
    profile->updateLevelStar(level.id, s1, s2, s3);

    _victoryBoard->stopAllActions();
    _victoryBoard->setPositionY(-_h / 2.f);
    // The board slides for 0.2 s and rests for 0.4 s, so the first star starts 0.6 s after this
    // line.
    _victoryBoard->runAction(Sequence::create(EaseSineOut::create(MoveTo::create(kSlide, Vec2(_w / 2.f, _h / 2.f))),
                                              DelayTime::create(kStarDelay),
                                              CallFunc::create([this, s1, s2, s3] { setStarType(s1, s2, s3); })));

    // Guides are tried before the shortcuts, since the shortcuts below are offered only when no
    // guide is running.
    if (GuideUI* guide = GuideUI::getInstance()) {
        guide->tryToRunGuideByType(7);
        if (level.id == 1005) guide->tryToRunGuideByType(207);
        if (level.id == 1007) guide->tryToRunGuideByType(107);
    }

    if (!GuideUI::_guide_is_running && profile->_login_type >= 0) {
        const bool task = profile->checkAwardMuch();
        showAndUnlock(_taskShortcut, task);
        lock(_itemShortcut);
        lock(_overWeaponShortcut);
        const bool weapon = profile->isWeaponUpable();
        showAndUnlock(_victoryWeaponShortcut, weapon);
        // Two shortcuts stand at 115 and 403; a single one takes 259, the middle between them.
        if (_taskShortcut && _victoryWeaponShortcut) {
            if (task && weapon) {
                _taskShortcut->setPositionX(kShortcutLeft);
                _victoryWeaponShortcut->setPositionX(kShortcutRight);
            } else if (task) {
                _taskShortcut->setPositionX(kShortcutMiddle);
            } else if (weapon) {
                _victoryWeaponShortcut->setPositionX(kShortcutMiddle);
            }
        }
    } else {
        showAndUnlock(_taskShortcut, false);
        showAndUnlock(_victoryWeaponShortcut, false);
    }

    // setTimeScale is the same setting the HUD's slow motion uses, so this value replaces a 0.2
    // still in force.
    LogicTimer::setLogicScale(kEndClockScale);
    LogicTimer::setTimeScale(kEndClockScale);
}

void GamePauseUI::playStarMusic() { PLAY_EFFECT("sfx_star"); }

// The delay follows the star's index, not the number won: the stars start at 0, 0.4 and 0.8 s, so
// winning the first and third leaves a gap of 0.8 s. Old actions are stopped first, so a repeated
// call does not play two animations on one star.
void GamePauseUI::setStarType(bool s1, bool s2, bool s3) {
    const bool won[3] = {s1, s2, s3};
    for (int i = 0; i < 3; ++i) {
        Sprite* star = _victoryStars[i];
        if (!star) continue;
        star->stopAllActions();
        Animation* animation = won[i] ? starAnimation() : nullptr;
        if (!animation) {
            star->setSpriteFrame("gamepause_ui_star_0.png");
            continue;
        }
        std::vector<FiniteTimeAction*> steps;
        if (i > 0) steps.push_back(DelayTime::create(kStarDelay * i));
        steps.push_back(CallFunc::create([this] { playStarMusic(); }));
        steps.push_back(Animate::create(animation));
        star->runAction(Sequence::create(steps));
    }
}
