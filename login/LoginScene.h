#pragma once
// The login scene: the screen between the health tip (or the re-login
// bounce) and the menu.
//
// Start-up chain, one step per poll, each poll on the main thread once a
// frame and unscheduling itself before it acts:
//   install   first start, or after an interrupted table update: a worker
//             copies the packaged tables into the writable directory;
//   load      a worker loads every static table into its class-wide list;
//   discover  the landing server is asked for the game server;
//   version   the version check (LoginSceneVersion.cpp), which may update
//             tables, texts and notices; then the profile is read;
//   then      the account login, or the network-error panel, whose retry
//             starts again at discover and whose offline button enters the
//             menu with the profile as stored.
//
// Threads: the two workers run one after the other, never together. They
// share only a small flag block with the scene (LoginWorkFlags), each
// holding its own reference, and touch neither the scene nor any node; the
// worker's release store of its flag is its last action and the poll's
// acquire load sees everything it wrote. So a scene destroyed while a
// worker runs leaves the worker writing only into its own block.
//
// Callbacks handed to the transport and to server discovery hold a weak
// handle to the scene: a reply for a scene that has left does nothing.
//
// While a login scene is alive (last_login_scene) the profile's reconnect
// and login-required confirmations do nothing.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

class ClickButton;

// What the login workers report; shared by the scene and each worker.
struct LoginWorkFlags {
    std::atomic<bool> _copy_done{false};  // the install has finished (or was not needed)
    std::atomic<bool> _read_done{false};  // every static table is loaded
};

class LoginScene : public engine::Layer {
public:
    static constexpr const char* kAtlas = "UI/Game_Login_UI.plist";
    static constexpr const char* kAtlasTexture = "UI/Game_Login_UI.pvr.ccz";
    static constexpr const char* kVersionPath = "/getVersion.json";
    // Sent after the table versions; the key is spelled this way on the
    // server.
    static constexpr const char* kClientVersion = "&cVertion=305";
    static constexpr float kSlide = 0.2f;
    static constexpr float kBarFade = 0.2f;
    // The two panels stand this far apart in the holder.
    static constexpr float kPanelDistance = 1280.f;

    // A new scene holding a new login layer whose flag is autoLogin.
    static engine::Scene* createScene(bool autoLogin);
    static LoginScene* create();
    // Drops the cached animations, sprite frames and unused textures, so the
    // login scene starts with its own art only, then replaces the running
    // scene by a new login scene with a 0.5 s fade. False (logged) when the
    // scene cannot be made.
    static bool enterWithFreshCaches(bool autoLogin);
    // Replaces the running scene by next with a 0.5 s fade. False, with an
    // error naming what, when next is null or the fade cannot be made.
    static bool fadeInto(engine::Scene* next, const char* what);
    static constexpr float kFadeIn = 0.5f;

    bool init() override;
    void onExit() override;

    // The login art for the popups over the menu that use it (binding,
    // redeem code): loaded when one is built; its frames dropped when one
    // leaves, unless a login scene is live and still shows them.
    static void loadLoginArt();
    static void releaseLoginArt();

    bool isAutoLogin() const { return _auto_login; }

    // --- the start-up chain --------------------------------------------------
    // Worker bodies: they touch only the flag block they are given.
    static void doCopyStaticList(const std::shared_ptr<LoginWorkFlags>& flags);
    static void doReadData(const std::shared_ptr<LoginWorkFlags>& flags);
    void checkCopyStaticList(float dt);
    void checkReadData(float dt);
    void checkUrl(float dt);
    void checkConnect(float dt);
    void doGetUrl();
    void checkGetUrlSuccess();
    void checkGetUrlError();
    void doConnect();
    void connectError(const char* reply);
    // The version reply (LoginSceneVersion.cpp).
    void connectSuccess(const char* reply);
    // The body of the version check.
    static std::string versionBody();

    // --- panels and the way into the menu --------------------------------------
    void viewLogin();
    void viewRegister();
    void viewWifi();
    void goReconnect();
    void goOffLine();
    void LoginAction();

