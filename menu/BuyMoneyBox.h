#pragma once
// The gold and stamina exchange box of the menu: a modal box over the whole
// screen that turns diamonds into gold or stamina at the rate of row 0 of
// the initial-profile table (its stamina and gold cells, "price:amount").
// While the player's timed bonus runs the price is 0.7 of the cell's, cut
// toward zero.
//
// The menu layer makes one box for its whole life and opens it on either
// view. States:
//   hidden   invisible, listener off, both buttons locked, panel below the
//            screen;
//   shown    the panel slides to the centre and the backdrop darkens to 192
//            (0.2 s); the listener swallows every touch the panel's buttons
//            do not take, so nothing reaches the page or the bars;
//   closing  both buttons locked at once, the panel slides down and the
//            backdrop fades out (0.2 s), then hidden.
// Showing replays the moves from wherever the panel is.
//
// The price label is the record of the price: the exchange reads it back.
// Without a row 0 both labels keep "???" and the exchange button stays
// locked. An exchange goes through the profile's diamond request: refused
// (too few diamonds; the profile offers the shop) the box closes; sent, it
// stays open, and a success grants the amount, advances the day's
// exchange task, shows the reward box and plays "sfx_exchange". A reply
// that comes after the box left the stage grants nothing here. Main
// thread only.

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

class ClickButton;

class BuyMoneyBox : public engine::LayerColor {
public:
    static constexpr float kMoveTime = 0.2f;
    static constexpr uint8_t kShownOpacity = 192;
    // The diamond requests of the two views, and the daily tasks they
    // advance.
    static constexpr int kGoldKind = 8, kActionKind = 5;
    static constexpr int kGoldTask = 3, kActionTask = 4;

    static BuyMoneyBox* create();
    using engine::LayerColor::init;
    bool init() override;
    void onExit() override;

    void showGold();
    void showAction();
    void buyGold();
    void buyPower();
    void buyGoldEnd();
    void buyPowerEnd();
    void onConfirm();
    void onCancle();
    // Claims every touch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // The price shown for a table price: 0.7 of it, cut toward zero, while
    // the bonus runs.
    static int shownPrice(int price, bool bonus);
    bool isListening() const { return _touch_listener && _touch_listener->isEnabled(); }

    engine::RefPtr<engine::EventListenerTouchOneByOne> _touch_listener;
    ClickButton* _confirm_button = nullptr;
    ClickButton* _cancel_button = nullptr;
    engine::Sprite* _panel = nullptr;
    engine::Sprite* _icon = nullptr;
    engine::Label* _title_label = nullptr;
    engine::Label* _price_label = nullptr;
    engine::Label* _amount_label = nullptr;

protected:
    BuyMoneyBox() = default;
    ~BuyMoneyBox() override = default;

private:
    struct View;
    static const View kGold;
    static const View kAction;
    void show(const View& view);
    void exchange(const View& view);
    void exchanged(const View& view);
    void close();
    engine::Vec2 shownPosition() const;
    engine::Vec2 hiddenPosition() const;
};
