#pragma once
// What the profile asks of the screens, in one narrow interface the profile
// owns: the loading overlay of a request, message and confirm boxes, the
// menu's counters and its top-up panels, the way out to the re-login scene
// and whether the tutorial runs. The profile includes no screen; the app
// installs the screens' side at start.
//
// Until something is installed (and after install(nullptr)) every call does
// nothing and logs nothing, and both questions answer false, so the profile
// works and is tested without any screen.
//
// Main thread only, like the screens behind it.

#include <functional>
#include <string>

class ProfileScreens {
public:
    // An empty callback stands for "nothing to do".
    using Callback = std::function<void()>;

    virtual ~ProfileScreens() = default;

    // The loading overlay while a request is out.
    virtual void showLoading() {}
    virtual void hideLoading() {}

    // A message box: a title, a text and OK.
    virtual void pushMessage(const std::string& /*text*/, const std::string& /*title*/, const Callback& /*ok*/) {}
    // A message box under the boxes' own attention title.
    virtual void pushAttention(const std::string& /*text*/) {}
    // A confirm box: a text, confirm and cancel.
    virtual void pushConfirm(const std::string& /*text*/, const Callback& /*confirm*/, const Callback& /*cancel*/) {}

    // The counters the menu shows changed to the value given.
    virtual void goldChanged(int /*gold*/) {}
    virtual void diamondsChanged(int /*diamonds*/) {}
    virtual void staminaChanged(int /*stamina*/) {}
    // The menu's gold or diamond top-up panel, if a menu runs at the call.
    virtual void offerGold() {}
    virtual void offerDiamonds() {}

    // True when the re-login scene may replace the running one.
    virtual bool mayLeaveForReLogin() { return false; }
    // The re-login scene replaces the running one.
    virtual void leaveForReLogin() {}

    // True while the tutorial runs.
    virtual bool guideRunning() { return false; }

    // The installed screens, or the silent default.
    static ProfileScreens& get();
    // Not owned; it must outlive its use. Null puts the silent default back.
    static void install(ProfileScreens* screens);
};
