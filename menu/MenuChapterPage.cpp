/*
 * Shows the chapters on three holders, for the previous, current and next one, and turns pages by
 * changing the holders' roles and refilling them, after which confirmPage slides them to rest. A
 * mode switch slides level slots and elite boxes past each other inside the middle holder.
 * _page_active is false during that slide and blocks turns and further switches until runEliteOut
 * or runEliteIn ends it. The shared _chapter_selected_difficulty tells a turn which content to
 * fill in. Touches are listened for only once PageIn's slide has ended, and onExit removes the
 * listener before the children go.
 */
#include "menu/MenuChapterPage.h"

#include <cmath>
#include <new>
#include <string>

#include "data/ChapterInfo.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "menu/ChapterPageHolder.h"
#include "menu/ChapterSlot.h"
#include "menu/EliteBox.h"
#include "menu/MenuCharacterSelecter.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/FloatView.h"
#include "ui/GuideUI.h"
#include "ui/UiAtlas.h"
#include "ui/TouchListener.h"

using engine::Vec2;

namespace {

constexpr float kTopY = 184.f;      // below the top of the screen
constexpr float kTopAway = 200.f;   // above it, while coming and going
constexpr float kHolderY = 570.f;   // below the top of the screen
constexpr float kAttemptsY = 324.f;
const engine::Color3B kNormalLockColour(0, 255, 252);
const engine::Color3B kEliteLockColour(225, 0, 0);
const engine::Color3B kAttemptsColour(254, 185, 0);

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

engine::FiniteTimeAction* easedMoveTo(float seconds, const Vec2& to) {
    return engine::EaseSineIn::create(engine::MoveTo::create(seconds, to));
}

engine::FiniteTimeAction* easedMoveBy(float seconds, const Vec2& by) {
    return engine::EaseSineIn::create(engine::MoveBy::create(seconds, by));
}

ClickButton* buttonAt(const char* normal, const char* pressed, const char* locked, float x, float y,
                      engine::Node* parent) {
    ClickButton* button = ClickButton::create(normal, pressed, locked);
    if (!button) return nullptr;
    button->setPosition(x, y);
    parent->addChild(button);
    return button;
}

// Only the first id of the list counts; an empty list is taken as not cleared.
bool eliteCleared(const std::vector<int>& list) {
    return !list.empty() && UserInfo::getInstance()->getLevelDataById(list[0]).clears > 0;
}

}  // namespace

MenuChapterPage* MenuChapterPage::create() {
    auto* page = new (std::nothrow) MenuChapterPage;
    return engine::finishCreate(page, page && page->init());
}

