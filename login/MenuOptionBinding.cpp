/*
 * Builds a popup of two panels on one sliding holder and runs the platform login, account check,
 * binding request and rename that its buttons start. A platform button leads through
 * doLoginPlatform, the scheduled checkLoginPlatform, doCheckAccount and checkAccountSuccess to
 * doRegisterWithPlatformID, whose reply ends in applyBindingReply. Request callbacks outlive the
 * button press that started them, so they look the popup up again through a NodeHandle when they
 * run. Both ways of closing meet in close, whose last action removes the node; onExit then stops
 * the poll and clears the pointers.
 */
#include "login/MenuOptionBinding.h"

#include <new>

#include "app/AccountTools.h"
#include "app/MessageSender.h"
#include "data/DataController.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/NodeHandle.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "login/LoginScene.h"
#include "login/MenuOptionPageAccount.h"
#include "profile/FormBody.h"
#include "profile/ProfileText.h"
#include "profile/ServerReply.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/LoadingMask.h"
#include "ui/NodePlacement.h"
#include "ui/TheMessageBox.h"
#include "ui/TouchListener.h"

using engine::Color3B;
using engine::Vec2;

namespace {

const char* const kTitleFont = "fonts/title.ttf";
const char* const kTextFont = "fonts/text.ttf";
constexpr float kTitleSize = 40.f;
constexpr float kNameSize = 32.f;
constexpr float kHintSize = 17.f;
constexpr float kHintWidth = 440.f;
// A text id, not the title itself: it goes through textOf before it is shown.
const char* const kErrorTitle = "10014";

std::string textOf(const char* id) { return DataController::readStrFromId(id); }

// The title and the hint every panel of the popup carries.
void addTitleAndHint(engine::Node* panel, const char* titleId, const char* hintId) {
    if (engine::Label* title = ui::placed(engine::Label::createWithTTF(textOf(titleId), kTitleFont, kTitleSize), panel,
                                          Vec2(259.f, 303.f)))
        title->setColor(Color3B(255, 178, 56));
    // The anchor (0.5, 1) hangs the hint from its top edge, so a text that wraps at 440 grows
    // downwards from y = 48 and not up into the buttons.
    if (engine::Label* hint = ui::placed(engine::Label::createWithTTF(textOf(hintId), kTextFont, kHintSize), panel,
                                         Vec2(259.f, 48.f), Vec2(0.5f, 1.f))) {
        hint->setColor(Color3B(194, 87, 168));
        hint->setMaxLineWidth(kHintWidth);
    }
}

// A button whose locked look is its normal one.
ClickButton* addButton(engine::Node* panel, const std::string& normal, const std::string& pressed, const Vec2& at,
                       const ClickButton::Callback& released) {
    ClickButton* button = ui::placed(ClickButton::create(normal, pressed, normal), panel, at);
    // The result may be null and is stored as it is, which is why later uses of the button fields
    // test the pointer first.
    if (button) button->setReleasedCallBack(released);
    return button;
}

void lock(ClickButton* button) {
    if (button) button->lockButton();
}

}  // namespace

MenuOptionBinding::MenuOptionBinding() {
    // Preset with a no-op so that the callback can be run before an owner sets one. The field is
    // public and can also be emptied, hence the tests where it is called.
    _done_callback = [this] { doNothing(); };
}

MenuOptionBinding* MenuOptionBinding::createPage() {
    auto* popup = new (std::nothrow) MenuOptionBinding;
    // The left side of && keeps init from running on the null that a nothrow new may return.
    return engine::finishCreate(popup, popup && popup->init());
}

// --- building ------------------------------------------------------------------

