/*
 * Builds the farm lobby out of atlas sprites, fills it from one farm row and the player's profile,
 * and turns a press on start into a run, an offer to buy a reset or a plain notice. createPage
 * runs init first and setDifficulty after it, because setDifficulty and setDataForInfo write to
 * labels without checking them and rely on init having failed if one is missing. A press goes
 * through onButtonStart to playFarm, either directly or by way of the confirm box, restNumber and
 * the diamond purchase. playFarm ends in setDifficulty again, so the labels follow the changed
 * profile.
 */
#include "menu/MenuFarmPage.h"

#include <new>
#include <string>

#include "battle/BattleRunningData.h"
#include "data/DataController.h"
#include "data/ItemShopInfo.h"
#include "engine/ActionInterval.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/NodeHandle.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "menu/LobbyArt.h"
#include "menu/MenuCharacterSelecter.h"
#include "menu/MenuMainPageCell.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/TheMessageBox.h"
#include "ui/UiAtlas.h"
#include "ui/UiPicture.h"
#include "ui/NodePlacement.h"

using engine::Color3B;
using engine::Vec2;

using ui::placed;

namespace {

const char* const kTextFont = "fonts/text.ttf";
const char* const kNumberFont = "fonts/04B_24__.TTF";
constexpr float kEntryTime = 0.2f;
constexpr float kExitTime = 0.25f;

// Frames are found by name, so the atlas has to be loaded before the first call.
engine::Sprite* sprite(const char* frame) { return engine::Sprite::createWithSpriteFrameName(frame); }

// Hands the placed label back, so a caller can keep it or, as for the title, ignore it.
engine::Label* label(const char* text, const char* font, float size, engine::Node* parent, const Vec2& at) {
    return placed(engine::Label::createWithTTF(text, font, size), parent, at);
}

}  // namespace

// A failed allocation and a failed init both end in a null page, and the difficulty is then not
// applied, since its labels may not exist.
MenuFarmPage* MenuFarmPage::createPage(int difficulty) {
    auto* page = new (std::nothrow) MenuFarmPage;
    page = engine::finishCreate(page, page && page->init());
    if (page) page->setDifficulty(difficulty);
    return page;
}

// Gives back the frames that init retained. They are kept until here and not dropped in onExit, so
// they last as long as the page object.
MenuFarmPage::~MenuFarmPage() { lobby::releaseFrames(_blink_frames); }