bool MenuChapterPage::init() {
    if (!MenuPage::init()) return false;
    // Has to be true before the switchNormal call at the end of init, which otherwise returns
    // without starting the page's first mode.
    _page_active = true;
    const engine::Size size = visibleSize();
    const float w = size.width, h = size.height;

    if (MenuCharacterSelecter* selector = MenuCharacterSelecter::getInstance()) selector->rebuildCharacterList();
    if (MenuScene* menu = MenuScene::getInstance()) menu->resetBackCall();

    loadUiAtlas(kAtlas, kAtlasTexture);
    // Comes before the chapter name is made, because that view is built from
    // ChapterSlot::_white_frames.
    ChapterSlot::preloadNumbers();

    _page_top = engine::Sprite::createWithSpriteFrameName("page_chapter_top_back.png");
    if (!_page_top) return false;
    _page_top->setPosition(w / 2.f, h - kTopY);
    addChild(_page_top, 2);

    const char* arrow0 = "page_chapter_btn_switch_0.png";
    const char* arrow1 = "page_chapter_btn_switch_1.png";
    if (ClickButton* back = buttonAt(arrow0, arrow1, arrow0, 75.f, 144.f, _page_top))
        back->setReleasedCallBack([this] { pressTurnBack(); });
    if (ClickButton* next = buttonAt(arrow0, arrow1, arrow0, 565.f, 144.f, _page_top)) {
        next->setScaleX(-1.f);
        next->setReleasedCallBack([this] { pressTurnNext(); });
    }
    // The locked frame is the pressed picture, so the button of the current mode, which stays
    // locked, looks held down.
    _normal_mode_button = buttonAt("page_chapter_btn_normal_0.png", "page_chapter_btn_normal_1.png",
                                   "page_chapter_btn_normal_1.png", 136.f, 58.f, _page_top);
    _elite_mode_button = buttonAt("page_chapter_btn_elite_0.png", "page_chapter_btn_elite_1.png",
                                  "page_chapter_btn_elite_1.png", 504.f, 58.f, _page_top);
    // The mode switches use both buttons without a null test, so the page cannot do without them.
    // A missing arrow is accepted, as dragging turns the pages too.
    if (!_normal_mode_button || !_elite_mode_button) return false;
    _normal_mode_button->setPressedCallBack([this] { switchNormal(); });
    _elite_mode_button->setPressedCallBack([this] { switchElite(); });

    FloatView* name = FloatView::create(ChapterSlot::_white_frames);
    if (!name) return false;
    name->setCharBoard(6.f);
    name->setPosition(320.f, 94.f);
    _page_top->addChild(name);
    // This static pointer names a child of this page, so onExit has to clear it before the child
    // is removed.
    ChapterPageHolder::_chapter_name = name;

    _current_holder = ChapterPageHolder::create(nullptr);
    _previous_holder = ChapterPageHolder::create(nullptr);
    _next_holder = ChapterPageHolder::create(nullptr);
    if (!_current_holder || !_previous_holder || !_next_holder) return false;
    const Vec2 middle(w / 2.f, h - kHolderY);
    _current_holder->setPosition(middle);
    _previous_holder->setPosition(middle + Vec2(-kHolderSpacing, 0.f));
    _next_holder->setPosition(middle + Vec2(kHolderSpacing, 0.f));
    addChild(_current_holder, -1);
    addChild(_previous_holder, -1);
    addChild(_next_holder, -1);

    // A layer of its own lets the attempts panel slide and be thrown away without touching the
    // holders.
    _elite_layer = engine::Node::create();
    if (!_elite_layer) return false;
    addChild(_elite_layer, 0);

    ChapterInfo::getAllId(_chapter_ids);
    // No chapters give a last index of -1. The turns, fills and switches test hasChapters before
    // they use an index.
    _last_index = static_cast<int>(_chapter_ids.size()) - 1;
    _chapter_index = UserInfo::getInstance()->_selected_chapter;
    // With five chapters the last index is 4, so a stored 7 falls back to 0.
    if (_chapter_index < 0 || _chapter_index > _last_index) _chapter_index = 0;
    setNeighbours();
    if (!hasChapters())
        for (ChapterPageHolder* holder : {_current_holder, _previous_holder, _next_holder}) holder->setVisible(false);

    // No holder has been filled up to here. runEliteOut fills all three when this first slide
    // ends, and PageIn fills the middle one for the page's entry.
    switchNormal();
    GuideUI::pushButtonByKey("to_jingying", _elite_mode_button);
    return true;
}

// --- chapters and holders --------------------------------------------------

void MenuChapterPage::setNeighbours() {
    // The chapters form a ring. With a last index of 4, index 0 has neighbours 4 and 1, and index
    // 4 has neighbours 3 and 0; a single chapter is its own neighbour on both sides.
    _previous_index = _chapter_index - 1 < 0 ? _last_index : _chapter_index - 1;
    _next_index = _chapter_index + 1 > _last_index ? 0 : _chapter_index + 1;
}

void MenuChapterPage::fillHolder(ChapterPageHolder* holder, int index, bool current, bool elite) {
    if (!hasChapters()) return;
    const int chapterId = _chapter_ids[static_cast<size_t>(index)];
    if (elite)
        holder->setEliteBox(chapterId, current);
    else
        holder->setChapter(chapterId, current);
    // Numbering runs on through the chapters in steps of nine: index 0 starts at 1, index 1 at 10
    // and index 2 at 19.
    holder->setOriginNumber(9 * index + 1);
}

void MenuChapterPage::refillHolders(bool elite) {
    fillHolder(_previous_holder, _previous_index, false, elite);
    fillHolder(_next_holder, _next_index, false, elite);
    fillHolder(_current_holder, _chapter_index, true, elite);
}

