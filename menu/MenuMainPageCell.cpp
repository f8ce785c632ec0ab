/*
 * Builds one mode cell of the home page and runs its status line, its expansion and its shine.
 * createPage makes the parts that every kind shares and stores the thresholds; setData then takes
 * a snapshot of the star total and either locks the cell or opens it and, for a logged-in player,
 * starts a per-frame status timer. onButtonClik gates the difficulty buttons by stars and slides
 * them in, ButtonOut slides them out, and InitializationState puts the collapsed look back. A
 * difficulty press stores its number before it calls _on_difficulty, so the receiver can read the
 * choice. The methods share plain child pointers, which onExit nulls as it removes the children.
 */
#include "menu/MenuMainPageCell.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <new>

#include "data/DataController.h"
#include "data/FarmInfo.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/FloatView.h"
#include "ui/ScrollHolder.h"

using engine::Vec2;

namespace {

// The status line takes its recovery time and cap from this one row, not from a row per
// difficulty.
constexpr int kFarmEasyType = 2;
// Centres a view on its position, so a number that gains a digit grows evenly to both sides.
constexpr float kStatusAlignment = 0.5f;
// The shine line travels between these two heights, measured in the cell's own coordinates.
constexpr float kShineLow = 24.f;
constexpr float kShineHigh = 214.f;
const engine::Color3B kWhite(255, 255, 255);

const char* const kLockedDifficulty = "Main_Page_bt_locked.png";
const char* const kOverCaption = "Main_Page_list_txt_over.png";
const char* const kCooldownCaption = "Main_Page_list_txt_cd.png";
const char* const kEndlessCaption = "Main_Page_list_txt_ljtz_end.png";
const char* const kFarmCaption = "Main_Page_list_txt_ljtz_farm.png";

// r x 0.1 s with r drawn from [low, high].
float tenths(int low, int high) { return static_cast<float>(engine::Random::randomInt(low, high)) * 0.1f; }

// "owned/needed", "owned/?" for a threshold that cannot be reached.
std::string starsOver(int owned, int needed) {
    // Two ints take at most 11 characters each with a sign, so with the slash and the terminator
    // 24 of the 32 bytes are used.
    char text[32];
    // The missing-row threshold is the largest int; printed as a number it would read 2147483647.
    if (needed == MenuMainPageCell::kOutOfReach)
        std::snprintf(text, sizeof text, "%d/?", owned);
    else
        std::snprintf(text, sizeof text, "%d/%d", owned, needed);
    return text;
}

// Pads to two digits but never cuts: 5 gives "05", 61 gives "61" and 125 gives "125".
std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// The position is the left edge of the text at half its height, so longer counts grow to the
// right. Null when the label cannot be made, which both callers test.
engine::Label* starLabel(int owned, int needed, float fontSize, const Vec2& at) {
    engine::Label* label = engine::Label::createWithTTF(starsOver(owned, needed), "fonts/text.ttf", fontSize);
    if (!label) return nullptr;
    label->setColor(kWhite);
    label->setAnchorPoint(Vec2(0.f, 0.5f));
    label->setPosition(at);
    return label;
}

// Looks up one picture per digit by name. A digit without a picture is left out of the map instead
// of being stored as null, and the atlas has to be loaded before the call.
std::map<char, engine::SpriteFrame*> digitFrames(const std::string& stem) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::map<char, engine::SpriteFrame*> frames;
    for (char c = '0'; c <= '9'; ++c) {
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(stem + c + ".png");
        if (frame) frames[c] = frame;
    }
    return frames;
}

// The views are rebuilt glyph by glyph on every text change; the status
// runs every frame, so it only writes what changed.
void show(FloatView* view, const std::string& text) {
    if (view && view->getString() != text) view->setString(text);
}

// A status view may be null when its creation failed, so the test sits here and not at every call.
void place(engine::Node* node, float x, float y) {
    if (node) node->setPosition(x, y);
}

