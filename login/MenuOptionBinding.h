#pragma once
// The binding and rename popup over the menu: a black layer at 128 that
// swallows every touch below it, and a holder carrying two panels side by
// side, panel 1 (the platform choice) at (0, 0) and panel 2 (rename) at
// (w, 0). Moving the holder brings one panel to the centre; every move
// stops the holder's running one and lasts 0.2 s:
//   popUp         holder to (w/2, h/2), sine-in: panel 1 (also shows the
//                 popup and turns the blocker on);
//   viewRegister  holder to (w/2, h/2), sine-out: panel 1;
//   ChangeName    holder from (-w, h/2) to (-w/2, h/2), sine-out: panel 2,
//                 whose OK then renames and whose cancel closes;
//   popDown       holder to (1.5 w, h/2), sine-in: out to the right;
//   overName      holder to (-w, h/2), sine-in: out to the left.
// Closing locks the buttons (popDown the platform buttons too), fades the
// layer out (0.2 s, sine-in), hides it, turns the blocker off and removes
// the popup.
//
// Binding: the host logs in on the chosen platform (0 QQ, 1 WeChat) while
// the popup polls its flags every kPlatformPoll under the loading overlay;
// a host that has not finished by the kPollsBeforeRelease + 1st poll counts
// as a failed login (overlay hidden, panel 1 stays, a later answer is not
// looked at). A finished login asks the server whether the platform
// account is known ("/checkAccount.json"; the account tag is set first,
// whatever the answer): a known one is logged out again and refused, a new
// one is bound to the current game account ("/updateUser.json").
//
// The binding reply (applyBindingReply) by result code: 0, unreadable
// included, re-reads the stored account texts and raises the reconnect
// prompt; 1 shows "10159", takes the host's nickname, sets login type 2,
// stores the host's account id and type by the profile's account rule,
// empties the guest account, runs the completion callback and closes; 2
// and 3 go back to panel 1 on OK; 4 and 5 only inform; 10 raises the
// reconnect prompt on OK; any other code re-reads the account texts, shows
// the server's message and at once the reconnect prompt over it.
//
// Callbacks handed out hold a weak handle. A reply for a popup that has
// left still hides the overlay and keeps the stored state of the reply (a
// code 1 binds, code 0 and unlisted codes re-read the account texts); the
// popup's own steps (boxes, panel moves, completion callback) are dropped:
// the server has bound the account whether or not the popup is there. The
// other replies then only hide the overlay. No request body, token or
// password is logged. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Touch.h"

class ClickButton;

class MenuOptionBinding : public engine::LayerColor {
public:
    static constexpr float kMove = 0.2f;
    static constexpr uint8_t kOpacity = 128;
    static constexpr const char* kRegisterPath = "/updateUser.json";
    static constexpr const char* kPollKey = "checkLoginPlatform";

    static MenuOptionBinding* createPage();
    using engine::LayerColor::init;
    bool init() override;
    void onExit() override;

    void popUp();
    void ChangeName();
    void viewRegister();
    void popDown();
    void overName();

    void doLoginPlatform(int platform);
    void checkLoginPlatform(float unused);
    void doCheckAccount();
    void checkAccountSuccess(const char* reply);
    void checkAccountError(const char* reply);
    void doRegister();
    void doRegisterWithPlatformID(bool unused);
    void onRegisterSendError(const char* reply);
    void onRegisterSendSuccess(const char* reply, const std::string& accountId, const std::string& accountType,
                               const std::string& nickname);
    // The binding reply for `popup`, or for a popup that has left (null).
    static void applyBindingReply(MenuOptionBinding* popup, const char* reply, const std::string& accountId,
                                  const std::string& accountType, const std::string& nickname);

    void starName();
    void doChangeName();
    void doChangeNameSuccess();

    bool onTouchBeganBlock(engine::Touch* touch, engine::Event* event);
    void doNothing() {}

    bool isBlocking() const { return _touch_blocker && _touch_blocker->isEnabled(); }

    // --- members (nodes owned by the scene graph) -------------------------
    std::function<void()> _done_callback;
    engine::Layer* _holder = nullptr;
    engine::Size _visible_size;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touch_blocker;
    ClickButton* _ok_button = nullptr;
    ClickButton* _cancel_button = nullptr;
    ClickButton* _back_button = nullptr;
    ClickButton* _platform0_button = nullptr;
    ClickButton* _platform1_button = nullptr;
    engine::Label* _nickname_label = nullptr;  // panel 2: the host's nickname at build
    int _platform_poll_count = 0;

protected:
    MenuOptionBinding();
    ~MenuOptionBinding() override = default;

private:
    void buildPlatformPanel();
    void buildRenamePanel();
    void moveHolder(const engine::Vec2& to, bool easeIn);
    void close(const engine::Vec2& holderTo, bool platformsToo);
};
