/*
 * One box serves two exchanges, diamonds for gold and diamonds for action, with the differences
 * kept in a View table. The box is built once, hidden, and show() fills it for a view and slides
 * it up from below. The price and amount labels carry state as well as text: exchange() reads the
 * price back from its label, and exchanged() reads the amount the same way after payment. A paid
 * exchange leaves the box open; cancelling or a refused payment goes through close().
 */
#include "menu/BuyMoneyBox.h"

#include <algorithm>
#include <new>
#include <string>

#include "app/SoundFunctions.h"
#include "data/DataController.h"
#include "data/UserInitializationInfo.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/NodeHandle.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/TheMessageBox.h"
#include "ui/TouchListener.h"

using engine::Vec2;

namespace {

// Stands in both labels until show() has a price row to read.
constexpr const char* kUnknown = "???";
constexpr const char* kFont = "fonts/title.ttf";
constexpr float kFontSize = 34.f;
constexpr double kBonusFactor = 0.7;

// The label starts with the placeholder text. A null return is kept in the member, and the users
// of that member test for it.
engine::Label* addLabel(engine::Node* parent, float x, float y) {
    engine::Label* label = engine::Label::createWithTTF(kUnknown, kFont, kFontSize);
    if (!label) return nullptr;
    label->setPosition(x, y);
    parent->addChild(label);
    return label;
}

// A locked button at the panel's foot; its locked look is its normal one.
ClickButton* addButton(engine::Node* panel, const char* normal, const char* pressed, float x,
                       const ClickButton::Callback& released) {
    ClickButton* button = ClickButton::create(normal, pressed, normal);
    if (!button) return nullptr;
    button->setPosition(x, 80.f);
    button->setReleasedCallBack(released);
    panel->addChild(button);
    // Nothing can be pressed while the box is hidden; show() unlocks the buttons and close() locks
    // them again.
    button->lockButton();
    return button;
}

}  // namespace

// What tells the two views apart.
struct BuyMoneyBox::View {
    const char* icon;
    // A text id for DataController, not the text itself.
    const char* title;
    // Picks the price field to read from the row, so show() needs no branch for gold or action.
    DiamondPrice UserInitializationInfo::*cell;
    int kind;
    int task;
    // The profile method that books the amount. It is a spending method, so a gain is passed as a
    // negative number.
    bool (UserInfo::*grant)(int);
    // Bound to the confirm button each time the view is shown.
    void (BuyMoneyBox::*buy)();
    // Run by the payment's completion callback.
    void (BuyMoneyBox::*end)();
};

const BuyMoneyBox::View BuyMoneyBox::kGold{
    "add_ui_icon_gold.png", "10001", &UserInitializationInfo::goldPrice, kGoldKind, kGoldTask,
    &UserInfo::useGold, &BuyMoneyBox::buyGold, &BuyMoneyBox::buyGoldEnd};
const BuyMoneyBox::View BuyMoneyBox::kAction{
    "add_ui_icon_action.png", "10002", &UserInitializationInfo::actionPrice, kActionKind, kActionTask,
    &UserInfo::useAction, &BuyMoneyBox::buyPower, &BuyMoneyBox::buyPowerEnd};

BuyMoneyBox* BuyMoneyBox::create() {
    auto* box = new (std::nothrow) BuyMoneyBox;
    return engine::finishCreate(box, box && box->init());
}

// The cast cuts off the fraction, so the reduced price rounds down: 25 becomes 17.5 and is shown
// as 17. Since exchange() reads the label, 17 is also what is charged.
int BuyMoneyBox::shownPrice(int price, bool bonus) {
    return bonus ? static_cast<int>(static_cast<double>(price) * kBonusFactor) : price;
}

Vec2 BuyMoneyBox::shownPosition() const {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    return Vec2(size.width / 2.f, size.height / 2.f);
}

// At a height of 960 this is y -480, which puts the centre of the panel half a screen below the
// bottom edge.
Vec2 BuyMoneyBox::hiddenPosition() const {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    return Vec2(size.width / 2.f, -size.height / 2.f);
}

// --- building ------------------------------------------------------------------

bool BuyMoneyBox::init() {
    if (!initWithColor(engine::Color4B(0, 0, 0, kShownOpacity))) return false;
    _touch_listener =
        listenTouches(this, true, [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); });

    // A box whose panel cannot be made stays hidden and empty: the menu
    // runs without its exchange.
    _panel = engine::Sprite::createWithSpriteFrameName("add_ui_box.png");
    if (_panel) {
        _panel->setPosition(hiddenPosition());
        addChild(_panel);
        _title_label = addLabel(_panel, 259.f, 387.f);
        if (_title_label) _title_label->setColor(engine::Color3B(255, 178, 56));
        _price_label = addLabel(_panel, 118.f, 233.f);
        _amount_label = addLabel(_panel, 400.f, 233.f);
        _icon = engine::Sprite::createWithSpriteFrameName(kGold.icon);
        if (_icon) {
            _icon->setPosition(400.f, 290.f);
            _panel->addChild(_icon);
        }
        // This callback is a starting value: show() puts the view's buy method in its place before
        // it unlocks the button.
        _confirm_button = addButton(_panel, "add_ui_btn_exchange_0.png", "add_ui_btn_exchange_1.png", 377.f,
                                    [this] { onConfirm(); });
        _cancel_button = addButton(_panel, "messagebox_ui_cancle_0.png", "messagebox_ui_cancle_1.png", 141.f,
                                   [this] { onCancle(); });
    }
    // Starts in the state that close() ends in: invisible, opacity 0 and listener off. The
    // listener matters most, since onTouchBegan() claims every touch it is given and does not look
    // at visibility.
    setVisible(false);
    setOpacity(0);
    _touch_listener->setEnabled(false);
    return true;
}

