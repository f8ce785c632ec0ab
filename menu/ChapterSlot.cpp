/*
 * Draws one level of the chapter grid and acts on its tap. preloadNumbers has to run before slots
 * are created, since init hands the digit table to the number view. A refill sets the level id,
 * then calls setViewType for the ordinary or boss look and setLevelInfo for lock, stars and
 * reward. A tap runs popView, which either sends the first-clear claim, answered in onReceiveOver,
 * or selects the level and opens the character selector. The light sweep runs beside this on its
 * own timer, and each sweep sets the time of the next.
 */
#include "menu/ChapterSlot.h"

#include <algorithm>
#include <new>
#include <string>

#include "data/DataController.h"
#include "data/LevelInfo.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/NodeHandle.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "menu/MenuCharacterSelecter.h"
#include "profile/UserInfo.h"
#include "ui/FloatView.h"
#include "ui/GuideUI.h"
#include "ui/TheMessageBox.h"

using engine::Vec2;

std::map<char, engine::SpriteFrame*> ChapterSlot::_white_frames;
std::array<engine::SpriteFrame*, 4> ChapterSlot::_back_0{};
std::array<engine::SpriteFrame*, 4> ChapterSlot::_back_1{};
std::array<engine::SpriteFrame*, 2> ChapterSlot::_light{};
std::array<engine::SpriteFrame*, 2> ChapterSlot::_lock{};
std::array<engine::SpriteFrame*, 2> ChapterSlot::_slot{};
engine::Color3B ChapterSlot::_lock_color(0, 255, 252);

namespace {

constexpr const char* kFont = "fonts/04B_24__.TTF";
constexpr float kBadgeBob = 10.f;

engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// The tutorial keys of the first campaign levels.
const char* guideKeyOf(int levelId) {
    switch (levelId) {
        case 1000: return "to_11";
        case 1001: return "to_12";
        case 1002: return "Level_1_3";
        case 1003: return "level_1_4";
        case 1004: return "level_1_5";
        case 1005: return "level_1_6";
        case 1006: return "level_1_7";
        default: return nullptr;
    }
}

}  // namespace

void ChapterSlot::preloadNumbers() {
    _white_frames.clear();
    for (char c = '0'; c <= '9'; ++c) _white_frames[c] = frameNamed(std::string("chapter_slot_wn_") + c + ".png");
    // One dash picture serves both characters; setViewNumber uses '-' as the separator in texts
    // such as "2-3".
    _white_frames['.'] = frameNamed("chapter_slot_wn_-.png");
    _white_frames['-'] = _white_frames['.'];
    // The index order is plain, "r", "9", "r_9". setViewType uses entry 0 for an ordinary level
    // and entry 2 for a boss, so the order must stay the same here and in _back_1.
    _back_0 = {frameNamed("chapter_slot_back_0.png"), frameNamed("chapter_slot_back_r_0.png"),
               frameNamed("chapter_slot_back_9_0.png"), frameNamed("chapter_slot_back_r_9_0.png")};
    _back_1 = {frameNamed("chapter_slot_back_1.png"), frameNamed("chapter_slot_back_r_1.png"),
               frameNamed("chapter_slot_back_9_1.png"), frameNamed("chapter_slot_back_r_9_1.png")};
    // In the three tables of two, entry 0 is the ordinary look and entry 1 the boss look.
    _light = {frameNamed("chapter_slot_flash.png"), frameNamed("chapter_slot_flash_r.png")};
    _lock = {frameNamed("chapter_slot_locked.png"), frameNamed("chapter_slot_locked_r.png")};
    _slot = {frameNamed("chapter_slot_star_back.png"), frameNamed("chapter_slot_star_back_r.png")};
}

void ChapterSlot::clearFrames() {
    _white_frames.clear();
    _back_0.fill(nullptr);
    _back_1.fill(nullptr);
    _light.fill(nullptr);
    _lock.fill(nullptr);
    _slot.fill(nullptr);
}

ChapterSlot* ChapterSlot::create() {
    auto* slot = new (std::nothrow) ChapterSlot;
    return engine::finishCreate(slot, slot && slot->init());
}

