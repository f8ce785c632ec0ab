#pragma once
// The menu's layer: the one scene between battles. While it runs,
// getInstance() returns it; at any other time null (it is set by init,
// before any child is made, and cleared when the layer leaves the stage or
// is dropped).
//
// It shows one full-screen page at a time in its page container, under its
// chrome: a tiled background with the mascot, the top bar with the gold,
// diamond and stamina counters and their add buttons, the bottom bar with
// the back (or mail) and option buttons, the marquee tip between them and
// the touch shield that keeps touches on the bars away from the page. It
// owns the scene's tutorial overlay, message box, loading overlay and
// exchange box, and shows a logged-in player's daily popup when asked
// (popFirst; _first_box names it while it is on stage).
//
// Page switching (replacePage): the stamina tick stops, the loading overlay
// comes up, the back button locks and the mascot goes down. The first page
// of a scene is built at once; later ones 0.3 s after the request, once the
// old page's PageOut had that time to play. A request during the wait calls
// PageOut on the same old page again and restarts the wait with its own
// factory. The switch ends with the new page's PageIn, the back button
// unlocked, the overlay hidden and the tick running again. A factory that
// yields no page leaves the container empty, so the next request builds at
// once, and points the back button home.
//
// The three counter hooks receive every change of gold, diamonds and
// stamina. They are never empty: while no menu runs each holds
// emptySetMoney, which does nothing, so the profile may call them at any
// time. A running menu binds them to its counters; leaving the stage or
// handing over to a battle (clearAllRes) puts them back.
//
// After clearAllRes or onExit the layer has no children and its node
// fields are null; every operation then leaves the removed nodes alone.
// Main thread only.

#include <functional>
#include <string>
#include <utility>

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "menu/MenuPage.h"

class BuyMoneyBox;
class ClickButton;
class FirstBox;
class FloatView;

// The hooks' idle value.
void emptySetMoney(int value);

// Removes the node from its parent with clean-up, then drops every texture
// no longer in use.
void removeAndClear(engine::Node* node);

// A callable taking the new value of a counter. It is never empty:
// assigning an empty callable puts emptySetMoney back.
class CounterHook {
public:
    template <class F>
    CounterHook& operator=(F&& callable) {
        std::function<void(int)> next(std::forward<F>(callable));
        _call = next ? std::move(next) : std::function<void(int)>(emptySetMoney);
        return *this;
    }
    void operator()(int value) const { _call(value); }

private:
    std::function<void(int)> _call = emptySetMoney;
};

class MenuScene : public engine::Layer {
public:
    static constexpr const char* kAtlas = "UI/Main_Common_UI.plist";
    static constexpr const char* kAtlasTexture = "UI/Main_Common_UI.pvr.ccz";
    static constexpr const char* kMailAtlas = "UI/Menu_Option_Mail.plist";
    static constexpr const char* kMailAtlasTexture = "UI/Menu_Option_Mail.pvr.ccz";
    static constexpr float kSwitchWait = 0.3f;
    static constexpr float kTickInterval = 1.0f;
    static constexpr float kSplashTime = 0.6f;
    static constexpr float kPetterMove = 0.2f;
    static constexpr float kTipSpeed = 72.f;  // points per second
    static constexpr int kMaxShownAction = 99999;
    // Keys of the stamina tick and of a switch's wait.
    static constexpr const char* kTickKey = "loopCheckAction";
    static constexpr const char* kSwitchKey = "replacePage_E";

    // A new scene holding a new menu layer. From the login scene the login
    // backdrop zooms and fades away over the menu for 0.6 s and no music
    // starts; otherwise "bgm_home" starts, looping. Null when the scene
    // cannot be made; a layer that fails to initialise is not added.
    static engine::Scene* createScene(bool fromLogin);
    static MenuScene* create();
    static MenuScene* getInstance() { return _inst; }

    bool init() override;
    void onExit() override;

    // --- pages ---------------------------------------------------------
    void replacePage(const PageFactory& factory);
    void backToMainPage();
    // The option page, once until it leaves; offline the login prompt.
    void toOptionPage();
    // The mailbox popup over everything; offline the login prompt.
    void onMailButton();
    void popAddGold();
    void popAddAction();
    // The shop on its weapons tab; offline the login prompt.
    void popAddDiamond();
    // The daily popup, for a logged-in player; it closes at once when it
    // has nothing to show.
    void popFirst();
    // The hand-over to a battle: hooks at rest, no tick, no children, every
    // cache emptied. The layer stays the instance until it leaves.
    void clearAllRes();
    // The stamina tick.
    void loopCheckAction(float unused);

    // --- chrome --------------------------------------------------------
    void resetBackCall();
    void resetBackCallToMail();
    void checkMailButton();
    void showPetter(const std::string& text);
    void hidePetter();
    void runTip();
    void setGold(int gold);
    void setDiamond(int diamonds);
    void setAction(int action);

    static CounterHook upDateGold;
    static CounterHook upDateDiamond;
    static CounterHook upDateAction;

    // --- the layer's state (pages read it; the option page clears its flag
    // when it leaves) -----------------------------------------------------
    engine::Node* _page_container = nullptr;
    FloatView* _gold_view = nullptr;
    FloatView* _diamond_view = nullptr;
    FloatView* _action_view = nullptr;
    engine::Label* _tip_label = nullptr;
    engine::Label* _petter_label = nullptr;
    ClickButton* _add_gold_button = nullptr;
    ClickButton* _add_diamond_button = nullptr;
    ClickButton* _add_action_button = nullptr;
    ClickButton* _back_button = nullptr;
    ClickButton* _option_button = nullptr;
    BuyMoneyBox* _buy_money_box = nullptr;
    engine::Sprite* _petter = nullptr;
    PageFactory _page_factory;
    MenuPage* _current_page = nullptr;
    FirstBox* _first_box = nullptr;
    bool _option_page_open = false;

protected:
    MenuScene() = default;
    // A layer dropped without leaving the stage does not stay the instance.
    ~MenuScene() override;

    void replacePage_S();
    void replacePage_E(float unused);

private:
    void scheduleTick();
    void buildOverlays();
    void buildBackground();
    void buildTopBar();
    void buildBottomBar();
    void buildPetter();
    // A sprite of the background batch; beside it, at the batch's z, when
    // the batch refuses it (a picture not on the batch's texture).
    void addToBackground(engine::Sprite* sprite, int z);
    // The node fields after the children went.
    void forgetChildren();
    // Whether the player is offline; then the login prompt is up.
    static bool loginGateCloses();
    static void clearHooks();

    engine::Node* _background = nullptr;

    static MenuScene* _inst;
};