bool MenuFarmPage::init() {
    if (!MenuPage::init()) return false;
    loadUiAtlas(kAtlas, kAtlasTexture);
    _visible_size = engine::Director::getInstance()->getVisibleSize();
    const float w = _visible_size.width, h = _visible_size.height;

    _top_bar = placed(sprite("Menu_Endless_Page_topbg_easy.png"), this, Vec2(w / 2.f, h - 142.f), 4);
    _background = placed(sprite("Menu_fam_Page_bg.png"), this, Vec2(w / 2.f, h / 2.f));
    _gear = placed(sprite("Menu_Endless_Page_cilun.png"), this, Vec2(313.f, h - 192.f), -1);
    // Checked this early because the nodes below are attached to these, and the background's size
    // is read for the portrait.
    if (!_top_bar || !_background || !_gear) return false;
    label(DataController::readStrFromId("10017").c_str(), kTextFont, 34.f, _top_bar, Vec2(320.f, 54.f));
    lobby::turnForever(_gear);
    _portrait = placed(sprite("farm_default_0.png"), _background,
                       Vec2(125.f, _background->getContentSize().height / 2.f));
    lobby::loopFrames(placed(sprite("Menu_Endless_Page_line_1.png"), _background, Vec2(195.f, 398.f)),
                      "Menu_Endless_Page_line_", 1, 37, 0.1f);
    lobby::loopFrames(placed(sprite("Menu_Endless_Page_tiao_1.png"), _background, Vec2(65.f, 398.f)),
                      "Menu_Endless_Page_tiao_", 1, 4, 0.2f);
    // The texts given to the labels here are only fillers; setDifficulty overwrites them before
    // createPage returns the page.
    _enemy_label = label("ZOMBIE:1000/1000", kTextFont, 34.f, _background, Vec2(125.f, 50.f));
    if ((_score_label = label("1234332232", kNumberFont, 30.f, _background, Vec2(250.f, 390.f)))) {
        _score_label->setColor(Color3B(245, 219, 0));
        // Anchored at its left edge, so a longer score grows to the right from x 250 and does not
        // spread both ways.
        _score_label->setAnchorPoint(Vec2(0.f, 0.5f));
    }
    _ranking_button = placed(ClickButton::create("Menu_Endless_Page_leaderboard_0.png",
                                                 "Menu_Endless_Page_leaderboard_1.png",
                                                 "Menu_Endless_Page_leaderboard_1.png"),
                             _background, Vec2(551.f, 404.f));
    // A plain this is enough for the button, which hangs below the page and is removed in onExit;
    // callbacks that can come later use a NodeHandle.
    if (_ranking_button) _ranking_button->setReleasedCallBack([this] { onRankingButton(); });
    _attempts_label = label("1", kNumberFont, 30.f, _background, Vec2(295.f, 53.f));
    if (engine::Sprite* coinPanel = placed(sprite("Menu_fam_Page_jpbg1a.png"), _background, Vec2(416.f, 192.f))) {
        placed(sprite("Menu_Endless_Page_weapon_icon_jb.png"), coinPanel, Vec2(72.f, 85.f));
        _coin_label = label("99999", kNumberFont, 30.f, coinPanel, Vec2(65.f, 40.f));
    }
    // Lies exactly over the coin panel and starts hidden, so only the coins show. It has to be
    // built all the same, because setDataForInfo writes to its label.
    if (engine::Sprite* itemPanel = placed(sprite("Menu_fam_Page_jpbg1a.png"), _background, Vec2(416.f, 192.f))) {
        itemPanel->setVisible(false);
        const std::string icon = "Textures/Items/" + ItemShopInfo::getInfoById(kRewardItem).image + "_0.pvr.ccz";
        if (engine::Sprite* item =
                placed(engine::Sprite::createWithSpriteFrame(loadUiPicture(icon)), itemPanel, Vec2(72.f, 85.f)))
            item->setScale(0.6f);
        _item_label = label("5", kNumberFont, 30.f, itemPanel, Vec2(65.f, 40.f));
    }
    _start_button = placed(ClickButton::create("Menu_Endless_Page_rw_battle_0.png", "Menu_Endless_Page_rw_battle_1.png",
                                               "Menu_Endless_Page_rw_battle_1.png"),
                           _background, Vec2(475.f, 60.f));
    if (_start_button) {
        _start_button->setReleasedCallBack([this] { onButtonStart(); });
        if ((_cost_label = label("99", kNumberFont, 45.f, _start_button, Vec2(204.f, 39.f))))
            _cost_label->setColor(Color3B(80, 30, 1));
    }
    // A missing panel or start button also leaves its label null, so this one test covers the
    // nested nodes and lets the later setters skip their own checks.
    if (!_portrait || !_enemy_label || !_score_label || !_ranking_button || !_attempts_label || !_coin_label ||
        !_item_label || !_start_button || !_cost_label)
        return false;

    // Retained so that the blink can go on using them whatever happens to the frame cache.
    lobby::retainFrames(_blink_frames, {"farm_default_1.png", "farm_default_0.png"});
    lobby::blinkOnce(_portrait, _blink_frames, 2, 20, [this] { setTime(); });
    // Either singleton may be absent; the page is complete without them.
    if (MenuScene* menu = MenuScene::getInstance()) menu->resetBackCall();
    if (MenuCharacterSelecter* selecter = MenuCharacterSelecter::getInstance()) selecter->rebuildCharacterList();
    return true;
}

// Passes itself on as the callback again, so each blink leads to the next. The first one, started
// in init, differs only in taking 2 where this takes 5.
void MenuFarmPage::setTime() {
    lobby::blinkOnce(_portrait, _blink_frames, 5, 20, [this] { setTime(); });
}

void MenuFarmPage::setDifficulty(int difficulty) {
    _difficulty = difficulty;
    // Without a frame for the difficulty the bar keeps its present picture, at first the easy one
    // from init.
    if (const char* frame = lobby::topBarFrame(difficulty))
        if (_top_bar) _top_bar->setSpriteFrame(frame);
    // Shared battle state, not the page's own: difficulty 3 makes the multiplier 3.
    BattleRunningData::data.scoreMultiplier = difficulty;
    // Farm row types lie one above the difficulty: 1, 2, 3 read types 2, 3, 4, the same types that
    // the main page asks for its star thresholds.
    const FarmInfo row = FarmInfo::getInfoByType(difficulty + 1);
    UserInfo* profile = UserInfo::getInstance();
    _score_label->setString(DataController::int2str(profile->_farm_score));
    _attempts_left = profile->_farm_time;
    _attempts_label->setString(DataController::int2str(_attempts_left) + "/1");
    setDataForInfo(row);
}

// With the bonus a price of 25 gives 17.5 and so 17; without it 25 stays 25.
int MenuFarmPage::resetPrice(int rePrice, bool bonus) {
    return bonus ? static_cast<int>(static_cast<double>(rePrice) * 0.7) : rePrice;
}

// Keeps the row's id, price and mascot text for later steps and writes the rest straight to the
// labels. An id of -1 is kept too and makes onButtonStart do nothing.
void MenuFarmPage::setDataForInfo(FarmInfo info) {
    UserInfo* profile = UserInfo::getInstance();
    _row_id = info.id;
    // Any value other than 0 counts as a running bonus.
    _reset_price = resetPrice(info.rePrice, profile->_vip_days != 0);
    // The stock goes to the profile only; the enemy label below shows the row's maximum instead.
    const int stock = MenuMainPageCell::farmStock(profile->_farm_data_time, DataController::GetCurrentS(),
                                                  profile->_farm_last_time, info.recoverTime, info.maxMonster);
    profile->updataFarmData(-1, stock);
    _enemy_label->setString(DataController::int2str(info.maxMonster));
    _coin_label->setString(DataController::int2str(info.reward0));
    _item_label->setString(DataController::int2str(info.reward1));
    _cost_label->setString(DataController::int2str(info.costPower));
    // Read by PageIn, so the row has to be set before the page slides in.
    _mascot_text_id = info.descriptionB;
}