bool ChapterSlot::init() {
    // The normal frame is also the locked one: a locked level is told apart by its lock icon and
    // number colour, not by its back.
    engine::SpriteFrame* normal = frameNamed("chapter_slot_back_0.png");
    if (!ClickButton::init(normal, frameNamed("chapter_slot_back_1.png"), normal)) return false;
    _unlocked = false;

    // A missing mask does not fail init, unlike the sprites below. At order 2 it covers the plain
    // children, and the flash at order 3 passes over it.
    if (engine::Sprite* mask = engine::Sprite::createWithSpriteFrameName("chapter_slot_mask.png")) {
        mask->setPosition(96.f, 86.f);
        addChild(mask, 2);
    }
    _star_back = engine::Sprite::createWithSpriteFrameName("chapter_slot_star_back.png");
    _lock_icon = engine::Sprite::createWithSpriteFrameName("chapter_slot_locked.png");
    _number_view = FloatView::create(_white_frames);
    _reward_badge = engine::Sprite::createWithSpriteFrameName("chapter_slot_stjl_zs2.png");
    _reward_label = engine::Label::createWithTTF("999", kFont, 35.f);
    _flash = engine::Sprite::createWithSpriteFrameName("chapter_slot_flash.png");
    if (!_star_back || !_lock_icon || !_number_view || !_reward_badge || !_reward_label || !_flash) return false;

    _star_back->setPosition(96.f, 128.f);
    addChild(_star_back);
    _lock_icon->setPosition(96.f, 128.f);
    addChild(_lock_icon);
    // The stars are children of the star back and use its coordinates, so hiding the back on a
    // locked level hides them too.
    const float starX[3] = {34.f, 83.f, 132.f};
    for (int k = 0; k < 3; ++k) {
        _star_icons[k] = engine::Sprite::createWithSpriteFrameName("chapter_slot_star.png");
        if (!_star_icons[k]) return false;
        _star_icons[k]->setPosition(starX[k], 23.f);
        _star_back->addChild(_star_icons[k]);
    }
    _number_view->setCharBoard(4.f);
    _number_view->setPosition(96.f, 68.f);
    addChild(_number_view);
    _reward_badge->setPosition(96.f, 64.f);
    addChild(_reward_badge);
    _reward_label->setPosition(96.f, 52.f);
    addChild(_reward_label);
    _flash->setOpacity(0);
    addChild(_flash, 3);

    // The first sweep comes after 1 to 20 s, drawn separately for each slot, so the slots of a
    // page do not light up in step.
    scheduleFlash(static_cast<float>(engine::Random::randomInt(10, 200)) * 0.1f);
    setReleasedCallBack([this] { popView(); });
    return true;
}

void ChapterSlot::scheduleFlash(float interval) {
    // The running timer is dropped first so that the new interval takes effect. The timer would
    // repeat at that interval, but flashOnce replaces it on every firing.
    unschedule(schedule_selector(ChapterSlot::flashOnce));
    schedule(schedule_selector(ChapterSlot::flashOnce), interval);
}

void ChapterSlot::setViewNumber(int n) {
    // n counts from 1; below that the slot reads as the first level.
    const int place = std::max(n, 1) - 1;
    // For n = 12 the place is 11, which gives chapter 2, level 3 and the text "2-3"; n = 18 gives
    // place 17, chapter 2, level 9 and the text "9". Zero and negative n give "1-1".
    _chapter_number = place / 9 + 1;
    _level_number = place % 9 + 1;
    if (!_number_view) return;
    if (_level_number == 9)
        _number_view->setString("9");
    else
        _number_view->setString(std::to_string(_chapter_number) + "-" + std::to_string(_level_number));
}

// Both arguments are ignored. The look follows the boss flag of _level_id, which must therefore be
// set before the call.
void ChapterSlot::setViewType(int, int) {
    const LevelInfo level = LevelInfo::getInfoById(_level_id);
    const int look = level.boss ? 1 : 0;
    const size_t back = level.boss ? 2 : 0;
    _number_view->setVisible(!level.boss);
    setFrameNormal(_back_0[back]);
    setFrameLocked(_back_0[back]);
    setFramePressed(_back_1[back]);
    if (_light[look]) _flash->setSpriteFrame(_light[look]);
    if (_lock[look]) _lock_icon->setSpriteFrame(_lock[look]);
    if (_slot[look]) _star_back->setSpriteFrame(_slot[look]);

    if (level.boss) {
        // The slot may be refilled while the badge is in mid-bob. Stopping the old action and
        // restoring the position keeps a second bob from stacking on the first and the badge from
        // drifting.
        _reward_badge->stopAllActions();
        _reward_badge->setPosition(96.f, 64.f);
        UserInfo* profile = UserInfo::getInstance();
        const LevelData data = profile->getLevelDataById(_level_id);
        const bool cleared = data.unlocked && data.clears > 0;
        // These are the conditions under which popView claims an unclaimed reward, so the bobbing
        // badge marks a slot whose tap collects the diamonds. Whether the badge is visible at all
        // is decided in setLevelInfo.
        if (cleared && profile->_login_type >= 1) {
            _reward_badge->setSpriteFrame("chapter_slot_stjl_zs1.png");
            _reward_label->setPosition(96.f, 31.f);
            _reward_badge->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveBy::create(0.5f, Vec2(0.f, kBadgeBob)),
                                         engine::MoveBy::create(0.5f, Vec2(0.f, -kBadgeBob)))));
        } else if (!cleared) {
            _reward_badge->setSpriteFrame("chapter_slot_stjl_zs2.png");
            _reward_label->setPosition(96.f, 52.f);
        }
    }
    if (getFrameNormal()) setSpriteFrame(getFrameNormal());
}

