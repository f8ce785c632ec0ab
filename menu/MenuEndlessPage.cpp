/*
 * Runs the endless lobby: one difficulty's entry of the day above a list of exchange goods.
 * createPage runs init, which lays out the widgets and schedules the list, then setDifficulty,
 * which fills the widgets from the tables and the profile; the rows follow tick by tick in
 * initButton. _exchange_ids and _rows run in parallel, so the index held by a row's button finds
 * its widget. A tap goes through onButtonClik to a local grant or a profile request, and both end
 * in onButtonBack. onExit nulls the widget pointers, so setDifficulty and setDataForInfo must not
 * run after it.
 */
#include "menu/MenuEndlessPage.h"

#include <ctime>
#include <new>
#include <string>

#include "battle/BattleRunningData.h"
#include "data/DataController.h"
#include "data/EndlessExchangeInfo.h"
#include "data/WeaponInfo.h"
#include "engine/ActionInterval.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/NodeHandle.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "menu/LobbyArt.h"
#include "menu/MenuCharacterSelecter.h"
#include "menu/MenuEndlessPageButton.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/NumberView.h"
#include "ui/NumberedFrames.h"
#include "ui/ScrollHolder.h"
#include "ui/TheMessageBox.h"
#include "ui/UiAtlas.h"
#include "ui/NodePlacement.h"

using engine::Color3B;
using engine::Vec2;

using ui::placed;

namespace {

const char* const kTextFont = "fonts/text.ttf";
const char* const kNumberFont = "fonts/04B_24__.TTF";
const char* const kDigitStem = "gameplay_hit_combo_";
constexpr float kEntryTime = 0.2f;
constexpr float kExitTime = 0.25f;
constexpr float kSlideIn = 0.15f;

// Finds the frame by name, so the atlas holding it has to be loaded first; init calls loadUiAtlas
// before the first use.
engine::Sprite* sprite(const char* frame) { return engine::Sprite::createWithSpriteFrameName(frame); }

void tellAttention(const char* textId) {
    TheMessageBox::pushMessage(DataController::readStrFromId(textId), TheMessageBox::_origin_attention,
                               MessageEmptyCall);
}

// Converts DataController's clock, in seconds, to the weekday in the device's time zone, 0 for
// Sunday to 6 for Saturday. The day therefore changes at local midnight.
int todayWeekday() {
    const time_t now = static_cast<time_t>(DataController::GetCurrentS());
    tm local{};
    localtime_r(&now, &local);
    return local.tm_wday;
}

}  // namespace

// init must succeed before setDifficulty runs, because setDifficulty uses the labels, number views
// and portrait without null checks. That is why the page is tested again after finishCreate.
MenuEndlessPage* MenuEndlessPage::createPage(int difficulty) {
    auto* page = new (std::nothrow) MenuEndlessPage;
    page = engine::finishCreate(page, page && page->init());
    if (page) page->setDifficulty(difficulty);
    return page;
}

// The blink frames are retained by hand and are not children, so onExit leaves them alone and the
// last set is released here.
MenuEndlessPage::~MenuEndlessPage() { releaseBlinkFrames(); }

void MenuEndlessPage::releaseBlinkFrames() { lobby::releaseFrames(_blink_frames); }