void setCaption(engine::Sprite* caption, const char* frame, float x, float y) {
    if (!caption) return;
    // Called every frame by the status lines: re-set the frame only when it changes.
    engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    // When the frame is not in the cache the caption keeps its old picture, but it still moves to
    // the new position.
    if (f && caption->getSpriteFrame() != f) caption->setSpriteFrame(f);
    caption->setPosition(x, y);
}

}  // namespace

// --- making ------------------------------------------------------------------

MenuMainPageCell* MenuMainPageCell::createPage(int /*kind*/, int easyStars, int normalStars, int hardStars) {
    auto* cell = new (std::nothrow) MenuMainPageCell;
    cell = engine::finishCreate(cell, cell && cell->init());
    // The thresholds arrive after init, so init cannot use them; setData judges the easy one and
    // therefore has to come later.
    if (cell) cell->setStarNumber(easyStars, normalStars, hardStars);
    return cell;
}

// Starts out with the campaign pictures, which setData swaps for the other kinds. Only a missing
// background makes it fail; a missing button or sprite just leaves a null pointer, which is why
// later methods test theirs.
bool MenuMainPageCell::init() {
    engine::SpriteFrame* picture = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Main_Page_bg.png");
    if (!picture || !initWithSpriteFrame(picture)) return false;
    // Has to be set before the difficulty buttons are made, since addDifficultyButton takes their
    // height from it.
    _cell_size = getContentSize();
    const float cw = _cell_size.width, ch = _cell_size.height;

    // The frame lies at 5, the shine line at 3 and the buttons at 0, so the shine passes over the
    // picture and under the frame.
    _frame_sprite = engine::Sprite::createWithSpriteFrameName("Main_Page_wg.png");
    if (_frame_sprite) {
        _frame_sprite->setPosition(cw / 2.f, ch / 2.f);
        addChild(_frame_sprite, 5);
    }
    _mode_button = ClickButton::create("Main_Page_campaign.png", "Main_Page_campaignlock.png",
                                       "Main_Page_campaignlock.png");
    if (_mode_button) {
        _mode_button->setPosition(cw / 2.f, ch / 2.f);
        addChild(_mode_button, 0);
    }
    // These three x positions must agree with homeOf, where the slides end. In a cell 640 wide
    // they are 128, 320 and 512.
    _easy_button = addDifficultyButton("Main_Page_bt_easy_0.png", "Main_Page_bt_easy_1.png", cw / 5.f);
    _normal_button = addDifficultyButton("Main_Page_bt_normal_0.png", "Main_Page_bt_normal_1.png", cw / 2.f);
    _hard_button = addDifficultyButton("Main_Page_bt_hard_0.png", "Main_Page_bt_hard_1.png", cw * 4.f / 5.f);
    for (ClickButton* button : {_easy_button, _normal_button, _hard_button}) {
        if (!button) continue;
        button->lockButton();
        button->setVisible(false);
    }

    // Fully transparent until the first flashOnce places it and fades it in.
    _shine_line = engine::Sprite::createWithSpriteFrameName("Main_Page_list_line.png");
    if (_shine_line) {
        addChild(_shine_line, 3);
        _shine_line->setOpacity(0);
    }
    // Each cell draws its own first delay, so the three do not shine in step.
    schedule([this](float dt) { flashOnce(dt); }, tenths(10, 200), kShineKey);
    return true;
}

// Makes one difficulty button at its resting place. The callback keeps plain pointers to the cell
// and the button, which hold as long as the button is the cell's child. All three report to
// setDifficultyButtonClik, which tells them apart by pointer.
ClickButton* MenuMainPageCell::addDifficultyButton(const char* normal, const char* pressed, float homeX) {
    ClickButton* button = ClickButton::create(normal, pressed, kLockedDifficulty);
    if (!button) return nullptr;
    button->setPosition(homeX, _cell_size.height / 2.f);
    button->setReleasedCallBack([this, button] { setDifficultyButtonClik(button); });
    addChild(button, 0);
    return button;
}

