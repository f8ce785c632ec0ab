/*
 * Builds a modal panel in init(), slides it in and out with move actions, and passes the typed
 * code to the profile. The owner adds the popup to a parent and then calls popUpPage(); init()
 * alone leaves the panel at the centre. Both the cancel button and the redeem completion end in
 * popDownPage(), which also schedules the removal of the popup. Leaving the scene then runs
 * onExit(), which gives back the listener and the login art taken in init().
 */
#include "login/RedeemCodeCell.h"

#include <new>
#include <string>

#include "data/DataController.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/NodeHandle.h"
#include "engine/TextureCache.h"
#include "login/LoginScene.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/LoadingMask.h"
#include "ui/NodePlacement.h"
#include "ui/TouchListener.h"
#include "ui/ZEditBox.h"

using engine::Color3B;
using engine::Vec2;

RedeemCodeCell* RedeemCodeCell::create() {
    auto* popup = new (std::nothrow) RedeemCodeCell;
    return engine::finishCreate(popup, popup && popup->init());
}

bool RedeemCodeCell::init() {
    if (!initWithColor(engine::Color4B(0, 0, 0, kOpacity))) return false;
    // Loaded before the first sprite frame is asked for by name; onExit() holds the matching
    // release.
    LoginScene::loadLoginArt();
    _visible_size = engine::Director::getInstance()->getVisibleSize();
    _touch_blocker =
        listenTouches(this, true, [this](engine::Touch* t, engine::Event* e) { return onTouchBeganBlock(t, e); });
    _panel = ui::placed(engine::Sprite::createWithSpriteFrameName("game_login_box_little.png"), this,
                        Vec2(_visible_size.width / 2.f, _visible_size.height / 2.f));
    // The panel is the one node the popup cannot do without; a missing button, label or code box
    // is skipped instead.
    if (!_panel) return false;

    if (engine::Label* title =
            ui::placed(engine::Label::createWithTTF(DataController::readStrFromId("50009"), "fonts/title.ttf", 40.f),
                       _panel, Vec2(259.f, 303.f)))
        title->setColor(Color3B(255, 178, 56));
    _input_button = ui::placed(ClickButton::create("game_login_label_back_0.png", "game_login_label_back_1.png",
                                                   "game_login_label_back_0.png"),
                               _panel, Vec2(259.f, 216.f));
    _ok_button =
        ui::placed(ClickButton::create("messagebox_ui_ok_0.png", "messagebox_ui_ok_1.png", "messagebox_ui_ok_0.png"),
                   _panel, Vec2(378.f, 108.f));
    if (_ok_button) _ok_button->setReleasedCallBack([this] { doRedeemCode(); });
    _cancel_button = ui::placed(
        ClickButton::create("messagebox_ui_cancle_0.png", "messagebox_ui_cancle_1.png", "messagebox_ui_cancle_0.png"),
        _panel, Vec2(140.f, 108.f));
    if (_cancel_button) _cancel_button->setReleasedCallBack([this] { popDownPage(); });
    // Anchored at the middle of its top edge, so a hint that wraps grows downwards from y 48 and
    // stays centred.
    if (engine::Label* hint =
            ui::placed(engine::Label::createWithTTF(DataController::readStrFromId("200002"), "fonts/text.ttf", 17.f),
                       _panel, Vec2(259.f, 48.f), Vec2(0.5f, 1.f))) {
        hint->setColor(Color3B(194, 87, 168));
        hint->setMaxLineWidth(440.f);
    }

    if (_input_button) {
        // The anchor puts the right edge of this sprite at x 172, the same x at which the code box
        // is placed.
        ui::placed(engine::Sprite::createWithSpriteFrameName("game_exchange_head.png"), _input_button,
                   Vec2(172.f, 39.f), Vec2(1.f, 0.5f));
        // The box is a child of the input button, so without that button there is no box and
        // doRedeemCode() returns at once.
        _code_box = ui::placed(ZEditBox::create(), _input_button, Vec2(172.f, 42.f));
        if (_code_box) {
            _code_box->setMaxLength(kMaxCode);
            _code_box->setPlaceHolder(DataController::readStrFromId("200001"));
            _input_button->setReleasedCallBack([this] {
                if (_code_box) _code_box->popKeyBoard();
            });
        }
    }
    return true;
}

// The listener is held by a RefPtr and not as a child, so it is removed from the dispatcher by
// hand. The raw node pointers are nulled because their nodes go with the children.
void RedeemCodeCell::onExit() {
    if (_touch_blocker) getEventDispatcher()->removeEventListener(_touch_blocker.get());
    _touch_blocker = nullptr;
    LoginScene::releaseLoginArt();
    removeAllChildrenWithCleanup(true);
    _panel = nullptr;
    _code_box = nullptr;
    _input_button = _ok_button = _cancel_button = nullptr;
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::LayerColor::onExit();
}

// Returning true claims the touch, wherever on the screen it falls.
bool RedeemCodeCell::onTouchBeganBlock(engine::Touch*, engine::Event*) { return true; }

// On a 640 by 960 screen the panel starts at (-320, 480) and ends at (320, 480). Running moves are
// stopped first, so two actions never pull the panel to different places.
void RedeemCodeCell::popUpPage() {
    if (!_panel) return;
    const float w = _visible_size.width, h = _visible_size.height;
    _panel->stopAllActions();
    _panel->setPosition(-w / 2.f, h / 2.f);
    _panel->runAction(engine::EaseSineOut::create(engine::MoveTo::create(kMove, Vec2(w / 2.f, h / 2.f))));
}

void RedeemCodeCell::popDownPage() {
    if (!_panel) return;
    const float w = _visible_size.width, h = _visible_size.height;
    _panel->stopAllActions();
    _panel->setPosition(w / 2.f, h / 2.f);
    _panel->runAction(engine::EaseSineOut::create(engine::MoveTo::create(kMove, Vec2(-w / 2.f, h / 2.f))));
    stopAllActions();
    // Runs on the popup itself and not on the panel. The delay has the length of the slide, so the
    // popup is removed as the panel reaches its end; stopping earlier actions first keeps a
    // repeated call from leaving two removals queued.
    runAction(engine::Sequence::create(engine::DelayTime::create(kMove), engine::RemoveSelf::create(), nullptr));
}

void RedeemCodeCell::doRedeemCode() {
    if (!_code_box) return;
    const std::string code = _code_box->getText();
    if (code.empty()) return;
    // The reply can arrive after the player has cancelled and the popup has been removed, so the
    // callback must not hold a plain this.
    const engine::NodeHandle<RedeemCodeCell> self(this);
    UserInfo::getInstance()->doRedeemCode(code, [self] {
        if (RedeemCodeCell* popup = self.get())
            popup->popDownPage();
        else
            LoadingMask::hideLoading();
    });
}
