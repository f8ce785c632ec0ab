/*
 * Shows one sliding panel in three forms: a message with OK, a question with confirm and cancel,
 * and a row of one to three rewards. The static push calls go to the box in _last_crated, which
 * fills in texts, slots and callbacks and then slides in through open. A button press goes through
 * runButtonCallback, which starts hiding the box before it runs the callback. The callbacks are
 * shared by the whole class, each with an owner pointer, so a leaving box clears those it owns and
 * no others. Showing a message or reward overwrites the OK callback, so setOKCall has to follow
 * the push it belongs to.
 */
#include "ui/TheMessageBox.h"

#include <new>

#include "app/SystemTools.h"
#include "data/DataController.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/NumberView.h"
#include "ui/NumberedFrames.h"
#include "ui/UiAtlas.h"
#include "ui/UiPicture.h"
#include "ui/TouchListener.h"

using namespace engine;

namespace {

const char* const kTag = "ui";
const Color3B kRed(255, 0, 0);
const Color3B kGreen(0, 255, 0);
constexpr int kGuideAfterReward = 52;

// Keeps one reference to `frame` in `slot`, dropping the old one.
void holdFrame(SpriteFrame*& slot, SpriteFrame* frame) {
    if (frame == slot) return;
    // The new frame is retained before the old one is released, so the slot never holds a frame
    // without a reference of its own. Passing null just drops the old frame.
    if (frame) frame->retain();
    if (slot) slot->release();
    slot = frame;
}

// A frame for a reward image: the image itself, else the cache's
// placeholder for its name (null only in strict mode).
SpriteFrame* rewardFrame(const std::string& imagePath) { return loadUiPicture(imagePath); }

void askGuideAfterReward() {
    if (GuideUI* guide = GuideUI::getInstance()) guide->tryToRunGuideByType(kGuideAfterReward);
}

}  // namespace

void MessageEmptyCall() {}

// --- MessageItemSlot -----------------------------------------------------------

SpriteFrame* MessageItemSlot::_got_frame = nullptr;
SpriteFrame* MessageItemSlot::_unlock_frame = nullptr;

// The frames are shared by all slots and hold their own references, so they outlast the box that
// set them. A later box replaces them, and setItem leaves the slot's background as it is when one
// is null.
void MessageItemSlot::setSlotFrames(SpriteFrame* got, SpriteFrame* unlock) {
    holdFrame(_got_frame, got);
    holdFrame(_unlock_frame, unlock);
}

MessageItemSlot* MessageItemSlot::create() {
    auto* slot = new (std::nothrow) MessageItemSlot;
    return engine::finishCreate(slot, slot && slot->init());
}

bool MessageItemSlot::init() {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(kSlotFrame);
    if (!frame) {
        logError(kTag, std::string("message box: no slot frame '") + kSlotFrame + "'");
        return false;
    }
    // Not initWithSpriteFrame: it calls init() again.
    if (!Sprite::init()) return false;
    setSpriteFrame(frame);
    if ((_icon = Sprite::create())) {
        _icon->setPosition(65.f, 84.f);
        addChild(_icon);
    }
    if ((_count = NumberView::create(digitFrameNames("messagebox_number_")))) {
        _count->setViewType(1.0f);
        _count->setCharBoard(2.0f);
        _count->setNumber(9999);
        _count->setPosition(24.f, 40.f);
        addChild(_count);
    }
    return true;
}

// A count of 0 stands for an unlock: the number is hidden, the unlock background is used and the
// icon gets a taller area. Both branches set visibility, background and icon position again,
// because the same slot is reused for either kind.
void MessageItemSlot::setItem(SpriteFrame* icon, int count) {
    if (_icon) {
        if (icon) {
            _icon->setSpriteFrame(icon);
            _icon->setVisible(true);
        } else {
            _icon->setTextureRect(Rect::ZERO);
        }
    }
    float boxHeight = 64.f;
    if (count != 0) {
        if (_got_frame) setSpriteFrame(_got_frame);
        if (_count) {
            _count->setVisible(true);
            _count->setNumber(count);
        }
        if (_icon) _icon->setPosition(65.f, 84.f);
    } else {
        if (_count) _count->setVisible(false);
        if (_unlock_frame) setSpriteFrame(_unlock_frame);
        if (_icon) _icon->setPosition(65.f, 79.f);
        boxHeight = 79.f;
    }
    if (!_icon) return;
    const Size& size = _icon->getContentSize();
    // Fits the icon into 106 x boxHeight without ever enlarging it. The width is tried first, then
    // the height on the scaled result: a 212 x 160 icon with a count gets 0.5, its height of 80
    // exceeds 64, so the scale becomes 64 / 160 = 0.4. An icon of size zero keeps scale 1 and
    // causes no division.
    float scale = size.width > 106.f ? 106.f / size.width : 1.f;
    if (size.height * scale > boxHeight) scale = boxHeight / size.height;
    _icon->setScale(scale);
}

