#pragma once
// The redeem-code popup over the menu: a black layer at 128 that swallows
// every touch below it, and a panel with the code box (at most kMaxCode
// characters; the keyboard opens through the input button), OK and
// cancel.
//
//   popUpPage    the panel from (-w/2, h/2) to the centre in 0.2 s,
//                sine-out (it enters from the left);
//   popDownPage  the panel from the centre (wherever it was) to (-w/2,
//                h/2) in 0.2 s, sine-out; the popup removes itself 0.2 s
//                after, without a fade;
//   doRedeemCode an empty box does nothing; otherwise the profile's redeem
//                request with the code as typed (sent percent-encoded),
//                whose handled replies (codes 1 to 3) close the popup. A
//                failed request leaves it open under the reconnect prompt.
//
// The completion handed to the profile holds a weak handle: once the popup
// has left it only hides the overlay. Main thread only.

#include <cstdint>

#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

class ClickButton;
class ZEditBox;

class RedeemCodeCell : public engine::LayerColor {
public:
    static constexpr float kMove = 0.2f;
    static constexpr uint8_t kOpacity = 128;
    static constexpr int kMaxCode = 32;

    static RedeemCodeCell* create();
    using engine::LayerColor::init;
    bool init() override;
    void onExit() override;

    void popUpPage();
    void popDownPage();
    void doRedeemCode();
    bool onTouchBeganBlock(engine::Touch* touch, engine::Event* event);

    // --- members (nodes owned by the scene graph) -------------------------
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touch_blocker;
    engine::Size _visible_size;
    engine::Sprite* _panel = nullptr;
    ZEditBox* _code_box = nullptr;
    ClickButton* _input_button = nullptr;
    ClickButton* _ok_button = nullptr;
    ClickButton* _cancel_button = nullptr;

protected:
    RedeemCodeCell() = default;
    ~RedeemCodeCell() override = default;
};