void ChapterSlot::setLevelInfo(int levelId, int) {
    _level_id = levelId;
    // Levels 1000 to 1006 register this slot with the guide under their tutorial key; for other
    // ids the key is null and nothing is registered.
    if (const char* key = guideKeyOf(levelId)) GuideUI::pushButtonByKey(key, this);
    UserInfo* profile = UserInfo::getInstance();
    const LevelData data = profile->getLevelDataById(levelId);
    // The profile's answer is copied here for checkPlayable, and the button lock below follows it,
    // which keeps popView out of reach on a locked level.
    _unlocked = data.unlocked;
    if (_unlocked) {
        _number_view->setNumberColor(engine::Color3B(255, 255, 255));
        _lock_icon->setVisible(false);
        _star_back->setVisible(true);
        const bool stars[3] = {data.star1, data.star2, data.star3};
        for (int k = 0; k < 3; ++k) _star_icons[k]->setVisible(stars[k]);
        unlockButton();
    } else {
        _number_view->setNumberColor(_lock_color);
        _lock_icon->setVisible(true);
        _star_back->setVisible(false);
        lockButton();
    }

    // Boss levels show their first-clear diamonds until they are claimed.
    const LevelInfo level = LevelInfo::getInfoById(levelId);
    const bool reward = level.boss && !profile->isFirstClearClaimed(levelId);
    _reward_badge->setVisible(reward);
    _reward_label->setVisible(reward);
    // The label is also the record of the amount: onReceiveOver reads it back for the reward box.
    if (level.boss) _reward_label->setString(std::to_string(level.firstmoney));
}

void ChapterSlot::flashOnce(float) {
    const int r = engine::Random::randomInt(40, 50);
    // The sweep takes 4 to 5 s. At r = 40 the light fades in during the first 1 s of a 4 s climb,
    // then fades out over 1 s more, ending 5 s after the start.
    const float sweep = static_cast<float>(r) * 0.1f;
    _flash->stopAllActions();
    _flash->setPosition(kFlashX, kFlashBottom);
    _flash->runAction(engine::Spawn::create(
        engine::FadeTo::create(sweep / 4.f, 255),
        engine::Sequence::create(engine::MoveTo::create(sweep, Vec2(kFlashX, kFlashTop)),
                                 engine::FadeTo::create(sweep / 4.f, 0))));
    // The pause is counted from the start of this sweep, so the sweep time is added. With r = 40
    // and r2 = 40 the next one starts after 8 s. The smallest pause, 4 s, exceeds the longest
    // fade-out, 1.25 s, so a sweep ends before the next begins.
    const int r2 = engine::Random::randomInt(40, 160);
    scheduleFlash(static_cast<float>(r2) * 0.1f + sweep);
}

void ChapterSlot::popView() {
    UserInfo* profile = UserInfo::getInstance();
    const LevelInfo level = LevelInfo::getInfoById(_level_id);
    // A cleared boss level with an unclaimed reward spends the tap on the claim and does not open
    // the selector. A player who is not logged in skips the claim and goes on to play the level.
    if (level.boss && !profile->isFirstClearClaimed(_level_id) && profile->getLevelDataById(_level_id).clears > 0 &&
        profile->_login_type > 0) {
        // The reply may come after the page has gone.
        engine::NodeHandle<ChapterSlot> self(this);
        profile->doFirstRecharge(_level_id, [self] {
            if (ChapterSlot* slot = self.get()) slot->onReceiveOver();
        });
        return;
    }
    // The title uses the numbers worked out by setViewNumber, not ones derived from the level id;
    // a slot that never had that call passes 0 and 0.
    profile->setLevelTitle(_chapter_number, _level_number);
    profile->_selected_level = _level_id;
    if (MenuCharacterSelecter* selector = MenuCharacterSelecter::getInstance()) selector->popUp();
}

void ChapterSlot::onReceiveOver() {
    TheMessageBox::pushItem(_reward_badge->getSpriteFrame(), DataController::str2int(_reward_label->getString()));
    // Reading the profile again hides the badge and its label once the claim is recorded there.
    // The second argument is unused.
    setLevelInfo(_level_id, 0);
}