// --- TheMessageBox: class-wide -------------------------------------------------

TheMessageBox* TheMessageBox::_last_crated = nullptr;
// Title of the reward form, read again by each box's init; the other forms set their own title.
std::string TheMessageBox::_origin_attention;
TheMessageBox::Callback TheMessageBox::_ok_callback = &MessageEmptyCall;
TheMessageBox::Callback TheMessageBox::_confirm_callback = &MessageEmptyCall;
TheMessageBox::Callback TheMessageBox::_cancle_callback = &MessageEmptyCall;
const TtfConfig TheMessageBox::ttfConfig_t{"fonts/title.ttf", 34.f, 0, false};
const TtfConfig TheMessageBox::ttfConfig_m{"fonts/text.ttf", 25.f, 0, false};
// The box that set each shared callback, compared by address in forgetCallbacks. Null means that
// no box is responsible for it.
const TheMessageBox* TheMessageBox::_ok_owner = nullptr;
const TheMessageBox* TheMessageBox::_confirm_owner = nullptr;
const TheMessageBox* TheMessageBox::_cancle_owner = nullptr;

// Without a box the text still appears as a tip, but the title is dropped and okCallback never
// runs.
void TheMessageBox::pushMessage(const std::string& text, const std::string& title, const Callback& okCallback) {
    if (_last_crated)
        _last_crated->showMessage(text, title, okCallback);
    else
        SystemTools::popTip(text);
}

// Without a box nothing is shown and neither callback runs, so a caller cannot count on getting an
// answer.
void TheMessageBox::pushConfirm(const std::string& text, const Callback& confirmCallback,
                                const Callback& cancelCallback) {
    if (_last_crated) _last_crated->showConfirm(text, confirmCallback, cancelCallback);
}

void TheMessageBox::pushItem(const std::string& imagePath, int count) {
    if (!_last_crated) return;
    _last_crated->showItem(rewardFrame(imagePath), count);
    // Asked after the box has opened, so the guide starts with the reward form's buttons already
    // unlocked.
    askGuideAfterReward();
}

void TheMessageBox::pushItem(SpriteFrame* frame, int count) {
    if (!_last_crated) return;
    _last_crated->showItem(frame, count);
    askGuideAfterReward();
}

void TheMessageBox::pushItem(SpriteFrame* frame1, int count1, SpriteFrame* frame2, int count2) {
    if (!_last_crated) return;
    _last_crated->showItem(frame1, count1, frame2, count2);
    askGuideAfterReward();
}

void TheMessageBox::pushItem(SpriteFrame* frame1, int count1, SpriteFrame* frame2, int count2, SpriteFrame* frame3,
                             int count3) {
    if (!_last_crated) return;
    _last_crated->showItem(frame1, count1, frame2, count2, frame3, count3);
    askGuideAfterReward();
}

void TheMessageBox::pushUnlock(const std::string& imagePath) {
    if (!_last_crated) return;
    _last_crated->showUnlock(rewardFrame(imagePath));
    askGuideAfterReward();
}

// Replaces the callback of the form now showing. Called before a pushItem or pushUnlock it would
// be lost, because showRewards resets the OK callback to the empty one.
void TheMessageBox::setOKCall(const Callback& okCallback) {
    _ok_callback = okCallback;
    _ok_owner = _last_crated;
}