bool MenuOptionBinding::init() {
    if (!initWithColor(engine::Color4B(0, 0, 0, kOpacity))) return false;
    // Loaded before the panels are built, because they ask for their sprites by frame name. onExit
    // makes the matching release call.
    LoginScene::loadLoginArt();
    _visible_size = engine::Director::getInstance()->getVisibleSize();
    // The reference is kept so that popUp and close can switch the listener on and off and onExit
    // can remove it.
    _touch_blocker =
        listenTouches(this, true, [this](engine::Touch* t, engine::Event* e) { return onTouchBeganBlock(t, e); });
    // The holder starts at the right edge. With a width of 640, panel 1 stands at x = 640 and
    // panel 2 at 1280, until popUp slides the holder to 320.
    _holder = ui::placed(engine::Layer::create(), this, Vec2(_visible_size.width, _visible_size.height / 2.f));
    if (!_holder) return false;
    buildPlatformPanel();
    buildRenamePanel();
    return true;
}

void MenuOptionBinding::buildPlatformPanel() {
    engine::Sprite* panel =
        ui::placed(engine::Sprite::createWithSpriteFrameName("game_login_box_little.png"), _holder, Vec2(0.f, 0.f));
    if (!panel) return;
    addTitleAndHint(panel, "10006", "10108");
    ui::placed(engine::Sprite::createWithSpriteFrameName("game_login_title_little.png"), panel, Vec2(123.f, 214.f));
    // The buttons are descendants of the popup and go with it, so their callbacks capture this
    // directly; the request callbacks can run later and need a handle.
    _back_button = addButton(panel, "game_login_btn_back_0.png", "game_login_btn_back_1.png", Vec2(121.f, 108.f),
                             [this] { popDown(); });
    _platform0_button = addButton(panel, "login_btn_qq_0.png", "login_btn_qq_1.png", Vec2(354.f, 214.f),
                                  [this] { doLoginPlatform(0); });
    _platform1_button =
        addButton(panel, "login_btn_wx_0.png", "login_btn_wx_1.png", Vec2(354.f, 96.f), [this] { doLoginPlatform(1); });
}

// This panel sits one full width right of the holder's origin, so a holder at -w/2 centres it: for
// a width of 640, -320 + 640 = 320.
void MenuOptionBinding::buildRenamePanel() {
    engine::Sprite* panel = ui::placed(engine::Sprite::createWithSpriteFrameName("game_login_box_little.png"), _holder,
                                       Vec2(_visible_size.width, 0.f));
    if (!panel) return;
    addTitleAndHint(panel, "10015", "10114");
    const Vec2 field(259.f, 216.f);
    ui::placed(engine::Sprite::createWithSpriteFrameName("game_login_label_back_0.png"), panel, field);
    // The label keeps the nickname read here, while doRegisterWithPlatformID and doChangeName read
    // it afresh when they run.
    _nickname_label = ui::placed(engine::Label::createWithTTF(AccountTools::getAccountNickName(), kTextFont, kNameSize),
                                 panel, field);
    // OK binds and cancel returns to panel 1 until ChangeName replaces both callbacks.
    _ok_button = addButton(panel, "messagebox_ui_ok_0.png", "messagebox_ui_ok_1.png", Vec2(378.f, 108.f),
                           [this] { doRegister(); });
    _cancel_button = addButton(panel, "messagebox_ui_cancle_0.png", "messagebox_ui_cancle_1.png", Vec2(140.f, 108.f),
                               [this] { viewRegister(); });
}

void MenuOptionBinding::onExit() {
    unschedule(kPollKey);
    if (_touch_blocker) getEventDispatcher()->removeEventListener(_touch_blocker.get());
    _touch_blocker = nullptr;
    LoginScene::releaseLoginArt();
    // The node fields don't own what they point to, so they are cleared right after the children
    // go; otherwise they would point at destroyed nodes.
    removeAllChildrenWithCleanup(true);
    _holder = nullptr;
    _ok_button = _cancel_button = _back_button = _platform0_button = _platform1_button = nullptr;
    _nickname_label = nullptr;
    // A texture still held by a sprite does not count as unused, so this sweep has to follow the
    // removal of the children.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::LayerColor::onExit();
}

bool MenuOptionBinding::onTouchBeganBlock(engine::Touch*, engine::Event*) { return true; }

