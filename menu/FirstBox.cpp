/*
 * Chooses its first step while it is being built, moves from the sign-in board to the banner, then
 * fades out and removes itself. init goes to enterSignIn or showPage, and showPage ends in
 * showBanner or in hideBack, the one way of closing. _step tells the touch handler and hideBack
 * which step is on, while the profile's login days, _tip_data entries and top-up records decide
 * what is due. onExit nulls the child pointers, which showPage and hideBack test before they use
 * the children.
 */
#include "menu/FirstBox.h"

#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "data/DataController.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "tasks/MenuAdvertPage.h"
#include "tasks/MenuTaskPage.h"
#include "ui/ClickButton.h"
#include "ui/TouchListener.h"
#include "ui/UiAtlas.h"

using engine::Vec2;

namespace {

// Indexes into the profile's _tip_data; an entry is refreshed first and then compared with zero.
constexpr int kSignInRedKey = 9;
constexpr int kTopUpRedKey = 10;
constexpr int kFirstSignInDay = 1, kLastSignInDay = 7;
constexpr const char* kBannerFrame = "comon_board_first_pay.png";

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }
Vec2 centre() { return Vec2(visibleSize().width / 2.f, visibleSize().height / 2.f); }
// On a 640 x 1136 screen this is (320, -568), half a screen under the bottom edge, as y grows
// upwards.
Vec2 belowTheScreen() { return Vec2(visibleSize().width / 2.f, -visibleSize().height / 2.f); }

// The day of the year, in local time, of a wall-clock second; -1 when the
// second cannot be converted.
int dayOfYear(int64_t seconds) {
    // tm_yday counts from 0 on 1 January, so -1 cannot be mistaken for a real day.
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return -1;
    return local.tm_yday;
}

bool within(int value, int first, int last) { return value >= first && value <= last; }

// Which windows of login days the top-up records cover: records
// "amount:day" cut at ';'; a record without a day counts nowhere.
struct TopUpDays {
    bool secondToThird = false;
    bool fourthToSeventh = false;
};
// The record "6:5" gives day 5 and sets only fourthToSeventh; a day of 1 or 8 sets neither flag.
TopUpDays scanTopUps(const std::string& records) {
    TopUpDays days;
    std::vector<std::string> pieces, fields;
    DataController::cutStringByFlag(records, pieces, ';');
    for (const std::string& record : pieces) {
        DataController::cutStringByFlag(record, fields, ':');
        if (fields.size() < 2) continue;
        const int day = DataController::str2int(fields[1]);
        // With |= a later record can add a window but cannot clear one that an earlier record has
        // set.
        days.secondToThird |= within(day, 2, 3);
        days.fourthToSeventh |= within(day, 4, 7);
    }
    return days;
}

}  // namespace

FirstBox* FirstBox::create() {
    auto* box = new (std::nothrow) FirstBox;
    return engine::finishCreate(box, box && box->init());
}

// The board's own atlas is left out, because only a failed init has to drop that one here.
void FirstBox::dropAtlases() {
    dropUiAtlas(kAtlas, kAtlasTexture);
    dropUiAtlas(kIconAtlas, kIconAtlasTexture);
}

// --- building ------------------------------------------------------------------

bool FirstBox::init() {
    if (!initWithColor(engine::Color4B(0, 0, 0, kShownOpacity))) return false;
    loadUiAtlas(kAtlas, kAtlasTexture);
    loadUiAtlas(kBoardAtlas, kBoardAtlasTexture);
    // The board's day icons of gold, diamonds and stamina.
    loadUiAtlas(kIconAtlas, kIconAtlasTexture);
    _step = kNothing;

    _advert_page = MenuAdvertPage::createPage();
    _banner_button = ClickButton::create(kBannerFrame, kBannerFrame, kBannerFrame);
    // A popup that fails here never gets on stage, so onExit will not run and the atlases have to
    // be dropped now.
    if (!_advert_page || !_banner_button) {
        engine::logError("menu", "the daily popup cannot build its board");
        dropAtlases();
        dropUiAtlas(kBoardAtlas, kBoardAtlasTexture);  // the board drops it only when it leaves
        return false;
    }
    _touch_listener =
        listenTouches(this, true, [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); });
    _advert_page->initDayEvent();
    _advert_page->setPosition(belowTheScreen());
    addChild(_advert_page);
    _banner_button->setPosition(377.f, 80.f);
    addChild(_banner_button);
    _banner_button->setReleasedCallBack([this] { onConfirm(); });

    // The popup starts hidden, transparent and deaf to touches. This comes before the step is
    // chosen, since showBanner may unlock the button again. No method of this class turns the
    // popup's own visibility, opacity or listener back on; that is left to whoever shows it.
    setVisible(false);
    setOpacity(0);
    _banner_button->lockButton();
    _touch_listener->setEnabled(false);

    UserInfo* profile = UserInfo::getInstance();
    // A last login on another day skips the sign-in board and goes straight to the banner check.
    // On the same day, login day 3 with a non-zero entry opens the board, while login day 8 does
    // nothing and leaves _step at 0.
    if (dayOfYear(profile->_last_login_time) != dayOfYear(DataController::GetCurrentS())) {
        showPage();
    } else if (within(profile->_login_days, kFirstSignInDay, kLastSignInDay)) {
        profile->updataDayRed();
        if (profile->_tip_data[kSignInRedKey] != 0)
            enterSignIn();
        else
            showPage();
    }
    return true;
}