// The resting place that both slides are measured from. Anything that is neither the easy nor the
// hard button gets the middle, the place of the normal one.
Vec2 MenuMainPageCell::homeOf(const ClickButton* button) const {
    const float cw = _cell_size.width, ch = _cell_size.height;
    if (button == _easy_button) return Vec2(cw / 5.f, ch / 2.f);
    if (button == _hard_button) return Vec2(cw * 4.f / 5.f, ch / 2.f);
    return Vec2(cw / 2.f, ch / 2.f);
}

// Only stores the values. The easy threshold takes effect when setData fills the cell, the other
// two each time it expands.
void MenuMainPageCell::setStarNumber(int easyStars, int normalStars, int hardStars) {
    _easy_stars = easyStars;
    _normal_stars = normalStars;
    _hard_stars = hardStars;
}

// Removing the children may destroy them, so every pointer to them is nulled in the same step and
// the null tests elsewhere turn later calls into no-ops. Nothing here builds them again: a cell
// that left the stage stays empty.
void MenuMainPageCell::onExit() {
    unschedule(kShineKey);
    removeAllChildrenWithCleanup(true);
    _frame_sprite = _lock_sprite = _shine_line = _endless_caption = _farm_caption = nullptr;
    _mode_button = _easy_button = _normal_button = _hard_button = nullptr;
    _hours_view = _minutes_view = _seconds_view = _attempts_view = _farm_count_view = nullptr;
    engine::Sprite::onExit();
}

// --- filling -------------------------------------------------------------------

void MenuMainPageCell::setData(int kind) {
    _kind = kind;
    // A snapshot: the locks, gates and labels all use this value, so stars gained later count only
    // after setData runs again.
    _star_total = UserInfo::getInstance()->_total_stars;
    // The fill methods and addStatusView use the picture button without a test and rely on this
    // one.
    if (!_mode_button) return;
    switch (kind) {
        case kCampaign: {
            _mode_button->unlockButton();
            if (engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("Main_Page_list_pic_star.png")) {
                star->setPosition(490.f, 60.f);
                _mode_button->addChild(star);
            }
            // No pointer is kept, because the campaign total is written once and has no timer to
            // refresh it.
            if (FloatView* total = FloatView::create(digitFrames("Main_Page_combo_"))) {
                total->setViewType(kStatusAlignment);
                total->setPosition(565.f, 55.f);
                total->setString(std::to_string(_star_total));
                _mode_button->addChild(total);
            }
            break;
        }
        case kEndless:
            fillEndless();
            break;
        case kFarm:
            fillFarm();
            break;
        default:
            break;
    }
}

// Judges the lock first, then the login, then builds the status line. A locked or offline cell
// returns before the caption exists, and addEndless and removeEndless take a missing caption as
// their sign to do nothing.
void MenuMainPageCell::fillEndless() {
    _mode_button->setFrameNormal("Main_Page_endless.png");
    _mode_button->setFramePressed("Main_Page_endless_2.png");
    _mode_button->setFrameLocked("Main_Page_endlesslock.png");
    UserInfo* profile = UserInfo::getInstance();
    // Both conditions must hold: 40 stars against a threshold of 30 still leave the cell locked
    // while the campaign level is locked.
    const bool playable = _star_total >= _easy_stars && profile->getLevelDataById(kEndlessLevel).unlocked;
    if (!playable) {
        lockCell("Main_Page_locked_level.png");
        return;
    }
    _mode_button->unlockButton();
    if (profile->_login_type == -1) return;
    _endless_caption = engine::Sprite::createWithSpriteFrameName(kEndlessCaption);
    if (_endless_caption) {
        _endless_caption->setPosition(520.f, 60.f);
        _mode_button->addChild(_endless_caption);
    }
    // These texts are placeholders; the first run of the status timer replaces or clears all four.
    _attempts_view = addStatusView("5", 567.f, 37.f);
    _hours_view = addStatusView("99", 519.f, 62.f);
    _minutes_view = addStatusView("99", 560.f, 62.f);
    _seconds_view = addStatusView("99", 601.f, 62.f);
    addEndless();
}