bool MenuEndlessPage::init() {
    if (!MenuPage::init()) return false;
    loadUiAtlas(kAtlas, kAtlasTexture);
    _visible_size = engine::Director::getInstance()->getVisibleSize();
    const float w = _visible_size.width, h = _visible_size.height;

    _top_bar = placed(sprite("Menu_Endless_Page_topbg_easy.png"), this, Vec2(w / 2.f, h - 142.f), 4);
    _role_panel = placed(sprite("Menu_Endless_Page_role_bg.png"), this, Vec2(w / 2.f, h - 347.f));
    _panel_frame = placed(sprite("Menu_Endless_Page_role_wg.png"), this, Vec2(w / 2.f, h - 347.f));
    _weapon_panel = placed(sprite("Menu_Endless_Page_weapon_bg.png"), this, Vec2(w / 2.f, h - 684.f));
    // Tested before going on, since the next steps attach children to these panels and read the
    // role panel's size.
    if (!_top_bar || !_role_panel || !_panel_frame || !_weapon_panel) return false;

    placed(engine::Label::createWithTTF(DataController::readStrFromId("10016"), kTextFont, 34.f), _top_bar,
           Vec2(320.f, 54.f));
    _gear = placed(sprite("Menu_Endless_Page_cilun.png"), _role_panel, Vec2(313.f, 300.f), -1);
    lobby::turnForever(_gear);
    const float panelHeight = _role_panel->getContentSize().height;
    _portrait = placed(sprite("endlees_7_0.png"), _role_panel, Vec2(130.f, panelHeight / 2.f));
    lobby::loopFrames(placed(sprite("Menu_Endless_Page_line_1.png"), _role_panel, Vec2(195.f, 218.f)),
                      "Menu_Endless_Page_line_", 1, 37, 0.1f);
    lobby::loopFrames(placed(sprite("Menu_Endless_Page_tiao_1.png"), _role_panel, Vec2(65.f, 218.f)),
                      "Menu_Endless_Page_tiao_", 1, 4, 0.2f);
    lobby::loopFrames(placed(sprite("Menu_Endless_Page_shuzi_1.png"), _role_panel, Vec2(125.f, 48.f)),
                      "Menu_Endless_Page_shuzi_", 1, 5, 0.2f);
    // The texts given here and to the description and cost labels only hold the place:
    // setDifficulty overwrites them before createPage returns.
    _attempts_label =
        placed(engine::Label::createWithTTF("3/3", kNumberFont, 30.f), _role_panel, Vec2(383.f, 282.f));
    if ((_score_view = placed(NumberView::create(digitFrameNames(kDigitStem)), _role_panel, Vec2(298.f, 208.f)))) {
        _score_view->setNumberColor(245, 219, 0);
        _score_view->setAnchorPoint(Vec2(0.f, 0.5f));
        _score_view->setCharBoard(2.f);
    }
    _ranking_button = placed(ClickButton::create("Menu_Endless_Page_leaderboard_0.png",
                                                 "Menu_Endless_Page_leaderboard_1.png",
                                                 "Menu_Endless_Page_leaderboard_1.png"),
                             _role_panel, Vec2(285.f, 58.f));
    if (_ranking_button) _ranking_button->setReleasedCallBack([this] { onRankingButton(); });
    if ((_description_label =
             placed(engine::Label::createWithTTF("DHUDIFDIFDIIFDIFIDIUFIFDIFIDIUFIFDIFIDIUFFIDIUFIDFI", kTextFont, 15.f),
                    _role_panel, Vec2(423.f, 180.f)))) {
        _description_label->setColor(Color3B(91, 233, 249));
        _description_label->setMaxLineWidth(365.f);
        _description_label->setAlignment(engine::TextHAlignment::Left);
        // Anchored at the top edge, so a text that wraps at 365 units grows downward from y 180
        // instead of spreading both ways.
        _description_label->setAnchorPoint(Vec2(0.5f, 1.f));
    }
    if (engine::Sprite* mark = placed(sprite("Menu_Endless_Page_weapon_icon_xz1.png"), _role_panel, Vec2(270.f, 58.f)))
        mark->setVisible(false);
    if ((_coin_view = placed(NumberView::create(digitFrameNames(kDigitStem)), _role_panel, Vec2(470.f, 208.f)))) {
        _coin_view->setViewType(1.f);
        _coin_view->setCharBoard(2.f);
    }
    _start_button = placed(ClickButton::create("Menu_Endless_Page_rw_battle_0.png", "Menu_Endless_Page_rw_battle_1.png",
                                               "Menu_Endless_Page_rw_battle_1.png"),
                           _role_panel, Vec2(475.f, 60.f));
    if (_start_button) {
        _start_button->setPressedCallBack([this] { onButtonStart(); });
        if ((_cost_label = placed(engine::Label::createWithTTF("99", kNumberFont, 45.f), _start_button,
                                  Vec2(204.f, 39.f))))
            _cost_label->setColor(Color3B(80, 30, 1));
    }
    if ((_exchange_list = ScrollHolder::create(305.f, 150.f, false, 145))) {
        _exchange_list->setOrginLocation(-10, 80);
        placed(_exchange_list, _weapon_panel, Vec2(320.f, 175.f));
    }
    // Later methods use these widgets without testing them, so one missing widget fails the whole
    // page.
    if (!_attempts_label || !_score_view || !_ranking_button || !_description_label || !_coin_view ||
        !_start_button || !_cost_label || !_exchange_list || !_portrait)
        return false;

    if (MenuCharacterSelecter* selecter = MenuCharacterSelecter::getInstance()) selecter->rebuildCharacterList();
    if (MenuScene* menu = MenuScene::getInstance()) menu->resetBackCall();
    _exchange_ids = listOrder(UserInfo::getInstance()->getVisibleWeapons());
    // One slot per exchange id, null until initButton builds that row. Slots of other difficulties
    // stay null for good, and the click handlers rely on that test.
    _rows.assign(_exchange_ids.size(), nullptr);
    _build_count = static_cast<int>(_exchange_ids.size());
    _build_index = 0;
    // _difficulty is still 0 here. The first tick comes after createPage has called setDifficulty,
    // which initButton needs to pick its rows.
    schedule(schedule_selector(MenuEndlessPage::initButton), kBuildInterval);
    if (GuideUI* guide = GuideUI::getInstance()) guide->tryToRunGuideByType(kGuideType);
    return true;
}