    // --- account login (LoginSceneAccount.cpp) ---------------------------------
    // Host polls run every kPlatformPoll. A button login hides the overlay
    // from its kPollsBeforeRelease + 1st unfinished poll on and goes on
    // polling; an automatic login gives up there (the login panel).
    static constexpr float kPlatformPoll = 0.25f;
    static constexpr int32_t kPollsBeforeRelease = 20;
    static constexpr const char* kCheckAccountPath = "/checkAccount.json";
    static constexpr const char* kLoginPath = "/login.json";
    static constexpr const char* kRegisterPath = "/register.json";

    void doLoginPlatformAuto(bool force);
    void doLoginPlatform(int platform);
    void checkLoginPlatform(float dt);
    void checkLoginPlatformAuto(float dt);
    void cancelLogin();
    void doCheckAccount();
    void checkAccountSuccess(const char* reply);
    void checkAccountError(const char* reply);
    void doLoginWithPlatformID(bool force);
    void forceLogin();
    void doRegisterWithPlatformID(bool unused);
    void tryQuickRegister();
    void doQuickRegister();
    void doQuickLogin(const std::string& guestId);
    void onLoginSendError(const char* reply);
    void onRegisterSendError(const char* reply);
    void onQuickRegisterSendError(const char* reply);

    // --- login and registration replies (LoginSceneReply.cpp) -------------------
    void onLoginSendSuccess(const char* reply);
    void onRegisterSendSuccess(const char* reply);

    // --- what the screen shows (tests read the scene graph through these) ------
    const std::vector<ClickButton*>& getLoginButtons() const { return _login_buttons; }
    const std::vector<ClickButton*>& getWifiButtons() const { return _wifi_buttons; }
    engine::Label* getWifiMessage() const { return _wifi_message; }
    engine::Sprite* getLoadingBack() const { return _loading_back; }
    engine::Sprite* getLoadingBlink() const { return _loading_blink; }
    engine::Node* getPanelHolder() const { return _panel_holder; }
    bool isConnectDone() const { return _connect_done; }
    bool isConnectOk() const { return _connect_ok; }

    // The live login scene, null while none runs.
    static LoginScene* last_login_scene;

protected:
    LoginScene() = default;
    ~LoginScene() override;

private:
    void buildScreen();
    void buildLoginPanel(float panelY);
    void buildErrorPanel(float panelY);
    // Starts a worker on the flag block; when no thread can be had the body
    // runs here, so the chain still moves on.
    void startLoginWorker(void (*body)(const std::shared_ptr<LoginWorkFlags>&));
    // Runs step every frame under key until unscheduled.
    void poll(void (LoginScene::*step)(float), const char* key);
    void startBlink();
    // Stops the loading bar and its light and fades both to `opacity`.
    void fadeLoadingBar(uint8_t opacity);
    void slidePanels(float x);
    static void lockAll(const std::vector<ClickButton*>& buttons);
    static void unlockAll(const std::vector<ClickButton*>& buttons);
    // Sends a request whose answers reach this scene only while it is on
    // stage.
    void sendRequest(const char* path, const std::string& body, void (LoginScene::*failure)(const char*),
                     void (LoginScene::*success)(const char*));
    // The shown part of the login and registration error tables.
    void showLoginError(int code);
    void showRegisterError(int code);

    std::vector<ClickButton*> _login_buttons;  // WeChat, QQ, guest; not owned
    std::vector<ClickButton*> _wifi_buttons;   // retry, offline; not owned
    engine::Label* _wifi_message = nullptr;
    engine::Sprite* _backdrop = nullptr;
    engine::Sprite* _loading_back = nullptr;
    engine::Sprite* _loading_blink = nullptr;
    engine::Node* _panel_holder = nullptr;
    std::shared_ptr<LoginWorkFlags> _work;
    bool _connect_done = false;
    bool _connect_ok = false;
    bool _url_done = false;
    bool _url_ok = false;
    bool _auto_login = false;
    int32_t _platform_poll_count = 0;
};