// Same order as fillEndless, but only the stars decide whether the farm is open. Its label hangs
// on the lock picture, so without that picture no count is shown.
void MenuMainPageCell::fillFarm() {
    _mode_button->setFrameNormal("Main_Page_farm.png");
    _mode_button->setFramePressed("Main_Page_farm_2.png");
    _mode_button->setFrameLocked("Main_Page_farmlock.png");
    if (_star_total < _easy_stars) {
        lockCell("Main_Page_locked.png");
        if (_lock_sprite)
            if (engine::Label* label = starLabel(_star_total, _easy_stars, 40.f, Vec2(75.f, 10.f)))
                _lock_sprite->addChild(label);
        return;
    }
    _mode_button->unlockButton();
    if (UserInfo::getInstance()->_login_type == -1) return;
    _farm_caption = engine::Sprite::createWithSpriteFrameName(kFarmCaption);
    if (_farm_caption) {
        _farm_caption->setPosition(520.f, 60.f);
        _mode_button->addChild(_farm_caption);
    }
    _farm_count_view = addStatusView("5", 587.f, 37.f);
    addFarm();
}

void MenuMainPageCell::lockCell(const char* overlay) {
    setButtonVisible(false);
    _lock_sprite = engine::Sprite::createWithSpriteFrameName(overlay);
    if (_lock_sprite) {
        // Hung by its top right corner, so overlays of different sizes share the same corner
        // point.
        _lock_sprite->setAnchorPoint(Vec2(1.f, 1.f));
        _lock_sprite->setPosition(605.f, 210.f);
        addChild(_lock_sprite);
    }
    // Outside the picture test, so the button is locked even when the overlay could not be made.
    _mode_button->lockButton();
}

// The view is a child of the picture button, so x and y count from the button's corner and not
// from the cell's.
FloatView* MenuMainPageCell::addStatusView(const std::string& text, float x, float y) {
    FloatView* view = FloatView::create(digitFrames("mian_common_ui_number_"));
    if (!view) return nullptr;
    view->setViewType(kStatusAlignment);
    view->setPosition(x, y);
    view->setString(text);
    _mode_button->addChild(view);
    return view;
}

// The hidden difficulty buttons are registered too, so expanding needs no further step with the
// list.
void MenuMainPageCell::setScroll(ScrollHolder* list) {
    if (!list) return;
    for (ClickButton* button : {_mode_button, _easy_button, _normal_button, _hard_button})
        if (button) list->manageButton(button);
}

// --- expanding and collapsing ---------------------------------------------------

void MenuMainPageCell::setButtonVisible(bool visible) {
    // Visibility and lock change together: a button that cannot be seen is also locked.
    for (ClickButton* button : {_easy_button, _normal_button, _hard_button}) {
        if (!button) continue;
        button->setVisible(visible);
        if (visible)
            button->unlockButton();
        else
            button->lockButton();
    }
}

void MenuMainPageCell::onButtonClik() {
    if (_kind != kEndless && _kind != kFarm) return;
    // Unlocks all three buttons, so it has to run before the gates; the other way round it would
    // undo their locks. With 50 stars and thresholds of 40 and 90, normal ends up open and hard
    // ends up locked under "50/90".
    setButtonVisible(true);
    if (_mode_button) _mode_button->lockButton();
    if (_easy_button) _easy_button->unlockButton();
    gateByStars(_normal_button, _normal_stars);
    gateByStars(_hard_button, _hard_stars);
    ButtonIn();
}

// Reaching the threshold exactly opens the button. Every expansion below it adds a new label,
// which InitializationState removes after the collapse; otherwise the labels would pile up.
void MenuMainPageCell::gateByStars(ClickButton* button, int threshold) {
    if (!button) return;
    if (_star_total >= threshold) {
        button->unlockButton();
        return;
    }
    if (engine::Label* label = starLabel(_star_total, threshold, 24.f, Vec2(60.f, 28.f))) button->addChild(label);
    button->lockButton();
}

