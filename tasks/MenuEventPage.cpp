/*
 * Shows three views behind tabs on one background: the sign-in days, the top-up tiers with a
 * countdown, and two top-up gifts. init builds all three up front, and select switches between
 * them by moving views in and out of sight, so a hidden view keeps its state. Claims go out
 * through UserInfo and return through a NodeHandle. A day claim rebuilds the day view on the next
 * frame, while a gift claim only locks its button. The tier order and the gift buttons' actions
 * are settled while the page is built and are not worked out again by its own methods.
 */
#include "tasks/MenuEventPage.h"

#include <climits>
#include <ctime>
#include <new>
#include <vector>

#include "barracks/MenuShopPage.h"
#include "data/DataController.h"
#include "data/PayRewardInfo.h"
#include "data/WeaponInfo.h"
#include "engine/Director.h"
#include "engine/NodeHandle.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "tasks/AdvertCell.h"
#include "tasks/RechargeCell.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/NodePlacement.h"
#include "ui/TheMessageBox.h"
#include "ui/UiAtlas.h"
#include "ui/UiScrollMatrix.h"

using engine::Vec2;
using ui::placed;

namespace {

// Slots of the profile's _tip_data; a value other than zero puts a red point on the day tab or the
// tier tab.
constexpr int kSignInRedKey = 9;
constexpr int kTierRedKey = 10;
constexpr int kFirstGift = 1000;
constexpr int kSecondGift = 1001;
constexpr const char* kClaimedFrame = "Menu_Advert_Page_aj_1_day_7B.png";
constexpr const char* kTitleFrame2 = "Menu_Event_Page_Menu_Event_Pagefl_bg_text2.png";
constexpr int64_t kDay = 86400;

const Vec2 kLeftTab(128.f, 616.f), kMiddleTab(313.f, 616.f), kRightTab(498.f, 616.f);

ClickButton* tabButton(const char* normal, const char* pressed) { return ClickButton::create(normal, pressed, pressed); }

// Sets or removes the point according to the slot, so it can be called again whenever the value
// may have changed.
void showRedPointBy(ClickButton* button, int key) {
    if (!button) return;
    if (UserInfo::getInstance()->_tip_data[key] != 0)
        button->showRedPoint();
    else
        button->removeRedPoint();
}

// Changes only the pictures and the lock; the caller sets the claim action itself. The button must
// not be null.
void claimLook(ClickButton* button) {
    button->setFrameNormal("Menu_Event_Page_bt_lqfl1.png");
    button->setFramePressed("Menu_Event_Page_bt_lqfl2.png");
    button->setFrameLocked("Menu_Event_Page_bt_lqfl2.png");
    button->unlockButton();
}

// Local midnight of the day of a wall-clock second.
int64_t localMidnight(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return seconds;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Lets mktime work out whether daylight saving applies at midnight, which can differ from the
    // hour passed in. Both conversions fall back to the unchanged input when they fail.
    local.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&local);
    return midnight == static_cast<std::time_t>(-1) ? seconds : static_cast<int64_t>(midnight);
}

// Adds without wrapping: a sum past either end stays at that end, so INT64_MAX plus 1 is still
// INT64_MAX. The sign of b tells which end was passed, since adding a positive number can only
// overflow upward.
int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

}  // namespace

MenuEventPage* MenuEventPage::createPage() {
    auto* page = new (std::nothrow) MenuEventPage;
    return engine::finishCreate(page, page && page->init());
}

// Must name the same three atlases that init loads.
void MenuEventPage::dropAtlases() {
    dropUiAtlas(kBoardAtlas, kBoardAtlasTexture);
    dropUiAtlas(kAtlas, kAtlasTexture);
    dropUiAtlas(kIconAtlas, kIconAtlasTexture);
}