void MenuChapterPage::stopMiddleContent() {
    ChapterPageHolder* middle = _current_holder;
    for (ChapterSlot* slot : middle->_slots) slot->stopAllActions();
    middle->_elite_boxes[0]->stopAllActions();
    middle->stopAllActions();
}

// The slides of a switch end in the same frame as the switch; one that has
// not taken its last step yet would move its node off the place set here.
void MenuChapterPage::putMiddleContentBack() {
    if (!_current_holder) return;
    for (size_t i = 0; i < _current_holder->_slots.size(); ++i) {
        ChapterSlot* slot = _current_holder->_slots[i];
        slot->stopAllActions();
        slot->setPosition(ChapterPageHolder::slotPosition(static_cast<int>(i)));
    }
    for (EliteBox* box : _current_holder->_elite_boxes) {
        box->stopAllActions();
        // Only x is set back, since the switch slides move the boxes sideways and leave y alone.
        box->setPositionX(0.f);
    }
}

// --- page turns ------------------------------------------------------------

void MenuChapterPage::pageNext() {
    // A turn is refused during a mode switch, without chapters, or when the next holder is not
    // playable; the index and the roles then stay as they are.
    if (!_page_active || !hasChapters() || !_next_holder->checkPlayable()) return;
    _chapter_index = _chapter_index + 1 > _last_index ? 0 : _chapter_index + 1;
    setNeighbours();
    ChapterPageHolder* oldPrevious = _previous_holder;
    // With holders A, B, C as previous, current and next, the roles become B, C, A. B and C keep
    // their places on screen, so nothing visible jumps, and only A is moved, to the far side.
    _previous_holder = _current_holder;
    _current_holder = _next_holder;
    _next_holder = oldPrevious;
    // Has to follow the change of roles, because the place is measured from the new middle holder.
    _next_holder->setPosition(_current_holder->getPosition() + Vec2(kHolderSpacing, 0.f));
    refillHolders(ChapterPageHolder::_chapter_selected_difficulty != 0);
    // What is stored is the position in _chapter_ids, not a chapter id; init reads it back the
    // same way and checks its range.
    UserInfo::getInstance()->_selected_chapter = _chapter_index;
}

void MenuChapterPage::pageBack() {
    // The mirror of pageNext, with the previous holder as the one that must be playable: A, B, C
    // become C, A, B, and C is moved to the left end.
    if (!_page_active || !hasChapters() || !_previous_holder->checkPlayable()) return;
    _chapter_index = _chapter_index - 1 < 0 ? _last_index : _chapter_index - 1;
    setNeighbours();
    ChapterPageHolder* oldNext = _next_holder;
    _next_holder = _current_holder;
    _current_holder = _previous_holder;
    _previous_holder = oldNext;
    _previous_holder->setPosition(_current_holder->getPosition() + Vec2(-kHolderSpacing, 0.f));
    refillHolders(ChapterPageHolder::_chapter_selected_difficulty != 0);
    UserInfo::getInstance()->_selected_chapter = _chapter_index;
}

void MenuChapterPage::confirmPage() {
    if (!_current_holder) return;
    const float y = _current_holder->getPositionY();
    const struct {
        ChapterPageHolder* holder;
        float x;
    } settles[] = {{_current_holder, 320.f}, {_previous_holder, -320.f}, {_next_holder, 960.f}};
    for (const auto& s : settles) {
        // Any earlier slide is stopped first, so that two moves do not pull one holder to
        // different places. The middle holder rests at 320 with the others 640 to either side, and
        // all three take the middle one's height.
        s.holder->stopAllActions();
        s.holder->runAction(easedMoveTo(kSettleTime, Vec2(s.x, y)));
    }
}

void MenuChapterPage::pressTurnNext() {
    // A refused turn changes nothing, and confirmPage then only brings the holders back to rest.
    pageNext();
    confirmPage();
}

void MenuChapterPage::pressTurnBack() {
    pageBack();
    confirmPage();
}

// --- modes -----------------------------------------------------------------