// Compares families (WeaponInfo's name), not weapon ids, so owning another gun of the same family
// counts as owning the goods. Both groups keep the table order: with ids 1, 2, 3, 4 and only 2
// owned, the result is 1, 3, 4, 2.
std::vector<int> MenuEndlessPage::listOrder(const std::vector<int>& visibleWeapons) {
    std::vector<int> ids;
    EndlessExchangeInfo::getAllId(ids);
    std::vector<int> ownedFamilies;
    for (int weaponId : visibleWeapons) ownedFamilies.push_back(WeaponInfo::getInfoById(weaponId).name);
    std::vector<int> notOwned, owned;
    for (int id : ids) {
        const int family = WeaponInfo::getInfoById(EndlessExchangeInfo::getInfoById(id).itemId).name;
        bool isOwned = false;
        for (int f : ownedFamilies) isOwned = isOwned || f == family;
        (isOwned ? owned : notOwned).push_back(id);
    }
    notOwned.insert(notOwned.end(), owned.begin(), owned.end());
    return notOwned;
}

// Handles one exchange id per tick, which spreads the cost of building rows over time. An id that
// is skipped uses up its tick too, so 40 ids take 40 ticks, and one more tick finds the end and
// unschedules.
void MenuEndlessPage::initButton(float) {
    if (_build_index >= _build_count || _build_index >= static_cast<int>(_exchange_ids.size()) || !_exchange_list) {
        _build_index = _build_count = 0;
        unschedule(schedule_selector(MenuEndlessPage::initButton));
        return;
    }
    // Advanced before any return below, so an id that is skipped or whose row fails to build is
    // not tried again.
    const int index = _build_index++;
    const int id = _exchange_ids[static_cast<size_t>(index)];
    // The table counts difficulties from 0 and the page from 1: a page at difficulty 3 takes the
    // rows marked 2. Rows are matched only while the list is being built, so a later setDifficulty
    // does not change those already there.
    if (EndlessExchangeInfo::getInfoById(id).difficulty != _difficulty - 1) return;
    MenuEndlessPageButton* row = MenuEndlessPageButton::createPage();
    if (!row) return;
    _exchange_list->addObjectWithMotion(row, kSlideIn, Vec2(640.f, 0.f));
    _exchange_list->manageButton(row->_exchange_button);
    // Has to come before setDataForID: for goods already exchanged, that call replaces this
    // callback with the way to the shop. Set afterwards, this one would start the exchange again.
    row->_exchange_button->setReleasedCallBack([this, index] { onButtonClik(index); });
    row->setDataForID(id);
    if (id == kGiftRow) GuideUI::pushButtonByKey("endless_button", row->_exchange_button);
    _rows[static_cast<size_t>(index)] = row;
}

// Monday, Wednesday and Friday reach the default, as would a value outside 0 to 6.
int MenuEndlessPage::dayClass(int weekday) {
    switch (weekday) {
    case 0: return 2;
    case 2:
    case 4:
    case 6: return 1;
    default: return 0;
    }
}