bool MenuEventPage::init() {
    if (!engine::Node::init()) return false;
    loadUiAtlas(kBoardAtlas, kBoardAtlasTexture);
    loadUiAtlas(kAtlas, kAtlasTexture);
    loadUiAtlas(kIconAtlas, kIconAtlasTexture);

    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    // Keeps the background centred for the screen height, 24 units up: a visible height of 1136
    // gives y 24, and 1336 gives 124.
    _background = placed(engine::Sprite::createWithSpriteFrameName("Menu_Event_Page_bg.png"), this,
                         Vec2(0.f, (visibleHeight - 1136.f) * 0.5f + 24.f));
    // Tabs and views stay null in this case, and the methods that use them test for that. The
    // atlases are already loaded, and onExit still drops them.
    if (!_background) return true;  // nothing to build on: an empty page

    _day_tab = placed(tabButton("Menu_Event_Page_bq_dlsl1.png", "Menu_Event_Page_bq_dlsl2.png"), _background,
                      kRightTab);
    _recharge_tab = placed(tabButton("Menu_Event_Page_bq_Menu_Event_Pagefl1.png",
                                     "Menu_Event_Page_bq_Menu_Event_Pagefl2.png"),
                           _background, kMiddleTab);
    _first_tab = placed(tabButton("Menu_Event_Page_bq_sclb1.png", "Menu_Event_Page_bq_sclb2.png"), _background,
                        kLeftTab);
    if (_day_tab) _day_tab->setPressedCallBack([this] { onButtonDay(); });
    if (_recharge_tab) _recharge_tab->setPressedCallBack([this] { onButtonRecharge(); });
    if (_first_tab) _first_tab->setPressedCallBack([this] { onButtonFirstcharge(); });

    // The views must exist before the three init calls below, each of which returns at once when
    // its view is null.
    _day_view = placed(engine::Node::create(), _background, Vec2(0.f, 0.f));
    _recharge_view = placed(engine::Node::create(), _background, Vec2(0.f, 0.f));
    _first_view = placed(engine::Node::create(), _background, Vec2(0.f, 0.f));

    initDayEvent();
    initRechargeEvent();
    initFirstchargeEvent();

    showRedPointBy(_day_tab, kSignInRedKey);
    showRedPointBy(_recharge_tab, kTierRedKey);

    GuideUI::pushButtonByKey("recharge_bt", _recharge_tab);
    GuideUI::pushButtonByKey("firstcharge_bt", _first_tab);
    GuideUI::pushButtonByKey("day_bt", _day_tab);

    if (MenuScene* menu = MenuScene::getInstance()) menu->showPetter(DataController::readStrFromId("10120"));

    UserInfo* profile = UserInfo::getInstance();
    // A value of -1 in this slot opens the page on the gifts, or on the tiers once gift 1000 is
    // claimed; any other value opens the sign-in days.
    if (profile->_guide_data[1] == -1) {
        select(_first_tab, _first_view);
        if (profile->topUpClaimed(kFirstGift)) {
            // The first gift is had: the tiers open, their tab on the left.
            if (_first_tab) _first_tab->setPosition(kMiddleTab);
            if (_recharge_tab) _recharge_tab->setPosition(kLeftTab);
            // Overrides the selection made just above, after the two tabs have traded places.
            select(_recharge_tab, _recharge_view);
        }
    } else {
        select(_day_tab, _day_view);
    }
    return true;
}

// --- tabs ----------------------------------------------------------------------

void MenuEventPage::select(ClickButton* tab, engine::Node* view) {
    // The tab of the shown view is locked, so it cannot be pressed again until another one is
    // chosen.
    for (ClickButton* each : {_day_tab, _recharge_tab, _first_tab}) {
        if (!each) continue;
        if (each == tab)
            each->lockButton();
        else
            each->unlockButton();
    }
    // Hidden views remain children of the background and are only shifted by kHidden, so returning
    // to one needs no rebuild.
    for (engine::Node* each : {_day_view, _recharge_view, _first_view})
        if (each) each->setPosition(0.f, each == view ? 0.f : kHidden);
}