// --- moving the holder -----------------------------------------------------------

void MenuOptionBinding::moveHolder(const Vec2& to, bool easeIn) {
    if (!_holder) return;
    // Two moves running on one node would both set its position on each frame, so the old one has
    // to end first.
    _holder->stopAllActions();
    engine::MoveTo* move = engine::MoveTo::create(kMove, to);
    // The casts give both branches a common type; the two ease classes are unrelated pointer types
    // to the conditional operator.
    _holder->runAction(easeIn ? static_cast<engine::Action*>(engine::EaseSineIn::create(move))
                              : static_cast<engine::Action*>(engine::EaseSineOut::create(move)));
}

void MenuOptionBinding::popUp() {
    setVisible(true);
    if (_touch_blocker) _touch_blocker->setEnabled(true);
    moveHolder(Vec2(_visible_size.width / 2.f, _visible_size.height / 2.f), true);
}

// Same target as popUp, but visibility and blocker are left alone: this serves a popup already on
// screen, from the cancel button and from binding codes 2 and 3.
void MenuOptionBinding::viewRegister() {
    moveHolder(Vec2(_visible_size.width / 2.f, _visible_size.height / 2.f), false);
}

void MenuOptionBinding::ChangeName() {
    const float w = _visible_size.width, h = _visible_size.height;
    if (_holder) {
        // A move still running would overwrite the position set next. For a width of 640 the
        // holder jumps to -640, which puts panel 2 at x = 0, and the move to -320 brings it to the
        // centre at 320.
        _holder->stopAllActions();
        _holder->setPosition(-w, h / 2.f);
    }
    moveHolder(Vec2(-w / 2.f, h / 2.f), false);
    // Nothing here restores the binding callbacks, so from this call on the two buttons serve
    // renaming.
    if (_ok_button) _ok_button->setReleasedCallBack([this] { starName(); });
    if (_cancel_button) _cancel_button->setReleasedCallBack([this] { overName(); });
}

void MenuOptionBinding::popDown() { close(Vec2(1.5f * _visible_size.width, _visible_size.height / 2.f), true); }

void MenuOptionBinding::overName() { close(Vec2(-_visible_size.width, _visible_size.height / 2.f), false); }

void MenuOptionBinding::close(const Vec2& holderTo, bool platformsToo) {
    // Locking comes before the slide, so that a press during the 0.2 s of closing can't start
    // another request or a second close.
    lock(_ok_button);
    lock(_cancel_button);
    lock(_back_button);
    if (platformsToo) {
        lock(_platform0_button);
        lock(_platform1_button);
    }
    moveHolder(holderTo, true);
    // Ends an earlier closing sequence, so only one fade and one removal run. The login poll
    // belongs to the scheduler, not to the actions, and goes on until onExit.
    stopAllActions();
    // RemoveSelf has to stay last: it leads to onExit, which drops the blocker that the step
    // before it switches off. The nullptr ends the argument list.
    runAction(engine::Sequence::create(engine::EaseSineIn::create(engine::FadeTo::create(kMove, 0)),
                                       engine::Hide::create(), engine::CallFunc::create([this] {
                                           if (_touch_blocker) _touch_blocker->setEnabled(false);
                                       }),
                                       engine::RemoveSelf::create(), nullptr));
}

// --- the host's platform login -------------------------------------------------------

void MenuOptionBinding::doLoginPlatform(int platform) {
    AccountTools::tryLogin(platform);
    // Counter and schedule restart together, so a second press gets the full waiting time and
    // replaces the earlier poll instead of adding to it.
    _platform_poll_count = 0;
    unschedule(kPollKey);
    schedule([this](float dt) { checkLoginPlatform(dt); }, LoginScene::kPlatformPoll, kPollKey);
    LoadingMask::popLoading();
}