void BuyMoneyBox::onExit() { engine::LayerColor::onExit(); }

bool BuyMoneyBox::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

// --- showing -------------------------------------------------------------------

void BuyMoneyBox::showGold() { show(kGold); }

void BuyMoneyBox::showAction() { show(kAction); }

// Can be called while the box is still closing or already open for the other view: running actions
// are replaced and the texts, icon and buy method are set anew.
void BuyMoneyBox::show(const View& view) {
    // Returning before the listener is enabled keeps a box without a panel from blocking the menu.
    if (!_panel) return;
    _touch_listener->setEnabled(true);
    setVisible(true);
    if (_cancel_button) _cancel_button->unlockButton();
    _panel->stopAllActions();
    _panel->runAction(engine::EaseSineOut::create(engine::MoveTo::create(kMoveTime, shownPosition())));
    // Also cancels a close() in progress, whose sequence would otherwise go on to hide the box and
    // switch the listener off after it had been shown again.
    stopAllActions();
    runAction(engine::FadeTo::create(kMoveTime, kShownOpacity));

    if (_icon) _icon->setSpriteFrame(view.icon);
    if (_title_label) _title_label->setString(DataController::readStrFromId(view.title));
    // Only the first row of the list is used, and front() on an empty list would be undefined.
    const bool priced = !UserInitializationInfo::infoList.empty();
    if (_confirm_button) {
        // Copied so that the callback carries the method pointer itself and no reference to the
        // view.
        const auto buy = view.buy;
        _confirm_button->setReleasedCallBack([this, buy] { (this->*buy)(); });
        // Without a row there is no price to pay.
        if (priced)
            _confirm_button->unlockButton();
        else
            _confirm_button->lockButton();
    }
    std::string price = kUnknown, amount = kUnknown;
    if (priced) {
        const DiamondPrice& cell = UserInitializationInfo::infoList.front().*view.cell;
        // Any day count other than 0 gets the reduced price.
        price = DataController::int2str(shownPrice(cell.diamond, UserInfo::getInstance()->_vip_days != 0));
        amount = DataController::int2str(cell.amount);
    }
    if (_price_label) _price_label->setString(price);
    if (_amount_label) _amount_label->setString(amount);
}

// --- exchanging ----------------------------------------------------------------

void BuyMoneyBox::buyGold() { exchange(kGold); }

void BuyMoneyBox::buyPower() { exchange(kAction); }

void BuyMoneyBox::exchange(const View& view) {
    // "???" is no price: without a row nothing is read back.
    if (!_price_label || UserInitializationInfo::infoList.empty()) return;
    // Takes the number the player was shown, with any reduction already applied, so the price is
    // not worked out a second time.
    const int price = DataController::str2int(_price_label->getString());
    engine::NodeHandle<BuyMoneyBox> self(this);
    const auto end = view.end;
    // The return value tells at once whether the request was refused, with 0 meaning refused; the
    // completion callback carries on with the view's end method.
    const int sent = UserInfo::getInstance()->useDiamond(price, view.kind, -1, [self, end] {
        if (BuyMoneyBox* box = self.get()) (box->*end)();
    });
    // Refused: the profile offers the shop over the box, which goes.
    if (sent == 0) close();
}

void BuyMoneyBox::buyGoldEnd() { exchanged(kGold); }

void BuyMoneyBox::buyPowerEnd() { exchanged(kAction); }

// Works on the amount label, not on the table row, so the player is credited with the number on
// the screen. With 500 shown, the gold view calls useGold(-500) and the item message reports 500.
void BuyMoneyBox::exchanged(const View& view) {
    UserInfo* profile = UserInfo::getInstance();
    profile->updateDailyTaskByType(view.task, 1);
    // An amount below 0 in the table would take instead of give.
    const int amount = _amount_label ? std::max(DataController::str2int(_amount_label->getString()), 0) : 0;
    (profile->*view.grant)(-amount);
    // The frame comes from the icon as show() last set it, so the message shows the picture of
    // what was bought.
    TheMessageBox::pushItem(_icon ? _icon->getSpriteFrame() : nullptr, amount);
    PLAY_EFFECT("sfx_exchange");
}

// --- closing -------------------------------------------------------------------

void BuyMoneyBox::onConfirm() { close(); }

void BuyMoneyBox::onCancle() { close(); }

// Locks the buttons before the slide starts, so no second exchange or close can be triggered from
// a box on its way out.
void BuyMoneyBox::close() {
    if (!_panel) return;
    if (_confirm_button) _confirm_button->lockButton();
    if (_cancel_button) _cancel_button->lockButton();
    _panel->stopAllActions();
    _panel->runAction(engine::EaseSineIn::create(engine::MoveTo::create(kMoveTime, hiddenPosition())));
    stopAllActions();
    // The callback holds its own reference to the listener, so it does not depend on the box's
    // member when it runs.
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener = _touch_listener;
    // The order keeps the menu covered: the fade runs for as long as the slide, then the box is
    // hidden, and only then does the listener stop claiming touches.
    runAction(engine::Sequence::create(engine::FadeTo::create(kMoveTime, 0), engine::Hide::create(),
                                       engine::CallFunc::create([listener] { listener->setEnabled(false); }),
                                       nullptr));
}