// Fills the page from the tables and the profile. It runs once from createPage and again after
// playEndless, so it must stay repeatable; it does not touch the exchange list. A difficulty
// without a bar frame keeps the frame shown before.
void MenuEndlessPage::setDifficulty(int difficulty) {
    _difficulty = difficulty;
    if (const char* frame = lobby::topBarFrame(difficulty))
        if (_top_bar) _top_bar->setSpriteFrame(frame);
    BattleRunningData::data.scoreMultiplier = difficulty;
    // The table's type is one above the difficulty. Hard (3) on a Tuesday asks for type 4 and day
    // class 1; easy (1) on a Sunday asks for type 2 and day class 2.
    const EndlessInfo entry = EndlessInfo::getInfoByTypeAndDay(difficulty + 1, dayClass(todayWeekday()));
    UserInfo* profile = UserInfo::getInstance();
    // Without today's row the placeholders stay, the last chosen entry is
    // kept and nothing can be started.
    _entry_found = entry.id != -1;
    if (_entry_found) profile->_selected_endless = entry.id;
    _score_view->setNumber(profile->_endless_score);
    _coin_view->setNumber(profile->_endless_coin);
    // A copy of the profile's count, which onButtonStart tests; it goes stale when the profile
    // changes, until setDifficulty runs again.
    _attempts_left = profile->_endless_time;
    _attempts_label->setString(DataController::int2str(_attempts_left) + "/" + DataController::int2str(entry.dayTimes));
    setDataForInfo(entry);
}

void MenuEndlessPage::setDataForInfo(EndlessInfo info) {
    // Each refresh starts one chain over two fresh frames.
    _portrait->stopAllActions();
    // The running blink works on these frames, so they are released only after its actions have
    // been stopped.
    releaseBlinkFrames();
    lobby::retainFrames(_blink_frames, {info.image + "_1.png", info.image + "_0.png"});
    // Index 1 is the \"_0\" picture, the one shown until the first blink. With fewer than two
    // frames loaded, the portrait keeps its present picture.
    if (_blink_frames.size() == 2) _portrait->setSpriteFrame(_blink_frames[1]);
    lobby::blinkOnce(_portrait, _blink_frames, 2, 20, [this] { setTime(); });
    _description_label->setString(DataController::readStrFromId(info.description));
    _cost_label->setString(DataController::int2str(info.costPower));
    _row_cd = info.cd;
    // Only stored here; PageIn turns it into the mascot's line, so it must be set before the page
    // slides in.
    _mascot_text_id = info.descriptionB;
}

// Each finished blink calls this again, so the chain runs until the portrait's actions are
// stopped. The first blink, started by setDataForInfo, passes 2 where the repeats pass 5.
void MenuEndlessPage::setTime() {
    lobby::blinkOnce(_portrait, _blink_frames, 5, 20, [this] { setTime(); });
}

// Does nothing without today's entry. With attempts left, the profile decides through
// upDateEndlessTime, where only 0 lets the run start; with none left, the message depends on
// whether a reset time is still pending.
void MenuEndlessPage::onButtonStart() {
    if (!_entry_found) return;
    UserInfo* profile = UserInfo::getInstance();
    if (_attempts_left != 0) {
        if (profile->upDateEndlessTime(_row_cd) == 0) playEndless();
        else tellAttention("10144");
        return;
    }
    tellAttention(profile->_endless_reset_time > 0 ? "10145" : "10181");
}

void MenuEndlessPage::playEndless() {
    if (MenuCharacterSelecter* selecter = MenuCharacterSelecter::getInstance()) selecter->popUpEndless();
    // Reads the profile again, so that attempts, score and coins are up to date behind the
    // selector.
    setDifficulty(_difficulty);
}

// A null slot means the row is not built yet or belongs to another difficulty; both are ignored.
void MenuEndlessPage::onButtonClik(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _rows.size() || !_rows[static_cast<size_t>(index)]) return;
    const int id = _rows[static_cast<size_t>(index)]->_exchange_id;
    UserInfo* profile = UserInfo::getInstance();
    // With a negative login type the gift row is granted on the spot, without the completeEndLess
    // request that other exchanges go through.
    if (id == kGiftRow && profile->_login_type < 0) {
        const int weaponId = EndlessExchangeInfo::getInfoById(id).itemId;
        profile->pushNewWeapon(weaponId);
        // pushNewWeapon gives a new family its kill record; a record added
        // again would re-point the family at zero kills.
        const int family = WeaponInfo::getInfoById(weaponId).name;
        bool hasRecord = false;
        for (const WeaponForKill& record : profile->_weapon_kills) hasRecord = hasRecord || WeaponInfo::getInfoById(record.weaponId).name == family;
        if (!hasRecord) profile->pushNewWeaponForKill(WeaponForKill(weaponId, 0));
        // Written once, after both the gun and its kill record are in the profile.
        profile->writeWeapon();
        onButtonBack(index);
        return;
    }
    engine::NodeHandle<MenuEndlessPage> self(this);
    // The row is marked as exchanged only in the reply, so until then it still shows as available.
    profile->completeEndLess(id, [self, index] {
        if (MenuEndlessPage* page = self.get()) page->onButtonBack(index);
    });
}