void MenuChapterPage::switchNormal() {
    ChapterPageHolder::_chapter_selected_difficulty = 0;
    if (!_page_active || !hasChapters()) return;
    // Stays false until runEliteOut, the callback at the end of the elite layer's slide. Both mode
    // buttons are locked for the same time.
    _page_active = false;
    _normal_mode_button->lockButton();
    _elite_mode_button->lockButton();
    // A drag may have hidden neighbours that were not playable, so all three are shown again.
    for (ChapterPageHolder* holder : {_current_holder, _previous_holder, _next_holder}) holder->setVisible(true);
    ChapterSlot::_lock_color = kNormalLockColour;

    _elite_layer->setPositionX(0.f);
    _elite_layer->stopAllActions();
    _elite_layer->runAction(engine::Sequence::create(easedMoveTo(kSwitchTime, Vec2(kHolderSpacing, 0.f)),
                                                     engine::CallFunc::create([this] { runEliteOut(); })));

    stopMiddleContent();
    ChapterPageHolder* middle = _current_holder;
    for (size_t i = 0; i < middle->_slots.size(); ++i) {
        ChapterSlot* slot = middle->_slots[i];
        const Vec2 grid = ChapterPageHolder::slotPosition(static_cast<int>(i));
        slot->setVisible(true);
        // The slots start one holder spacing to the left and end on their grid places, while the
        // elite boxes leave to the right by the same distance in the same time.
        slot->setPosition(grid + Vec2(-kHolderSpacing, 0.f));
        slot->runAction(easedMoveTo(kSwitchTime, grid));
    }
    for (EliteBox* box : middle->_elite_boxes) {
        box->setVisible(true);
        box->setPositionX(0.f);
        box->runAction(easedMoveBy(kSwitchTime, Vec2(kHolderSpacing, 0.f)));
    }

    if (GuideUI* guide = GuideUI::getInstance()) {
        guide->tryToRunGuideByType(2);
        if (UserInfo::getInstance()->getLevelDataById(1009).unlocked) guide->tryToRunGuideByType(202);
    }
}

// Ends the switch to normal mode. The normal button stays locked, because its mode is now the
// current one, and only the elite button can be pressed. The slots and boxes are put back at their
// places after the refill, and _page_active comes last, so turns open only when the holders are
// complete.
void MenuChapterPage::runEliteOut() {
    _normal_mode_button->lockButton();
    _elite_mode_button->unlockButton();
    for (ChapterPageHolder* holder : {_current_holder, _previous_holder, _next_holder}) holder->lockButton(true);
    _elite_layer->removeAllChildrenWithCleanup(true);
    refillHolders(false);
    putMiddleContentBack();
    _page_active = true;
}

