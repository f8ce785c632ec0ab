/*
 * Shows the profile's ranking list over whatever lies below and fills it a row at a time. init
 * builds the blocker, the panel, the player's own two lines and the OK button; popUp slides the
 * panel in, and the end of its sequence calls setScrollHolder, which makes a fresh list and
 * schedules initRankingCell. That tick moves _row_cursor towards _row_count and unschedules itself
 * at the end. popDown runs the way back and finishes by removing the popup. The rows come from
 * UserInfo, so the rankings must be there before popUp.
 */
#include "tasks/MenuRankingPage.h"

#include <climits>
#include <new>

#include "data/DataController.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "profile/UserInfo.h"
#include "tasks/MenuRankingCell.h"
#include "ui/ClickButton.h"
#include "ui/NodePlacement.h"
#include "ui/ScrollHolder.h"
#include "ui/TouchListener.h"

using engine::Vec2;

namespace {

const char* const kFont = "fonts/text.ttf";
constexpr float kOwnSize = 30.f;

}  // namespace

MenuRankingPage* MenuRankingPage::createPage() {
    auto* page = new (std::nothrow) MenuRankingPage;
    return engine::finishCreate(page, page && page->init());
}

bool MenuRankingPage::init() {
    // The layer starts at its full 128, so on a fresh popup the fade in popUp changes nothing
    // visible and serves to time the 0.2 s before the list starts.
    if (!initWithColor(engine::Color4B(0, 0, 0, kOpacity))) return false;
    _visible_size = engine::Director::getInstance()->getVisibleSize();
    _touch_blocker =
        listenTouches(this, true, [this](engine::Touch* t, engine::Event* e) { return onTouchBeganBlock(t, e); });
    _panel = ui::placed(engine::Sprite::createWithSpriteFrameName("Menu_Endless_Page_phb_bg.png"), this,
                        Vec2(940.f, _visible_size.height / 2.f));
    // Without its panel there would be no OK button: a blocker nobody could
    // close. The opener then shows nothing.
    if (!_panel) return false;
    ui::placed(engine::Sprite::createWithSpriteFrameName("Menu_Endless_Page_phb_title.png"), _panel,
               Vec2(297.f, 745.f), 2);
    // Read once, here: a reply that changes _my_ranking later does not reach these two labels.
    const RankingData& mine = UserInfo::getInstance()->_my_ranking;
    const Vec2 leftMiddle(0.f, 0.5f);
    _my_rank_label =
        ui::placed(engine::Label::createWithTTF(mine.nickname, kFont, kOwnSize), _panel, Vec2(150.f, 110.f), leftMiddle);
    _my_score_label = ui::placed(engine::Label::createWithTTF(std::to_string(mine.score), kFont, kOwnSize), _panel,
                                 Vec2(150.f, 64.f), leftMiddle);
    _ok_button = ui::placed(
        ClickButton::create("messagebox_ui_ok_0.png", "messagebox_ui_ok_1.png", "messagebox_ui_ok_1.png"), _panel,
        Vec2(445.f, 95.f));
    if (_ok_button) _ok_button->setReleasedCallBack([this] { popDown(); });
    return true;
}

// Returning true claims the touch as soon as it begins, which is what keeps it from the nodes
// underneath.
bool MenuRankingPage::onTouchBeganBlock(engine::Touch*, engine::Event*) { return true; }

void MenuRankingPage::popUp() {
    setVisible(true);
    if (_touch_blocker) _touch_blocker->setEnabled(true);
    if (_panel) {
        _panel->stopAllActions();
        _panel->runAction(engine::EaseSineIn::create(
            engine::MoveTo::create(kMove, Vec2(_visible_size.width / 2.f, _visible_size.height / 2.f))));
    }
    // Clears the layer's earlier sequence, so that two fades do not pull against each other and a
    // list start still waiting does not come on top of the new one.
    stopAllActions();
    runAction(engine::Sequence::create(engine::EaseSineIn::create(engine::FadeTo::create(kMove, kOpacity)),
                                       engine::CallFunc::create([this] { setScrollHolder(); }), nullptr));
}

void MenuRankingPage::setScrollHolder() {
    if (!_panel) return;
    // A second popUp replaces the old list; without this both would hang on the panel, one over
    // the other.
    if (_list) _list->removeFromParentAndCleanup(true);
    _list = ScrollHolder::create(273.f, 270.f, false, kRowSpacing);
    if (!_list) return;
    _panel->addChild(_list);
    _list->setOrginLocation(0, 220);
    _list->setPosition(297.f, 442.f);
    _row_cursor = 0;
    const size_t rows = UserInfo::getInstance()->_rankings.size();
    _row_count = rows > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(rows);
    // Refilling starts again from row 0, so a fill still running under this key has to end first.
    unschedule(kFillKey);
    schedule([this](float dt) { initRankingCell(dt); }, kRowTick, kFillKey);
}

void MenuRankingPage::initRankingCell(float) {
    // The profile is asked again on each tick, and both limits count. With _row_count 50 and a new
    // list of 20, filling ends at cursor 20; with a new list of 80 it still ends at 50.
    const std::vector<RankingData>& rankings = UserInfo::getInstance()->_rankings;
    // The list may have been replaced by another reply meanwhile.
    if (_list && _row_cursor < _row_count && static_cast<size_t>(_row_cursor) < rankings.size()) {
        if (MenuRankingCell* row = MenuRankingCell::createPage()) {
            // Ranks count from 1: cursor 3 gives rank 4, shown as "04". setData needs the rank
            // already in place.
            row->_rank = _row_cursor + 1;
            _list->addObjectWithMotion(row, kRowSlide, Vec2(640.f, 0.f));
            row->setData(rankings[_row_cursor]);
        }
        // Moves on even when no cell could be built: the row is skipped, later rows keep their
        // true rank, and the tick cannot hang on one entry.
        ++_row_cursor;
        return;
    }
    _row_cursor = _row_count = 0;
    unschedule(kFillKey);
}

void MenuRankingPage::popDown() {
    // Locked first, so that the button does not start a second exit during the 0.2 s slide.
    if (_ok_button) _ok_button->lockButton();
    if (_panel) {
        _panel->stopAllActions();
        _panel->runAction(engine::EaseSineIn::create(
            engine::MoveTo::create(kMove, Vec2(_visible_size.width / 2.f, -_visible_size.height / 2.f))));
    }
    stopAllActions();
    // The order matters: the blocker stays on until the layer is hidden, and RemoveSelf comes last
    // because leaving the scene ends the sequence.
    runAction(engine::Sequence::create(engine::EaseSineIn::create(engine::FadeTo::create(kMove, 0)),
                                       engine::Hide::create(), engine::CallFunc::create([this] {
                                           if (_touch_blocker) _touch_blocker->setEnabled(false);
                                       }),
                                       engine::RemoveSelf::create(), nullptr));
}

void MenuRankingPage::onExit() {
    unschedule(kFillKey);
    if (_touch_blocker) getEventDispatcher()->removeEventListener(_touch_blocker.get());
    _touch_blocker = nullptr;
    // The children go before removeUnusedTextures below, since a texture still held by a sprite
    // would not count as unused. The pointers are then cleared because the scene graph owned the
    // nodes.
    removeAllChildrenWithCleanup(true);
    _panel = nullptr;
    _my_rank_label = _my_score_label = nullptr;
    _ok_button = nullptr;
    _list = nullptr;
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::LayerColor::onExit();
}