void MenuOptionBinding::checkLoginPlatform(float) {
    // Completion is tested before success, because a missing success alone could mean either "not
    // yet" or "failed".
    if (!AccountTools::getLoginComplete()) {
        // A host that never finishes would leave the overlay, which blocks
        // every touch, up for good.
        if (++_platform_poll_count <= LoginScene::kPollsBeforeRelease) return;
        // Reached on the first poll past the limit: with a limit of 3, polls 1 to 3 return above
        // and the 4th gives up.
        unschedule(kPollKey);
        LoadingMask::hideLoading();
        return;
    }
    // Stopped before the result is acted on, so that one finished login starts one account check
    // and not another at every poll.
    unschedule(kPollKey);
    if (AccountTools::getLoginSuccess()) {
        doCheckAccount();
        return;
    }
    LoadingMask::hideLoading();
}

// --- the account check ------------------------------------------------------------

void MenuOptionBinding::doCheckAccount() {
    LoadingMask::popLoading();
    MenuOptionPageAccount::_ptag = "Platform_" + AccountTools::getAccountType();
    FormBody body;
    body.text("account", AccountTools::getAccountID());
    const engine::NodeHandle<MenuOptionBinding> self(this);
    MessageSender::sendMessage(
        LoginScene::kCheckAccountPath, body.str(),
        [self](const char* reply) {
            if (MenuOptionBinding* popup = self.get())
                popup->checkAccountError(reply);
            else
                LoadingMask::hideLoading();
        },
        [self](const char* reply) {
            if (MenuOptionBinding* popup = self.get())
                popup->checkAccountSuccess(reply);
            else
                LoadingMask::hideLoading();
        });
}

void MenuOptionBinding::checkAccountError(const char*) {
    LoadingMask::hideLoading();
    UserInfo::getInstance()->pushReconect();
}

void MenuOptionBinding::checkAccountSuccess(const char* text) {
    const ServerReply reply(text);
    switch (reply.code()) {
    case 1:
        // Code 1 only says that the check was answered; the data holds the answer. Data 1 refuses
        // the account, while data 0 goes on to the binding.
        if (ServerReply::asInt(reply.data()) == 1) {
            // The platform account already belongs to another game account.
            AccountTools::tryLogout();
            LoadingMask::hideLoading();
            TheMessageBox::pushMessage(textOf("Platform_duplicate"), textOf(kErrorTitle), MessageEmptyCall);
            return;
        }
        // The overlay stays up on this path, since the binding request needs it too and its reply
        // or error hides it.
        doRegisterWithPlatformID(false);
        return;
    case 5:
        LoadingMask::hideLoading();
        TheMessageBox::pushMessage(textOf("10168"), textOf("10009"), MessageEmptyCall);
        return;
    default: LoadingMask::hideLoading(); UserInfo::getInstance()->pushReconect();
    }
}

// --- the binding request -----------------------------------------------------------

void MenuOptionBinding::doRegister() { doRegisterWithPlatformID(false); }

void MenuOptionBinding::doRegisterWithPlatformID(bool) {
    // Copies are taken now and captured by the reply callback, so a code 1 stores the account that
    // was sent, even if the host's values change in the meantime.
    const std::string id = AccountTools::getAccountID();
    const std::string type = AccountTools::getAccountType();
    const std::string nickname = AccountTools::getAccountNickName();
    LoadingMask::popLoading();
    const UserInfo* profile = UserInfo::getInstance();
    FormBody body;
    // The platform type travels in the password field; id and type are the same pair that a code 1
    // hands to storeAccount.
    body.text("userId", profile->_user_id)
        .text("account", id)
        .text("password", type)
        .text("nickname", nickname)
        .text("token", profile->_token);
    const engine::NodeHandle<MenuOptionBinding> self(this);
    MessageSender::sendMessage(
        kRegisterPath, body.str(),
        [self](const char* reply) {
            if (MenuOptionBinding* popup = self.get())
                popup->onRegisterSendError(reply);
            else
                LoadingMask::hideLoading();
        },
        [self, id, type, nickname](const char* reply) { applyBindingReply(self.get(), reply, id, type, nickname); });
}