void MenuEventPage::onButtonDay() { select(_day_tab, _day_view); }
void MenuEventPage::onButtonRecharge() { select(_recharge_tab, _recharge_view); }
void MenuEventPage::onButtonFirstcharge() { select(_first_tab, _first_view); }

// --- the day view ----------------------------------------------------------------

void MenuEventPage::initDayEvent() {
    if (!_day_view) return;
    // A direct call makes a rebuild that is still pending needless, so it is cancelled before the
    // cells are replaced.
    unschedule(kRebuildKey);
    _day_view->removeAllChildrenWithCleanup(true);
    static const Vec2 kPlaces[AdvertCell::kLastDay] = {
        {124.f, 475.f}, {311.f, 475.f}, {498.f, 475.f}, {498.f, 293.f}, {311.f, 293.f}, {124.f, 293.f}, {313.f, 113.f},
    };
    bool chain = true;
    for (int day = 1; day <= AdvertCell::kLastDay; ++day) {
        // Laid out in day order because each cell's state depends on whether an earlier one was
        // already claimable.
        AdvertCell* cell = placed(AdvertCell::create(day), _day_view, kPlaces[day - 1]);
        if (!cell) continue;
        // A claim's completion runs inside the cell this would remove: the
        // rebuild waits for the next frame.
        cell->_refresh_callback = [this] { scheduleOnce([this](float) { initDayEvent(); }, 0.f, kRebuildKey); };
        // The flag starts true, turns false at the first claimable day and stays false, which
        // leaves the later days waiting.
        chain = cell->setType(chain) && chain;
        if (day == 1) GuideUI::pushButtonByKey("to_firstday", cell->_button);
    }
    UserInfo::getInstance()->updataDayRed();
    // Drawn here as well as in init, because this method also runs after a claim, when the tab's
    // point may have to go.
    showRedPointBy(_day_tab, kSignInRedKey);
}

// --- the tier view ---------------------------------------------------------------