void MenuMainPageCell::ButtonIn() {
    _expanded = true;
    for (ClickButton* button : {_easy_button, _normal_button, _hard_button}) {
        if (!button) continue;
        const Vec2 home = homeOf(button);
        // The slide starts 100 to the right and transparent: in a cell 640 wide the normal button
        // moves from 420 to 320.
        button->setPosition(home.x + kSlideOffset, home.y);
        button->setOpacity(0);
        // An earlier slide still running would go on moving and fading the button against the new
        // one.
        button->stopAllActions();
        button->runAction(engine::Spawn::create(engine::EaseSineIn::create(engine::FadeTo::create(kSlideTime, 255)),
                                                engine::MoveTo::create(kSlideTime, home)));
    }
}

void MenuMainPageCell::ButtonOut() {
    // A cell that was never expanded has nothing to slide out.
    if (!_expanded) return;
    for (ClickButton* button : {_easy_button, _normal_button, _hard_button}) {
        if (!button) continue;
        button->stopAllActions();
        button->setVisible(true);
        // The buttons leave to the left, carrying on the direction they came in; from 320 the
        // normal button goes to 220. ButtonIn sets them to the right again.
        const Vec2 home = homeOf(button);
        button->runAction(engine::Spawn::create(engine::EaseSineIn::create(engine::FadeTo::create(kSlideTime, 0)),
                                                engine::MoveTo::create(kSlideTime, Vec2(home.x - kSlideOffset, home.y))));
    }
    // The idle sway ends here for good.
    stopAllActions();
    // Waits exactly as long as the slide; resetting sooner would hide the buttons halfway.
    runAction(engine::Sequence::create(engine::DelayTime::create(kSlideTime),
                                       engine::CallFunc::create([this] { InitializationState(); })));
}

// Clears the children of the difficulty buttons, which is where gateByStars hangs its labels, then
// swaps the locks back: picture button open, difficulty buttons hidden.
void MenuMainPageCell::InitializationState() {
    for (ClickButton* button : {_easy_button, _normal_button, _hard_button})
        if (button) button->removeAllChildrenWithCleanup(true);
    if (_kind == kEndless || (_kind == kFarm && _star_total >= _easy_stars)) {
        if (_mode_button) _mode_button->unlockButton();
        setButtonVisible(false);
    }
}

// Stores 1, 2 or 3 for easy, normal or hard; a node that is none of the three leaves the last
// choice as it was.
void MenuMainPageCell::setDifficultyButtonClik(engine::Node* button) {
    if (button == _easy_button)
        _chosen_difficulty = 1;
    else if (button == _normal_button)
        _chosen_difficulty = 2;
    else if (button == _hard_button)
        _chosen_difficulty = 3;
    // A copy: the callable may replace the page, and with it this cell.
    std::function<void()> run = _on_difficulty;
    // Has to stay the last statement, since the cell may be gone when the call returns.
    if (run) run();
}

// --- status lines ----------------------------------------------------------------

void MenuMainPageCell::addEndless() {
    if (!_endless_caption) return;
    _endless_caption->setVisible(true);
    // An interval of 0 runs the update every frame, which keeps the countdown current.
    schedule([this](float dt) { updadaEndless(dt); }, 0.f, kEndlessKey);
}

void MenuMainPageCell::removeEndless() {
    if (!_endless_caption) return;
    for (FloatView* view : {_hours_view, _minutes_view, _seconds_view, _attempts_view}) show(view, "");
    _endless_caption->setVisible(false);
    // Left running, the timer would write the views again on the next frame.
    unschedule(kEndlessKey);
}

void MenuMainPageCell::addFarm() {
    if (!_farm_caption) return;
    _farm_caption->setVisible(true);
    schedule([this](float dt) { updadaFarm(dt); }, 0.f, kFarmKey);
}

void MenuMainPageCell::removeFarm() {
    if (!_farm_caption) return;
    _farm_caption->setVisible(false);
    show(_farm_count_view, "");
    unschedule(kFarmKey);
}