void MenuOptionBinding::onRegisterSendError(const char*) {
    LoadingMask::hideLoading();
    UserInfo::getInstance()->pushReconect();
}

// For callers that hold a live popup. The request's own callback goes straight to the static
// function, because its popup may be null by then.
void MenuOptionBinding::onRegisterSendSuccess(const char* reply, const std::string& accountId,
                                              const std::string& accountType, const std::string& nickname) {
    applyBindingReply(this, reply, accountId, accountType, nickname);
}

void MenuOptionBinding::applyBindingReply(MenuOptionBinding* popup, const char* text, const std::string& accountId,
                                          const std::string& accountType, const std::string& nickname) {
    LoadingMask::hideLoading();
    UserInfo* profile = UserInfo::getInstance();
    const ServerReply reply(text);
    const int code = reply.code();
    // Handled ahead of the switch, so the prompt comes without the message box that the default
    // branch puts up first.
    if (code == 0) {
        profile->readAccountData();
        if (popup) profile->pushReconect();
        return;
    }
    const std::string message = reply.message();
    const engine::NodeHandle<MenuOptionBinding> self(popup);
    // The box can outlast the popup, so its OK action looks the popup up again through the handle.
    const auto backToPlatforms = [self] {
        if (MenuOptionBinding* p = self.get()) p->viewRegister();
    };
    // The plain pointer is enough here, because inform is only called while this function runs;
    // only the ok action is kept for later.
    const auto inform = [popup](const char* id, const std::function<void()>& ok) {
        if (popup) TheMessageBox::pushMessage(textOf(id), textOf(kErrorTitle), ok);
    };
    switch (code) {
    case 1: {
        if (popup) TheMessageBox::pushMessage(textOf("10159"), TheMessageBox::_origin_attention, MessageEmptyCall);
        // The profile and the stored account are updated before the null test below, so they don't
        // depend on the popup.
        profile->setUserName(nickname);
        profile->setLogintype(2);
        UserInfo::storeAccount(accountId, accountType);
        // The guest account is given up.
        DataController::destoryADataOnce(profile_text::file::kQuickAccount);
        if (!popup) return;
        // Running a copy keeps the function alive even if it assigns a new _done_callback while it
        // runs.
        const std::function<void()> done = popup->_done_callback;
        if (done) done();
        popup->popDown();
        return;
    }
    case 2: inform("10129", backToPlatforms); return;
    case 3: inform("10128", backToPlatforms); return;
    case 4: inform("10152", MessageEmptyCall); return;
    case 5: inform("10188", MessageEmptyCall); return;
    case 10: inform("10163", [] { UserInfo::getInstance()->pushReconect(); }); return;
    default:
        // Comes before the null test because it concerns the stored account, not the popup.
        profile->readAccountData();
        if (!popup) return;
        TheMessageBox::pushMessage(message, textOf(kErrorTitle), MessageEmptyCall);
        profile->pushReconect();
    }
}

// --- renaming ------------------------------------------------------------------------

void MenuOptionBinding::starName() { doChangeName(); }

void MenuOptionBinding::doChangeName() {
    const engine::NodeHandle<MenuOptionBinding> self(this);
    // The popup stays open while the rename is pending. If cancel closes and removes it first, the
    // handle gives null and only the overlay is hidden.
    UserInfo::getInstance()->doChangeName(AccountTools::getAccountNickName(), [self] {
        if (MenuOptionBinding* popup = self.get())
            popup->doChangeNameSuccess();
        else
            LoadingMask::hideLoading();
    });
}

void MenuOptionBinding::doChangeNameSuccess() {
    TheMessageBox::pushMessage(textOf("10172"), TheMessageBox::_origin_attention, MessageEmptyCall);
    UserInfo::getInstance()->setUserName(AccountTools::getAccountNickName());
    const std::function<void()> done = _done_callback;
    if (done) done();
    // Leaves through popDown and not overName, so all five buttons are locked and the holder goes
    // right: from x = -320 to 960 for a width of 640.
    popDown();
}