void MenuEventPage::initRechargeEvent() {
    if (!_recharge_view) return;
    placed(engine::Sprite::createWithSpriteFrameName("Menu_Event_Page_Menu_Event_Pagefl_bg.png"), _recharge_view,
           Vec2(313.f, 294.f));
    engine::Sprite* title = placed(
        engine::Sprite::createWithSpriteFrameName("Menu_Event_Page_Menu_Event_Pagefl_bg_text.png"), _recharge_view,
        Vec2(125.f, 535.f));
    // The text is a filler until the first onUpTime call replaces it.
    _count_down = placed(engine::Label::createWithTTF("59:59:59", "fonts/04B_24__.TTF", 45.f), _recharge_view,
                         Vec2(118.f, 495.f), Vec2(0.5f, 0.5f));
    if (_count_down) _count_down->setColor(engine::Color3B(128, 228, 3));
    if (engine::Label* about = placed(engine::Label::createWithTTF(DataController::readStrFromId(20076),
                                                                   "fonts/text.ttf", 20.f),
                                      _recharge_view, Vec2(227.f, 550.f), Vec2(0.f, 1.f))) {
        about->setMaxLineWidth(360.f);
        about->setColor(engine::Color3B(255, 244, 165));
    }
    _recharge_grid = placed(UiScrollMatrix::create(engine::Size(563.f, 442.f), Vec2(280.f, 190.f),
                                                   Vec2(0.f, -200.f), 1, ScrollVertical),
                            _recharge_view, Vec2(35.f, 29.f), 99);

    UserInfo* profile = UserInfo::getInstance();
    const int loginDay = profile->_login_days;
    // Reached and unclaimed tiers first, each group in table order.
    std::vector<PayRewardInfo> order, rest;
    for (const PayRewardInfo& row : PayRewardInfo::infoList) {
        if (profile->topUpReached(row) && !profile->topUpClaimed(row.id))
            order.push_back(row);
        else
            rest.push_back(row);
    }
    // If the second and fourth of four tiers are reached and unclaimed, the grid order becomes
    // second, fourth, first, third.
    order.insert(order.end(), rest.begin(), rest.end());
    // Stands when no tier passes the filter below or the grid could not be made.
    int last = 1;
    if (_recharge_grid) {
        _recharge_grid->clearUnits();
        for (const PayRewardInfo& row : order) {
            // Both ends of the day range count: a tier with days 1 and 3 shows on login days 1, 2
            // and 3 and is left out on day 4. Rows of type 0 are not listed here at all.
            if (row.type == 0 || loginDay < row.days[0] || loginDay > row.days[1]) continue;
            RechargeCell* cell = RechargeCell::create();
            if (!cell) continue;
            _recharge_grid->insertUnits(cell);
            // This is the button's starting action; setDayData runs after it and so has the last
            // word on the button.
            if (cell->_button) cell->_button->setReleasedCallBack([this] { goShopBank(); });
            cell->setDayData(row);
            cell->_page_tab = _recharge_tab;
            // The tier inserted last sets the day on which the countdown ends.
            last = row.days[1];
        }
    }
    // The end of login day `last`, today being day L.
    const int64_t days = int64_t{last} - loginDay + 1;
    // Counting from local midnight instead of the present second keeps the end fixed, whatever the
    // hour at which the page is opened.
    _count_down_end = saturatingAdd(localMidnight(DataController::GetCurrentS()),
                                    days > INT64_MAX / kDay ? INT64_MAX : days < INT64_MIN / kDay ? INT64_MIN
                                                                                                  : days * kDay);
    // The countdown runs only through login day 3. Later the title takes its second picture and a
    // new height, the label is hidden and no timer is started.
    if (loginDay <= 3) {
        // Clears the key first, so that building the view again would not leave two timers
        // running.
        unschedule(kCountDownKey);
        schedule([this](float dt) { onUpTime(dt); }, kCountDownKey);
    } else {
        if (title) {
            title->setSpriteFrame(kTitleFrame2);
            title->setPositionY(515.f);
        }
        if (_count_down) _count_down->setVisible(false);
    }
}

void MenuEventPage::onUpTime(float) {
    if (!_count_down) return;
    // Worked out from the clock on each call and not by summing frame times, so slow or skipped
    // frames cannot make it drift.
    const int64_t left = saturatingAdd(_count_down_end, -DataController::GetCurrentS());
    if (left <= 0) {
        _count_down->setString("00:00:00");
        return;
    }
    // Hours are not split into days and can pass 24: 93784 seconds left reads 26:03:04.
    _count_down->setString(DataController::formatIntegers("%02d:%02d:%02d", {left / 3600, left / 60 % 60, left % 60}));
}

// --- the first-gift view ---------------------------------------------------------

void MenuEventPage::initFirstchargeEvent() {
    if (!_first_view) return;
    placed(engine::Sprite::createWithSpriteFrameName("Menu_Event_Page_sclb_bg.png"), _first_view, Vec2(313.f, 294.f));
    // Both gift buttons begin as ways to the shop; the checks below turn each into a claim button
    // once its condition is met. The result can be null, so callers test it.
    auto goTopUp = [this](const Vec2& at) {
        ClickButton* button = placed(ClickButton::create("Menu_Event_Page_bt_qcz1.png", "Menu_Event_Page_bt_qcz2.png",
                                                         "Menu_Event_Page_bt_qcz2.png"),
                                     _first_view, at);
        if (button) button->setReleasedCallBack([this] { goShopBank(); });
        return button;
    };
    _first_button = goTopUp(Vec2(173.f, 70.f));
    _six_button = goTopUp(Vec2(453.f, 70.f));
    const UserInfo* profile = UserInfo::getInstance();
    // One top-up record of any size is enough for the first gift.
    if (_first_button && !profile->topUpRecords().empty()) {
        claimLook(_first_button);
        _first_button->setReleasedCallBack([this] { doRechargeFirst(); });
    }
    // The widest int range keeps either bound from leaving a record out of the sum. The second
    // gift opens when the sum equals or passes the diamond figure of row 1001: for a figure of 60,
    // 60 is enough and 59 is not.
    const int64_t total = profile->topUpSum(INT_MIN, INT_MAX);
    if (_six_button && total >= PayRewardInfo::getInfoById(kSecondGift).diamond) {
        claimLook(_six_button);
        _six_button->setReleasedCallBack([this] { doRechargeFirst_six(); });
    }
    // Must come last: claimLook unlocks a button even if its gift is already claimed, and this
    // call locks it again.
    showFirstClaims();
}