void MenuFarmPage::onButtonStart() {
    // Without the difficulty's row there is nothing to start.
    if (_row_id == -1) return;
    UserInfo* profile = UserInfo::getInstance();
    if (_attempts_left != 0) {
        playFarm();
    } else if (profile->_farm_reset_time > 0) {
        // The price comes first and the resets left second, in the order in which the text takes
        // them.
        const std::string text = DataController::formatIntegers(DataController::readStrFromId("10145"),
                                                                {_reset_price, profile->_farm_reset_time});
        // The box may be answered after the page has gone, so the confirm callback asks the handle
        // for the page first.
        engine::NodeHandle<MenuFarmPage> self(this);
        TheMessageBox::pushConfirm(text, [self] {
            if (MenuFarmPage* page = self.get()) page->restNumber();
        }, MessageEmptyCall);
    } else {
        TheMessageBox::pushMessage(DataController::readStrFromId("10181"), TheMessageBox::_origin_attention,
                                   MessageEmptyCall);
    }
}

void MenuFarmPage::restNumber() {
    // Set before the purchase starts, since playFarm reads it to tell a bought attempt from one
    // the player already had.
    _pending_kind = kResetKind;
    engine::NodeHandle<MenuFarmPage> self(this);
    UserInfo::getInstance()->useDiamond(_reset_price, kResetKind, _row_id, [self] {
        if (MenuFarmPage* page = self.get()) page->playFarm();
    });
}

void MenuFarmPage::playFarm() {
    if (MenuCharacterSelecter* selecter = MenuCharacterSelecter::getInstance()) selecter->popUpFarm();
    // Has to come before setDifficulty, which reads the attempts back from the profile and then
    // shows 1/1.
    if (_pending_kind == kResetKind) UserInfo::getInstance()->_farm_time = 1;
    setDifficulty(_difficulty);
}

void MenuFarmPage::onRankingButton() {
    engine::NodeHandle<MenuFarmPage> self(this);
    UserInfo::getInstance()->lookFarmRanking([self] {
        if (MenuFarmPage* page = self.get()) page->showRanking();
    });
}

// Layer 5 puts the ranking above the top bar, which sits at 4.
void MenuFarmPage::showRanking() { lobby::showRanking(this, kRankingZ); }

// Each part is first put outside the screen and then moved to the place init gave it, so the two
// sets of coordinates must be changed together.
void MenuFarmPage::PageIn() {
    const float w = _visible_size.width, h = _visible_size.height;
    if (_gear) {
        _gear->setPosition(313.f, h + 56.f);
        _gear->runAction(engine::MoveTo::create(kEntryTime, Vec2(313.f, h - 192.f)));
    }
    if (_top_bar) {
        _top_bar->setPosition(w / 2.f, h + 142.f);
        _top_bar->runAction(engine::MoveTo::create(kEntryTime, Vec2(w / 2.f, h - 142.f)));
    }
    if (_background) {
        _background->setPosition(w / 2.f, -h / 2.f);
        _background->runAction(engine::MoveTo::create(kEntryTime, Vec2(w / 2.f, h / 2.f)));
    }
    if (MenuScene* menu = MenuScene::getInstance()) menu->showPetter(DataController::readStrFromId(_mascot_text_id));
}

void MenuFarmPage::PageOut() {
    const float w = _visible_size.width, h = _visible_size.height;
    if (_gear) _gear->runAction(engine::MoveTo::create(kExitTime, Vec2(w / 2.f, h + 142.f)));
    if (_top_bar) _top_bar->runAction(engine::MoveTo::create(kExitTime, Vec2(w / 2.f, h + 142.f)));
    if (_background) _background->runAction(engine::MoveTo::create(kExitTime, Vec2(w / 2.f, -347.f)));
}

// The parents own these nodes, so the pointers would dangle once the children are removed; as
// nulls they make PageIn and PageOut skip them.
void MenuFarmPage::forgetChildren() {
    _top_bar = _background = _gear = _portrait = nullptr;
    _enemy_label = _score_label = _attempts_label = _coin_label = _item_label = _cost_label = nullptr;
    _ranking_button = _start_button = nullptr;
}

void MenuFarmPage::onExit() {
    // Children go first, then the cached animations, then the atlas, so that the users of its
    // frames are gone before it is dropped.
    removeAllChildrenWithCleanup(true);
    forgetChildren();
    engine::AnimationCache::destroyInstance();
    dropUiAtlas(kAtlas, kAtlasTexture);
    MenuPage::onExit();
}