void MenuChapterPage::switchElite() {
    ChapterPageHolder::_chapter_selected_difficulty = 1;
    if (!_page_active || !hasChapters()) return;
    _page_active = false;
    // The attempts panel is made anew on each switch, so an old one has to go first and the count
    // shown is the present one.
    _elite_layer->removeAllChildrenWithCleanup(true);
    _normal_mode_button->lockButton();
    _elite_mode_button->lockButton();

    const engine::Size size = visibleSize();
    if (engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName("elitebox_tzcs_bg.png")) {
        panel->setPosition(size.width / 2.f, size.height - kAttemptsY);
        _elite_layer->addChild(panel);
        const std::string attempts = std::to_string(UserInfo::getInstance()->getEliteNumber()) + "/3";
        if (engine::Label* label = engine::Label::createWithTTF(attempts, "fonts/04B_24__.TTF", 45.f)) {
            label->setColor(kAttemptsColour);
            label->setPosition(230.f, 26.f);
            panel->addChild(label);
        }
    }

    ChapterSlot::_lock_color = kEliteLockColour;
    _elite_layer->setPositionX(kHolderSpacing);
    _elite_layer->stopAllActions();
    _elite_layer->runAction(easedMoveTo(kSwitchTime, Vec2::ZERO));

    stopMiddleContent();
    ChapterPageHolder* middle = _current_holder;
    for (ChapterSlot* slot : middle->_slots) {
        slot->setVisible(true);
        slot->runAction(easedMoveBy(kSwitchTime, Vec2(-kHolderSpacing, 0.f)));
    }
    for (size_t which = 0; which < middle->_elite_boxes.size(); ++which) {
        EliteBox* box = middle->_elite_boxes[which];
        box->setVisible(true);
        box->setPositionX(kHolderSpacing);
        // One box alone carries the callback, so runEliteIn runs once and not once per box.
        // Without a box at index 1 the switch would never end and the page would stay inactive.
        if (which == 1)
            box->runAction(engine::Sequence::create(easedMoveBy(kSwitchTime, Vec2(-kHolderSpacing, 0.f)),
                                                    engine::CallFunc::create([this] { runEliteIn(); })));
        else
            box->runAction(easedMoveBy(kSwitchTime, Vec2(-kHolderSpacing, 0.f)));
    }

    // Elite mode opens at the latest chapter up to this one with a cleared
    // elite level; the stored chapter stays until the next turn.
    while (_chapter_index > 0) {
        // From index 4 with a cleared elite level only at index 2, the loop passes 4 and 3 and
        // stops at 2. With none cleared it ends at 0, which is accepted untested.
        const ChapterInfo row = ChapterInfo::getInfoById(_chapter_ids[static_cast<size_t>(_chapter_index)]);
        if (eliteCleared(row.elite0) || eliteCleared(row.elite1)) break;
        --_chapter_index;
    }
    setNeighbours();

    for (ChapterPageHolder* holder : {_current_holder, _previous_holder, _next_holder}) holder->lockButton(false);
    // Fills the holders while the slide is still running, unlike switchNormal, so the boxes come
    // in with the content of the chapter found above.
    refillHolders(true);
}

// Ends the switch to elite mode, with the button roles of runEliteOut reversed. The holders have
// been filled by now, so only the places are corrected before turns open again.
void MenuChapterPage::runEliteIn() {
    putMiddleContentBack();
    _normal_mode_button->unlockButton();
    _elite_mode_button->lockButton();
    _page_active = true;
}

// --- touches ---------------------------------------------------------------

void MenuChapterPage::setEventListener() {
    // A second call keeps the listener already there, so touches are not handled twice.
    if (_page_listener) return;
    _page_listener = listenTouches(this, false, this);
}

bool MenuChapterPage::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!hasChapters() || !_current_holder) return false;
    // The height is measured from the middle holder, so a touch beyond kTouchBand above or below
    // it is not taken.
    const Vec2 at = _current_holder->convertToNodeSpace(touch->getLocation());
    if (at.y > kTouchBand || at.y < -kTouchBand) return false;
    // The latest touch in the band takes over the drag; moves and ends of any other touch fail the
    // comparison with this pointer and are ignored.
    _drag_touch = touch;
    // Stops a settling slide that would otherwise pull the holders away from under the finger.
    for (ChapterPageHolder* holder : {_current_holder, _previous_holder, _next_holder}) holder->stopAllActions();
    _drag_start_x = _current_holder->getPositionX();
    // A neighbour that cannot be turned to is hidden, so the drag does not show a chapter the
    // player cannot reach.
    _previous_holder->setVisible(_previous_holder->checkPlayable());
    _next_holder->setVisible(_next_holder->checkPlayable());
    return true;
}

void MenuChapterPage::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (touch != _drag_touch || !_current_holder) return;
    const Vec2 at = _current_holder->convertToNodeSpace(touch->getLocation());
    if (at.y > kTouchBand || at.y < -kTouchBand) {
        onTouchEnded(touch, event);  // which lets go of the touch
        return;
    }
    // Only the sideways change since the last event is added; the neighbours are then placed from
    // the middle one, which keeps the spacing exact.
    const Vec2 middle = _current_holder->getPosition() +
                        Vec2(touch->getLocation().x - touch->getPreviousLocation().x, 0.f);
    _current_holder->setPosition(middle);
    _previous_holder->setPosition(middle + Vec2(-kHolderSpacing, 0.f));
    _next_holder->setPosition(middle + Vec2(kHolderSpacing, 0.f));
    // Past kDragStep the movement counts as a drag and the holders' buttons are released. The mark
    // moves along, so the next release needs another full step.
    if (std::fabs(middle.x - _drag_start_x) > kDragStep) {
        for (ChapterPageHolder* holder : {_current_holder, _previous_holder, _next_holder}) holder->releaseButtons();
        _drag_start_x = middle.x;
    }
    // A long drag turns pages without lifting the finger. When the middle holder passes below 0,
    // the new middle one stands one spacing further right, back inside the range, so the drag goes
    // on without a jump.
    if (middle.x > kHolderSpacing)
        pageBack();
    else if (middle.x < 0.f)
        pageNext();
}