// The board appears at the centre without a slide, and its button is set to go on to showPage
// instead of closing.
void FirstBox::enterSignIn() {
    _step = kSignIn;
    _advert_page->setPosition(centre());
    _banner_button->lockButton();
    _banner_button->stopAllActions();
    _banner_button->setVisible(false);
    if (ClickButton* button = _advert_page->_confirm_button) button->setReleasedCallBack([this] { showPage(); });
}

// With a background 800 high on a 640 x 1136 screen the result is (320, 568 + 400) = (320, 968).
// Without a board or background it is the centre itself.
Vec2 FirstBox::bannerPosition() const {
    const engine::Sprite* background = _advert_page ? _advert_page->_background : nullptr;
    const float height = background ? background->getContentSize().height : 0.f;
    return centre() + Vec2(0.f, height / 2.f);
}

// --- the banner step -------------------------------------------------------------

void FirstBox::showPage() {
    if (!_advert_page) return;  // left the stage
    UserInfo* profile = UserInfo::getInstance();
    // A clock gone back behind the last login shows no banner.
    if (DataController::GetCurrentS() <= profile->_last_login_time) {
        hideBack();
        return;
    }
    profile->updataEventRed();
    if (profile->_tip_data[kTopUpRedKey] != 0) {
        hideBack();
        return;
    }
    // With the single record "6:2", login day 3 is covered and the popup closes, but login day 5
    // still gets the second picture, because that record is outside days 4 to 7.
    const TopUpDays topUps = scanTopUps(profile->_recharge_last);
    const int day = profile->_login_days;
    if (within(day, 2, 3) && !topUps.secondToThird)
        showBanner("Menu_Advert_Page_pic1.png");
    else if (within(day, 4, 7) && !topUps.fourthToSeventh)
        showBanner("Menu_Advert_Page_pic2.png");
    else
        hideBack();
}

void FirstBox::showBanner(const char* picture) {
    _step = kBanner;
    _banner_button->stopAllActions();
    _banner_button->setVisible(true);
    _banner_button->setAnchorPoint(Vec2(0.5f, 1.f));
    _banner_button->unlockButton();
    // The three states share one picture, so locking the button in hideBack does not change how
    // the banner looks.
    _banner_button->setFrameNormal(picture);
    _banner_button->setFramePressed(picture);
    _banner_button->setFrameLocked(picture);
    _banner_button->setPosition(bannerPosition());
    _banner_button->runAction(engine::EaseSineOut::create(engine::MoveTo::create(kMoveTime, bannerPosition())));

    // The board becomes the banner's frame.
    if (_advert_page->_headline) _advert_page->_headline->setString(DataController::readStrFromId("50011"));
    if (_advert_page->_background) _advert_page->_background->removeAllChildrenWithCleanup(true);
    _advert_page->setPosition(centre());
    // Replaces the callback that enterSignIn may have set; with that one the button would run
    // showPage again instead of closing.
    if (ClickButton* button = _advert_page->_confirm_button) button->setReleasedCallBack([this] { hideBack(); });
}

// --- closing -------------------------------------------------------------------

void FirstBox::onConfirm() {
    if (MenuScene* menu = MenuScene::getInstance())
        menu->replacePage([] { return MenuTaskPage::createPage(kTopUpTab); });
    hideBack();
}

bool FirstBox::onTouchBegan(engine::Touch*, engine::Event*) {
    if (_step == kSignIn)
        showPage();
    else
        hideBack();
    return true;
}

void FirstBox::hideBack() {
    // When showPage closes from the sign-in step, _step is still kSignIn, so the board stays where
    // it is and only the popup's own fade runs.
    if (_step != kSignIn && _advert_page) {
        _banner_button->lockButton();
        _banner_button->stopAllActions();
        _banner_button->runAction(engine::EaseSineIn::create(engine::MoveTo::create(kMoveTime, belowTheScreen())));
        _advert_page->stopAllActions();
        _advert_page->runAction(engine::EaseSineIn::create(engine::MoveTo::create(kMoveTime, belowTheScreen())));
    }
    // A second call restarts the fade instead of adding another removal beside it. The fade lasts
    // as long as the slides above, so they can finish before the popup goes.
    stopAllActions();
    runAction(engine::Sequence::create(engine::FadeTo::create(kMoveTime, 0), engine::Hide::create(),
                                       engine::RemoveSelf::create(), nullptr));
}

// --- leaving -------------------------------------------------------------------

void FirstBox::onExit() {
    // The menu's pointer is cleared only if it still names this popup, so a newer one would not be
    // lost.
    if (MenuScene* menu = MenuScene::getInstance(); menu && menu->_first_box == this) menu->_first_box = nullptr;
    removeAllChildrenWithCleanup(true);
    _advert_page = nullptr;
    _banner_button = nullptr;
    dropAtlases();
    engine::LayerColor::onExit();
}