// Takes the claimed state from the profile and leaves unclaimed buttons alone, so it serves both
// the first build and the return from a claim.
void MenuEventPage::showFirstClaims() {
    const UserInfo* profile = UserInfo::getInstance();
    const struct {
        int id;
        ClickButton* button;
    } gifts[] = {{kFirstGift, _first_button}, {kSecondGift, _six_button}};
    for (const auto& gift : gifts) {
        if (!gift.button || !profile->topUpClaimed(gift.id)) continue;
        // Set before the lock, so that the button enters the locked state with the claimed picture
        // and not the one from claimLook.
        gift.button->setFrameLocked(kClaimedFrame);
        gift.button->lockButton();
    }
}

void MenuEventPage::claimFirst(int payRewardId) {
    // Kept on the page because doRechargeFirstOver takes no argument and needs the id to find the
    // gift's row. There is one slot, which holds the claim started last.
    _claiming_id = payRewardId;
    // The completion holds a handle instead of the page itself, so a reply that arrives after the
    // page is gone does nothing.
    const engine::NodeHandle<MenuEventPage> self(this);
    UserInfo::getInstance()->doRechargeReceive(payRewardId, [self] {
        if (MenuEventPage* page = self.get()) page->doRechargeFirstOver();
    });
}

void MenuEventPage::doRechargeFirst() { claimFirst(kFirstGift); }
void MenuEventPage::doRechargeFirst_six() { claimFirst(kSecondGift); }

void MenuEventPage::doRechargeFirstOver() {
    const PayRewardInfo row = PayRewardInfo::getInfoById(_claiming_id);
    for (const std::array<int, 3>& item : row.reward) {
        // Only the first weapon, type 4 or 7, gets a box. For a list of gold followed by two
        // weapons, the gold is passed over and the loop ends at the first weapon; a list without
        // weapons shows no box.
        if (item[0] != 4 && item[0] != 7) continue;
        TheMessageBox::pushItem(AdvertCell::rewardPicturePath(item[0], item[1]), 1);
        break;
    }
    // Runs whether or not a box was shown, so the claimed gift's button is locked either way.
    showFirstClaims();
}

// --- leaving -------------------------------------------------------------------

void MenuEventPage::goShopBank() {
    // The factory captures nothing from this page, so it does not depend on the page still
    // existing when it runs. Without a menu scene the call has no effect.
    if (MenuScene* menu = MenuScene::getInstance())
        menu->replacePage([] { return MenuShopPage::createPage(kShopTab); });
}

void MenuEventPage::onExit() {
    // Removes the views and their cells before the atlases are dropped, while the nulled pointers
    // turn later calls such as showFirstClaims into no-ops.
    removeAllChildrenWithCleanup(true);
    _background = nullptr;
    _day_view = _recharge_view = _first_view = nullptr;
    _day_tab = _recharge_tab = _first_tab = nullptr;
    _recharge_grid = nullptr;
    _first_button = _six_button = nullptr;
    _count_down = nullptr;
    dropAtlases();
    engine::Node::onExit();
}