void MenuChapterPage::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (touch != _drag_touch || !_current_holder) return;
    // The touch goes with this call, so the page lets go of it.
    _drag_touch = nullptr;
    // A turn needs both the direction of the whole touch, from start to end, and a middle holder
    // beyond the threshold on that side. A short pull, or one brought back past its start, only
    // settles the holders.
    const float d = touch->getLocation().x - touch->getStartLocation().x;
    const float x = _current_holder->getPositionX();
    if (d > 0.f && x > kTurnBackAt)
        pageBack();
    else if (d < 0.f && x < kTurnNextAt)
        pageNext();
    confirmPage();
}

// A cancelled touch has to settle the holders too, or they would stay where the drag left them.
void MenuChapterPage::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

// --- entry and exit --------------------------------------------------------

void MenuChapterPage::PageIn() {
    const engine::Size size = visibleSize();
    const float w = size.width, h = size.height;
    // On a 640 x 1136 screen the top bar comes down from y 1336 to 952, while the middle holder
    // rises from -1706 to 566. The listener is set up when the bar arrives, so no drag can disturb
    // the entry.
    _page_top->setPosition(w / 2.f, h + kTopAway);
    _page_top->runAction(engine::Sequence::create(easedMoveTo(kEntryTime, Vec2(w / 2.f, h - kTopY)),
                                                  engine::CallFunc::create([this] { setEventListener(); })));
    _current_holder->setPosition(w / 2.f, -h - kHolderY);
    _current_holder->runAction(easedMoveTo(kEntryTime, Vec2(w / 2.f, h - kHolderY)));
    fillHolder(_current_holder, _chapter_index, true, false);
}

// Only starts the slides out; the page itself is not removed here. The null tests let a call after
// onExit pass.
void MenuChapterPage::PageOut() {
    if (MenuScene* menu = MenuScene::getInstance()) menu->hidePetter();
    if (_elite_layer) _elite_layer->removeAllChildrenWithCleanup(true);
    const engine::Size size = visibleSize();
    const float w = size.width, h = size.height;
    if (_page_top) _page_top->runAction(easedMoveTo(kSettleTime, Vec2(w / 2.f, h + kTopAway)));
    if (_current_holder) _current_holder->runAction(easedMoveTo(kEntryTime, Vec2(w / 2.f, -h - kHolderY)));
}

// These pointers do not own their nodes, so they are cleared once the children are removed. The
// null tests in confirmPage and the touch handlers rely on it.
void MenuChapterPage::forgetChildren() {
    _drag_touch = nullptr;
    _current_holder = _previous_holder = _next_holder = nullptr;
    _normal_mode_button = _elite_mode_button = nullptr;
    _page_top = nullptr;
    _elite_layer = nullptr;
}

void MenuChapterPage::onExit() {
    // The listener goes first, because its handlers use the holders removed below. The shared name
    // is then cleared only if it hangs on this page's top bar, so a name set by another page is
    // kept.
    if (_page_listener) {
        getEventDispatcher()->removeEventListener(_page_listener.get());
        _page_listener = nullptr;
    }
    // The frame tables and the name point into what goes now.
    if (_page_top && ChapterPageHolder::_chapter_name && ChapterPageHolder::_chapter_name->getParent() == _page_top)
        ChapterPageHolder::_chapter_name = nullptr;
    ChapterSlot::clearFrames();
    removeAllChildrenWithCleanup(true);
    forgetChildren();
    // The atlas is dropped after the frame tables and the children, so that nothing on this page
    // still uses its frames.
    dropUiAtlas(kAtlas, kAtlasTexture);
    MenuPage::onExit();
}