// The frame covers the whole image. The result is null when the image cannot be loaded.
SpriteFrame* TheMessageBox::pathToFrame(const std::string& imagePath) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imagePath);
    if (!texture) {
        logWarning(kTag, "message box: cannot load the image '" + imagePath + "'");
        return nullptr;
    }
    return SpriteFrame::create(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

// --- TheMessageBox: one box --------------------------------------------------------

TheMessageBox* TheMessageBox::create() {
    auto* box = new (std::nothrow) TheMessageBox;
    return engine::finishCreate(box, box && box->init());
}

// Repeats the clean-up of onExit for a box that is destroyed without having been on stage, so no
// static pointer or callback is left behind. A second run changes nothing, because the owners no
// longer match.
TheMessageBox::~TheMessageBox() {
    if (_panel) _panel->stopAllActions();
    forgetCallbacks();
}

Vec2 TheMessageBox::shownPosition() const {
    Size visible = Director::getInstance()->getVisibleSize();
    return Vec2(visible.width / 2.f, visible.height / 2.f);
}

// The panel's centre lies half a visible height below the bottom edge. With a visible height of
// 640 it waits at y = -320 and slides to 320, one full height.
Vec2 TheMessageBox::hiddenPosition() const {
    Size visible = Director::getInstance()->getVisibleSize();
    return Vec2(visible.width / 2.f, -visible.height / 2.f);
}

// The atlas comes first because the panel, slot and button pictures are looked up by frame name. A
// missing panel or button makes init fail; missing labels or slots do not, so later code tests
// those for null.
bool TheMessageBox::init() {
    if (!initWithColor(Color4B(0, 0, 0, 0))) return false;
    loadUiAtlas(kAtlas, kAtlasTexture);
    _origin_attention = DataController::readStrFromId("10000");

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    _panel = Sprite::createWithSpriteFrameName("messagebox_ui_back.png");
    if (!_panel) {
        logError(kTag, "message box: no panel picture; no box");
        return false;
    }
    _panel->setPosition(hiddenPosition());
    addChild(_panel);

    MessageItemSlot::setSlotFrames(frames->getSpriteFrameByName(MessageItemSlot::kSlotFrame),
                                   frames->getSpriteFrameByName(MessageItemSlot::kUnlockFrame));
    const float slotX[3] = {154.f, 364.f, 574.f};
    for (int i = 0; i < 3; ++i) {
        if ((_slots[i] = MessageItemSlot::create())) {
            _slots[i]->setPosition(slotX[i], kSlotY);
            _panel->addChild(_slots[i], 2);
        }
    }

    if ((_title = Label::createWithTTF(DataController::readStrFromId("10003"), ttfConfig_t.fontFilePath,
                                       ttfConfig_t.fontSize))) {
        _title->setAlignment(TextHAlignment::Left);
        _title->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        _panel->addChild(_title);
        _title->setColor(kRed);
        _title->setPosition(259.f, 387.f);
    }
    if ((_message = Label::createWithTTF("", ttfConfig_m.fontFilePath, ttfConfig_m.fontSize))) {
        _message->setAlignment(TextHAlignment::Left);
        // Anchored at its top edge, so a text of several lines grows downwards from y = 324 and
        // keeps its distance from the title.
        _message->setAnchorPoint(Vec2(0.5f, 1.f));
        _message->setMaxLineWidth(400.f);
        _message->setPosition(259.f, 324.f);
        _panel->addChild(_message);
    }

    _ok = ClickButton::create("messagebox_ui_ok_0.png", "messagebox_ui_ok_1.png", "messagebox_ui_ok_0.png");
    _confirm = ClickButton::create("messagebox_ui_confirm_0.png", "messagebox_ui_confirm_1.png",
                                   "messagebox_ui_confirm_0.png");
    _cancel = ClickButton::create("messagebox_ui_cancle_0.png", "messagebox_ui_cancle_1.png",
                                  "messagebox_ui_cancle_0.png");
    // All three are required, since open and hideAll use them without a null test.
    if (!_ok || !_confirm || !_cancel) {
        logError(kTag, "message box: a button picture is missing; no box");
        return false;
    }
    _ok->setPosition(259.f, 76.f);
    _confirm->setPosition(374.f, 76.f);
    _cancel->setPosition(144.f, 76.f);
    for (ClickButton* button : {_ok, _confirm, _cancel}) _panel->addChild(button);
    _ok->setReleasedCallBack([this] { onOk(); });
    _confirm->setReleasedCallBack([this] { onConfirm(); });
    _cancel->setReleasedCallBack([this] { onCancle(); });

    _confirmNormal = frames->getSpriteFrameByName("messagebox_ui_confirm_0.png");
    _confirmPressed = frames->getSpriteFrameByName("messagebox_ui_confirm_1.png");

    _listener = listenTouches(this, true, [this](Touch* t, Event* e) { return onTouchBegan(t, e); });

    // Registered only after the last failure return, so a box that could not be built never
    // receives a push. A newer box takes over from an older one.
    _last_crated = this;

    // Starts in the state hideAll leads to: buttons locked, listener off, box invisible and the
    // panel already below the screen.
    for (ClickButton* button : {_ok, _confirm, _cancel}) button->lockButton();
    setVisible(false);
    _listener->setEnabled(false);

    GuideUI::pushButtonByKey("to_confirm1", _ok);
    GuideUI::pushButtonByKey("to_confirm2", _ok);
    GuideUI::pushButtonByKey("to_confirm3", _ok);
    return true;
}

// Common last step of every form. Callers fill in content and callbacks first, so a button is not
// unlocked while it still has the previous form's callback.
void TheMessageBox::open(Form form) {
    setVisible(true);
    if (_listener) _listener->setEnabled(true);
    auto showButton = [](ClickButton* button, bool shown) {
        if (shown)
            button->unlockButton();
        else
            button->lockButton();
        // A button that is not part of the form is both hidden and locked, so it cannot be pressed
        // unseen.
        button->setVisible(shown);
    };
    showButton(_ok, form != Form::Confirm);
    showButton(_confirm, form == Form::Confirm);
    showButton(_cancel, form == Form::Confirm);
    // Also cancels a hide still under way. Otherwise its last step would make the box invisible
    // after it had been reopened. The new slide starts from wherever the panel is.
    _panel->stopAllActions();
    _panel->runAction(EaseSineOut::create(MoveTo::create(kSlide, shownPosition())));
    stopAllActions();
    runAction(FadeTo::create(kSlide, kBackdropOpacity));
}

void TheMessageBox::showMessage(const std::string& text, const std::string& title, const Callback& okCallback) {
    if (_title) {
        _title->setString(title);
        _title->setColor(kRed);
    }
    if (_message) _message->setString(text);
    // The class-wide callback is replaced even if another box set it, and ownership moves along
    // with it.
    _ok_callback = okCallback;
    _ok_owner = this;
    // The slots may still be showing from an earlier reward form.
    for (MessageItemSlot* slot : _slots)
        if (slot) slot->setVisible(false);
    open(Form::Message);
}

void TheMessageBox::showConfirm(const std::string& text, const Callback& confirmCallback,
                                const Callback& cancelCallback) {
    if (_title) {
        _title->setString(DataController::readStrFromId("10003"));
        _title->setColor(kRed);
    }
    if (_message) _message->setString(text);
    _confirm_callback = confirmCallback;
    _cancle_callback = cancelCallback;
    // Both callbacks are claimed together, so they are cleared together when this box leaves. The
    // OK callback is not touched.
    _confirm_owner = _cancle_owner = this;
    for (MessageItemSlot* slot : _slots)
        if (slot) slot->setVisible(false);
    open(Form::Confirm);
    if (_confirmNormal) _confirm->setFrameNormal(_confirmNormal.get());
    if (_confirmPressed) _confirm->setFramePressed(_confirmPressed.get());
}

// The count must be 1 to 3, as it picks the row of kSlotXs. For 2 the second row puts the slots at
// x = 164 and 354, and the third slot is hidden before its 0 is read.
void TheMessageBox::showRewards(const Reward* rewards, int count) {
    static const float kSlotXs[3][3] = {{259.f, 0.f, 0.f}, {164.f, 354.f, 0.f}, {115.f, 259.f, 403.f}};
    if (_title) {
        _title->setString(_origin_attention);
        _title->setColor(kGreen);
    }
    if (_message) _message->setString("");
    for (int i = 0; i < 3; ++i) {
        MessageItemSlot* slot = _slots[i];
        if (!slot) continue;
        slot->setVisible(i < count);
        if (i >= count) continue;
        slot->setPosition(kSlotXs[count - 1][i], kSlotY);
        slot->setItem(rewards[i].frame, rewards[i].count);
    }
    // OK merely closes a reward unless setOKCall is called afterwards. Without this reset the
    // callback of an earlier message would run.
    _ok_callback = &MessageEmptyCall;
    _ok_owner = this;
    open(Form::Reward);
}

void TheMessageBox::showItem(SpriteFrame* frame, int count) {
    const Reward rewards[] = {{frame, count}};
    showRewards(rewards, 1);
}

void TheMessageBox::showItem(SpriteFrame* frame1, int count1, SpriteFrame* frame2, int count2) {
    const Reward rewards[] = {{frame1, count1}, {frame2, count2}};
    showRewards(rewards, 2);
}

void TheMessageBox::showItem(SpriteFrame* frame1, int count1, SpriteFrame* frame2, int count2, SpriteFrame* frame3,
                             int count3) {
    const Reward rewards[] = {{frame1, count1}, {frame2, count2}, {frame3, count3}};
    showRewards(rewards, 3);
}

void TheMessageBox::showUnlock(SpriteFrame* frame) {
    // The count of 0 is what makes setItem choose the unlock look.
    const Reward rewards[] = {{frame, 0}};
    showRewards(rewards, 1);
}

// Input stops at once, while the box stays visible until the panel has slid out. Locking the
// buttons first keeps a second tap from running a callback again during the slide.
void TheMessageBox::hideAll() {
    if (_listener) _listener->setEnabled(false);
    for (ClickButton* button : {_ok, _confirm, _cancel}) button->lockButton();
    _panel->stopAllActions();
    // The hiding step names the box through the panel, so it holds no
    // pointer of its own to the box.
    _panel->runAction(Sequence::create(EaseSineIn::create(MoveTo::create(kSlide, hiddenPosition())),
                                       CallFuncN::create([](Node* panel) {
                                           // Runs as the last step of the slide. Hiding the box
                                           // any earlier would cut the animation off.
                                           if (Node* box = panel->getParent()) box->setVisible(false);
                                       }),
                                       nullptr));
    // Ends a fade-in that may still be running, so the two fades do not work against each other on
    // the backdrop.
    stopAllActions();
    runAction(FadeTo::create(kSlide, 0));
}

// The reference keeps the box alive if the callback removes it. The copy is needed because the
// argument refers to a static member, which the callback may overwrite by pushing another message.
void TheMessageBox::runButtonCallback(const Callback& callback) {
    RefPtr<TheMessageBox> keep(this);
    Callback copy = callback;
    // Hiding comes before the callback so that a form pushed from inside it stays open: its open
    // call cancels this hide. In the reverse order the new form would be hidden straight away.
    hideAll();
    if (copy) copy();
}

void TheMessageBox::onOk() { runButtonCallback(_ok_callback); }
void TheMessageBox::onConfirm() { runButtonCallback(_confirm_callback); }
void TheMessageBox::onCancle() { runButtonCallback(_cancle_callback); }

// Claims every touch the listener gets while the box is open. A tap beside the buttons does
// nothing, so the box closes only through a button.
bool TheMessageBox::onTouchBegan(Touch*, Event*) { return true; }

// Clears only what belongs to this box. If box A showed a message and box B then showed another, B
// owns the OK callback and A's departure leaves it alone. When the leaving box is the current one,
// _last_crated becomes null and does not return to an older box.
void TheMessageBox::forgetCallbacks() {
    if (_last_crated == this) _last_crated = nullptr;
    if (_ok_owner == this) {
        _ok_callback = &MessageEmptyCall;
        _ok_owner = nullptr;
    }
    if (_confirm_owner == this) {
        _confirm_callback = &MessageEmptyCall;
        _confirm_owner = nullptr;
    }
    if (_cancle_owner == this) {
        _cancle_callback = &MessageEmptyCall;
        _cancle_owner = nullptr;
    }
}

void TheMessageBox::onExit() {
    // Once off the stage the box is no longer a push target, and what its callbacks captured is
    // released.
    forgetCallbacks();
    if (_listener) {
        getEventDispatcher()->removeEventListener(_listener.get());
        // Dropping the reference also prevents a second removal; open and hideAll test for a null
        // listener because of this.
        _listener.reset();
    }
    LayerColor::onExit();
}