// Shared end of both exchange paths: announces the goods, then marks the row. The slot is tested
// again because a reply can come after forgetChildren has nulled the rows while the page object
// still lives.
void MenuEndlessPage::onButtonBack(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _rows.size() || !_rows[static_cast<size_t>(index)]) return;
    _last_exchange_index = index;
    MenuEndlessPageButton* row = _rows[static_cast<size_t>(index)];
    switch (row->_goods_type) {
    case 4:
    case 5:
        // setDataForID stores a picture path for kind 4 but not for kind 5, so the path decides
        // between the unlock message and the plain item message with the icon's frame.
        if (row->_icon_path.empty()) TheMessageBox::pushItem(row->_icon->getSpriteFrame(), row->_count_view->getNumber());
        else TheMessageBox::pushUnlock(row->_icon_path);
        break;
    case 3: TheMessageBox::pushItem(row->_icon_path, row->_count_view->getNumber()); break;
    default: TheMessageBox::pushItem(row->_icon->getSpriteFrame(), row->_count_view->getNumber()); break;
    }
    // Also switches the button to the shop, so another tap on this row does not exchange again.
    row->setType(MenuEndlessPageButton::kExchanged);
    _coin_view->setNumber(UserInfo::getInstance()->_endless_coin);
    GuideUI::pushButtonByKey("endless_button2", row->_exchange_button);
}

void MenuEndlessPage::onRankingButton() {
    engine::NodeHandle<MenuEndlessPage> self(this);
    UserInfo::getInstance()->lookEndlessRanking([self] {
        if (MenuEndlessPage* page = self.get()) page->showRanking();
    });
}

void MenuEndlessPage::showRanking() { lobby::showRanking(this, kRankingZ); }

// Puts the two panels outside the screen and slides them to the places init gave them, so the
// offsets must match there. At a height of 960 the top bar moves from 1102 to 818 and the role
// panel from -347 to 613.
void MenuEndlessPage::PageIn() {
    const float w = _visible_size.width, h = _visible_size.height;
    if (_top_bar) {
        _top_bar->setPosition(w / 2.f, h + 142.f);
        _top_bar->runAction(engine::MoveTo::create(kEntryTime, Vec2(w / 2.f, h - 142.f)));
    }
    if (_role_panel) {
        _role_panel->setPosition(w / 2.f, -347.f);
        _role_panel->runAction(engine::MoveTo::create(kEntryTime, Vec2(w / 2.f, h - 347.f)));
    }
    if (MenuScene* menu = MenuScene::getInstance()) menu->showPetter(DataController::readStrFromId(_mascot_text_id));
}

void MenuEndlessPage::PageOut() {
    if (MenuScene* menu = MenuScene::getInstance()) menu->hidePetter();
    const float w = _visible_size.width, h = _visible_size.height;
    if (_top_bar) _top_bar->runAction(engine::MoveTo::create(kExitTime, Vec2(w / 2.f, h + 142.f)));
    if (_weapon_panel) _weapon_panel->runAction(engine::MoveTo::create(kExitTime, Vec2(w / 2.f, -587.f)));
    if (_role_panel) _role_panel->runAction(engine::MoveTo::create(kExitTime, Vec2(w / 2.f, -347.f)));
    // Locks the list while the panels are still sliding out.
    if (_exchange_list) _exchange_list->lockControl();
}

// These are plain pointers to children that onExit has just removed. _rows keeps its length and
// only loses its entries, so index checks still hold and late replies stop at the null test.
void MenuEndlessPage::forgetChildren() {
    _top_bar = _role_panel = _panel_frame = _gear = _portrait = _weapon_panel = nullptr;
    _attempts_label = _description_label = _cost_label = nullptr;
    _score_view = _coin_view = nullptr;
    _ranking_button = _start_button = nullptr;
    _exchange_list = nullptr;
    _rows.assign(_rows.size(), nullptr);
}

// The order matters: the tick stops before the list it fills goes away, and the sprites showing
// atlas frames are removed before the atlas is dropped.
void MenuEndlessPage::onExit() {
    unschedule(schedule_selector(MenuEndlessPage::initButton));
    _build_index = _build_count = 0;
    removeAllChildrenWithCleanup(true);
    forgetChildren();
    // The cache is shared by the whole engine, so animations stored by other screens are dropped
    // as well.
    engine::AnimationCache::destroyInstance();
    dropUiAtlas(kAtlas, kAtlasTexture);
    MenuPage::onExit();
}