void MenuMainPageCell::updadaEndless(float) {
    UserInfo* profile = UserInfo::getInstance();
    const int attempts = profile->_endless_time;
    // No attempts left wins over a running cooldown.
    if (attempts <= 0) {
        setCaption(_endless_caption, kOverCaption, 525.f, 45.f);
        for (FloatView* view : {_hours_view, _minutes_view, _seconds_view, _attempts_view}) show(view, "");
        return;
    }
    // Used as seconds left: 125 shows as "02" and "05", and 0 or less means that no cooldown runs.
    const int left = profile->upDateEndlessTime(0);
    if (left >= 1) {
        // Minutes are not carried into hours: an hour-long cooldown reads 61.
        show(_hours_view, "00");
        show(_minutes_view, twoDigits(left / 60));
        show(_seconds_view, twoDigits(left % 60));
        setCaption(_endless_caption, kCooldownCaption, 520.f, 52.f);
        show(_attempts_view, std::to_string(attempts));
        place(_attempts_view, 567.f, 37.f);
        place(_hours_view, 519.f, 62.f);
        place(_minutes_view, 560.f, 62.f);
        place(_seconds_view, 601.f, 62.f);
        return;
    }
    setCaption(_endless_caption, kEndlessCaption, 530.f, 60.f);
    show(_attempts_view, std::to_string(attempts));
    place(_attempts_view, 577.f, 37.f);
    // The countdown may have ended just now, so its last digits have to be cleared here.
    for (FloatView* view : {_hours_view, _minutes_view, _seconds_view}) show(view, "");
}

void MenuMainPageCell::updadaFarm(float) {
    UserInfo* profile = UserInfo::getInstance();
    if (profile->_farm_time <= 0) {
        setCaption(_farm_caption, kOverCaption, 525.f, 45.f);
        show(_farm_count_view, "");
        return;
    }
    setCaption(_farm_caption, kFarmCaption, 530.f, 60.f);
    place(_farm_count_view, 582.f, 37.f);
    // Read anew each time: a table update may change the row.
    const FarmInfo row = FarmInfo::getInfoByType(kFarmEasyType);
    // Counted from the clock on each run, so the stock on show grows while the page stays open.
    const int stock = farmStock(profile->_farm_data_time, DataController::GetCurrentS(), profile->_farm_last_time,
                                row.recoverTime, row.maxMonster);
    show(_farm_count_view, std::to_string(stock));
}

// With stock time 300, now 1000, last result 700 and a period of 60, the sum 600 gives 10, which a
// cap of 8 cuts to 8. With last result 950 the sum is 350 and gives 5, the rest being dropped.
int MenuMainPageCell::farmStock(int64_t stockTime, int64_t now, int64_t lastResult, int recoverTime,
                                int maxMonster) {
    // No regrowth without a positive period (a missing row reads 0).
    if (recoverTime <= 0) return 0;
    // The saved times come from files and server replies: summed wider, so
    // no value of theirs can overflow.
    const __int128 count = (static_cast<__int128>(stockTime) + now - lastResult) / recoverTime;
    // A stock is never negative (the clock behind the last result), and the
    // digits have no '-'.
    if (count <= 0) return 0;
    // A negative cap counts as 0, and after the minimum the value fits an int, so the cast loses
    // nothing.
    return static_cast<int>(std::min<__int128>(count, std::max(maxMonster, 0)));
}

// --- shine -------------------------------------------------------------------

void MenuMainPageCell::flashOnce(float) {
    // Between 4.0 and 5.0 s. The fade-in takes the first quarter of the climb, and the fade-out
    // adds another quarter after it.
    const float sweep = tenths(40, 50);
    if (_shine_line) {
        _shine_line->setPosition(_cell_size.width / 2.f, kShineLow);
        _shine_line->runAction(engine::FadeTo::create(sweep / 4.f, 255));
        _shine_line->runAction(
            engine::Sequence::create(engine::MoveTo::create(sweep, Vec2(_cell_size.width / 2.f, kShineHigh)),
                                     engine::FadeTo::create(sweep / 4.f, 0)));
    }
    // Set anew under the same key, so each gap gets its own random length. A sweep of 5.0 s has
    // faded out after 6.25 s and the next starts after 9.0 s at the earliest, so two sweeps never
    // overlap.
    schedule([this](float dt) { flashOnce(dt); }, tenths(40, 160) + sweep, kShineKey);
}
