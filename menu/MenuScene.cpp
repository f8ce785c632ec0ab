/*
 * Builds the menu layer's fixed chrome around a page container and swaps full-screen pages inside
 * it. replacePage stops the periodic check, locks the back button and stores the factory; after
 * the old page's exit time replacePage_E drops that page, builds the next one and turns everything
 * on again. The top bar's counters are fed from outside through three static hooks, which init
 * points at this layer and which have to be emptied before it goes. _inst names the layer that
 * owns the hooks, so an old menu leaving late does not cut off a newer one. After onExit or
 * clearAllRes the child pointers are null, and later page requests return at once.
 */
#include "menu/MenuScene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <typeinfo>
#include <vector>

#include "app/SoundFunctions.h"
#include "barracks/MenuShopPage.h"
#include "data/DataController.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "login/MenuOptionPage.h"
#include "menu/BuyMoneyBox.h"
#include "menu/CenterUIBlocker.h"
#include "menu/FirstBox.h"
#include "menu/MenuCharacterSelecter.h"
#include "menu/MenuMainPage.h"
#include "profile/UserInfo.h"
#include "tasks/MenuOptionMail.h"
#include "ui/ClickButton.h"
#include "ui/FloatView.h"
#include "ui/GuideUI.h"
#include "ui/LoadingMask.h"
#include "ui/TheMessageBox.h"
#include "ui/UiAtlas.h"

using engine::Vec2;

// clearHooks puts this into all three hooks, so a counter update that comes after the menu has
// gone does nothing.
void emptySetMoney(int) {}

// The node has to go first, since its textures count as used while it holds them. The sweep runs
// for a null node as well.
void removeAndClear(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

MenuScene* MenuScene::_inst = nullptr;
CounterHook MenuScene::upDateGold;
CounterHook MenuScene::upDateDiamond;
CounterHook MenuScene::upDateAction;

namespace {

constexpr int kShopWeaponsTab = 0;
constexpr int kMailRedKey = 8;
constexpr float kTileHeight = 110.f;
constexpr size_t kBackgroundCapacity = 29;
constexpr float kPetterX = 160.f;
constexpr float kPetterDown = 1192.f;  // below the top edge, at rest
constexpr float kPetterUp = 1000.f;    // below the top edge, speaking
constexpr float kTipY = 41.f;
// The marquee enters at the first edge and is finished when its right end reaches the second.
constexpr float kTipStart = 512.f;     // left edge of a new pass
constexpr float kTipEnd = 128.f;       // right edge at the end of a pass
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kGreen(0, 255, 0);

const std::vector<std::string> kDigitFrames{
    "mian_common_ui_number_0.png", "mian_common_ui_number_1.png", "mian_common_ui_number_2.png",
    "mian_common_ui_number_3.png", "mian_common_ui_number_4.png", "mian_common_ui_number_5.png",
    "mian_common_ui_number_6.png", "mian_common_ui_number_7.png", "mian_common_ui_number_8.png",
    "mian_common_ui_number_9.png", "mian_common_ui_number_..png"};

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

// The class name of a page, for the log.
std::string className(const MenuPage& page) {
    // MenuPage has virtual methods, so typeid on the reference names the real page class and not
    // the base.
    const char* mangled = typeid(page).name();
    int status = 0;
    // The demangled name comes from malloc and has to be released with free, hence the custom
    // deleter. When demangling fails the raw name is logged instead.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

// The normal picture doubles as the locked one, so locking such a button, as each page swap does
// with the back button, does not change its look.
ClickButton* makeButton(const char* normal, const char* pressed) {
    return ClickButton::create(normal, pressed, normal);
}

}  // namespace

// --- making ------------------------------------------------------------------

engine::Scene* MenuScene::createScene(bool fromLogin) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    MenuScene* layer = create();
    // A layer that could not be built leaves an empty scene, which is still returned; only a
    // missing scene gives null.
    if (layer) scene->addChild(layer);
    if (!fromLogin) {
        PLAY_MUSIC("bgm_home", true);
        return scene;
    }
    if (!layer) return scene;
    // The login backdrop, still in the frame cache, zooms and fades away
    // over the freshly built menu.
    engine::Sprite* splash = engine::Sprite::createWithSpriteFrameName("game_login_back.png");
    if (!splash) return scene;
    const engine::Size size = visibleSize();
    splash->setPosition(size.width / 2.f, size.height - 568.f);
    // Above all that init adds, whose highest layer is the loading mask at 13.
    layer->addChild(splash, 20);
    splash->runAction(engine::ScaleTo::create(kSplashTime, 2.0f));
    // The picture stays opaque for the first half of the zoom and fades during the second, so both
    // end together and the removal comes after them.
    splash->runAction(engine::Sequence::create(engine::DelayTime::create(kSplashTime / 2.f),
                                               engine::FadeTo::create(kSplashTime / 2.f, 0),
                                               engine::CallFunc::create([splash] { removeAndClear(splash); })));
    return scene;
}

MenuScene* MenuScene::create() {
    auto* layer = new (std::nothrow) MenuScene;
    return engine::finishCreate(layer, layer && layer->init());
}

MenuScene::~MenuScene() {
    // The hooks of a layer dropped without leaving the stage must not name it.
    if (_inst == this) {
        _inst = nullptr;
        clearHooks();
    }
    // A layer that never ran still has the marquee moving: its actions
    // would keep the label alive after the layer.
    for (engine::Node* child : _children) child->cleanup();
}

// Closures keyed by name, so that the timers do not keep the layer alive.
void MenuScene::scheduleTick() {
    schedule([this](float dt) { loopCheckAction(dt); }, kTickInterval, kTickKey);
}

bool MenuScene::init() {
    if (!Layer::init()) return false;
    _option_page_open = false;
    _current_page = nullptr;

    // Both atlases have to be loaded before anything is built, because the builders look their
    // pictures up by frame name.
    loadUiAtlas(kAtlas, kAtlasTexture);
    loadUiAtlas(kMailAtlas, kMailAtlasTexture);
    ClickButton::setRedPointFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
        "main_common_red_point.png"));

    _inst = this;

    buildOverlays();
    buildBackground();
    _page_container = engine::Node::create();
    addChild(_page_container, 0);
    if (CenterUIBlocker* shield = CenterUIBlocker::create()) addChild(shield, 0);
    buildTopBar();
    buildBottomBar();
    runTip();
    buildPetter();

    _buy_money_box = BuyMoneyBox::create();
    if (_buy_money_box) addChild(_buy_money_box, 6);

    UserInfo* profile = UserInfo::getInstance();
    profile->updateStar();
    // The hooks hold a plain pointer to this layer, which is why the destructor, onExit and
    // clearAllRes reset them.
    upDateGold = [this](int gold) { setGold(gold); };
    upDateDiamond = [this](int diamonds) { setDiamond(diamonds); };
    upDateAction = [this](int action) { setAction(action); };
    // Has to come after the hooks are set: the counters are built without a text and get one only
    // through a hook.
    profile->useGold(0);
    profile->viewDiamond();
    profile->useAction(0);

    scheduleTick();
    GuideUI::pushButtonByKey("to_main", _back_button);
    engine::TextureCache::getInstance()->removeUnusedTextures();
    return true;
}

// Stacked by z above the pages at 0, the bars at 1 to 4 and the popups at 6: character picker 8,
// message box 11, guide 12, loading mask 13. The layer keeps no pointers to them.
void MenuScene::buildOverlays() {
    if (GuideUI* guide = GuideUI::create()) addChild(guide, 12);
    if (TheMessageBox* box = TheMessageBox::create()) addChild(box, 11);
    if (MenuCharacterSelecter* selecter = MenuCharacterSelecter::create()) addChild(selecter, 8);
    if (LoadingMask* mask = LoadingMask::create()) addChild(mask, 13);
}

void MenuScene::buildBackground() {
    const engine::Size size = visibleSize();
    // The texture of the atlas as loaded (the package may ship it in
    // another form than the one asked for), taken from one of its frames.
    engine::SpriteFrame* tile = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("mian_common_ui_back.png");
    // A batch draws from a single texture, so the sprites put into it have to come from the same
    // atlas as this tile.
    engine::SpriteBatchNode* batch =
        tile ? engine::SpriteBatchNode::create(tile->getTexture(), kBackgroundCapacity) : nullptr;
    if (!batch) return;
    addChild(batch, -2);
    _background = batch;
    // Two extra tiles cover both ends. A height of 1136 gives 12.3, cut to 12 tiles with centres
    // from 0 to 1210, so the top one reaches 1265.
    const int tiles = static_cast<int>(size.height / kTileHeight + 2.f);
    for (int i = 0; i < tiles; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(tile);
        if (!sprite) continue;
        sprite->setPosition(size.width / 2.f, kTileHeight * static_cast<float>(i));
        addToBackground(sprite, 0);
    }
}

// A sprite without a parent after the first step had no batch to go to or was not taken by it; it
// then goes straight onto the layer behind the pages, and its own z is not used.
void MenuScene::addToBackground(engine::Sprite* sprite, int z) {
    if (_background) _background->addChild(sprite, z);
    if (!sprite->getParent()) addChild(sprite, -2);
}

void MenuScene::buildTopBar() {
    const engine::Size size = visibleSize();
    engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("mian_common_ui_top.png");
    // Without the bar the three buttons and counters are not built; the setters test for null and
    // skip them.
    if (!bar) return;
    bar->setPosition(size.width / 2.f, size.height - 47.f);
    addChild(bar, 2);

    // Holds the addresses of the member pointers, so that one loop can create and store all three
    // pairs.
    struct Slot {
        ClickButton** button;
        FloatView** counter;
        float x;
        void (MenuScene::*action)();
    };
    const Slot slots[] = {{&_add_gold_button, &_gold_view, 246.f, &MenuScene::popAddGold},
                          {&_add_diamond_button, &_diamond_view, 422.f, &MenuScene::popAddDiamond},
                          {&_add_action_button, &_action_view, 610.f, &MenuScene::popAddAction}};
    for (const Slot& slot : slots) {
        ClickButton* button = makeButton("mian_common_ui_add_0.png", "mian_common_ui_add_1.png");
        if (button) {
            button->setPosition(slot.x, 54.f);
            // Copied out because the table is local and gone by the time the button is pressed.
            auto action = slot.action;
            button->setReleasedCallBack([this, action] { (this->*action)(); });
            bar->addChild(button);
        }
        *slot.button = button;
        FloatView* counter = FloatView::create(kDigitFrames);
        if (counter) {
            counter->setViewType(0.f);
            counter->setPosition(slot.x - 18.f, 54.f);
            bar->addChild(counter);
        }
        *slot.counter = counter;
    }
    // The stamina value stands against the maximum mark, not the button.
    if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("mian_common_ui_action_max.png")) {
        mark->setColor(engine::Color3B(0, 195, 244));
        mark->setAnchorPoint(Vec2(1.f, 0.5f));
        mark->setPosition(592.f, 54.f);
        bar->addChild(mark);
        // Moves the counter away from its place beside the button: with a mark 60 wide it stands
        // at 532, at the mark's left edge.
        if (_action_view) _action_view->setPosition(592.f - mark->getContentSize().width, 54.f);
    }
}

void MenuScene::buildBottomBar() {
    const engine::Size size = visibleSize();
    // The plate lies at 1, the running text at 3 and the mask at 4, so the text moves over the
    // plate and passes under the mask.
    if (engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("mian_common_ui_bottom_back.png")) {
        plate->setPosition(size.width / 2.f, 51.f);
        addChild(plate, 1);
    }
    _tip_label = engine::Label::createWithTTF(DataController::readStrFromId("Offline_Tag"), "fonts/text.ttf", 25.f);
    if (_tip_label) {
        _tip_label->setColor(kRed);
        _tip_label->setPosition(size.width / 2.f, kTipY);
        addChild(_tip_label, 3);
    }
    engine::Sprite* mask = engine::Sprite::createWithSpriteFrameName("mian_common_ui_bottom_mask.png");
    if (!mask) return;
    mask->setPosition(size.width / 2.f, 51.f);
    addChild(mask, 4);
    // Gets no callback here; resetBackCall or resetBackCallToMail decides what a press does.
    _back_button = makeButton("mian_common_ui_quit_0.png", "mian_common_ui_quit_1.png");
    if (_back_button) {
        _back_button->setPosition(54.f, 41.f);
        mask->addChild(_back_button);
    }
    _option_button = makeButton("mian_common_ui_option_0.png", "mian_common_ui_option_1.png");
    if (_option_button) {
        _option_button->setPosition(586.f, 41.f);
        _option_button->setReleasedCallBack([this] { toOptionPage(); });
        mask->addChild(_option_button);
    }
}

// The figure starts at its resting height, which on a screen 1136 high is -56, below the visible
// edge. Its text starts hidden, and showPetter brings both out.
void MenuScene::buildPetter() {
    const engine::Size size = visibleSize();
    _petter = engine::Sprite::createWithSpriteFrameName("mian_common_ui_tamberlyn.png");
    if (_petter) {
        _petter->setPosition(kPetterX, size.height - kPetterDown);
        addToBackground(_petter, 2);
    }
    _petter_label = engine::Label::createWithTTF(DataController::readStrFromId("10120"), "fonts/text.ttf", 20.f);
    if (_petter_label) {
        _petter_label->setColor(engine::Color3B(127, 134, 95));
        _petter_label->setMaxLineWidth(284.f);
        // Anchored at the top left, so a text that wraps at 284 grows downwards from a fixed first
        // line.
        _petter_label->setAnchorPoint(Vec2(0.f, 1.f));
        _petter_label->setPosition(320.f, size.height - 886.f);
        _petter_label->setVisible(false);
        addChild(_petter_label, -1);
    }
}

// --- leaving ---------------------------------------------------------------

void MenuScene::onExit() {
    // The hooks are this layer's while it is the instance; a newer menu
    // made before this one left keeps its own.
    if (_inst == this) clearHooks();
    // The children go before the frames and textures, since a texture they still hold would
    // survive the sweep.
    removeAllChildrenWithCleanup(true);
    forgetChildren();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The first popup's atlas is dropped here too, along with the menu's own.
    frames->removeSpriteFramesFromFile(kAtlas);
    frames->removeSpriteFramesFromFile(FirstBox::kAtlas);
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    Layer::onExit();
    // Cleared last, so the layer can still be reached through _inst while its children leave.
    if (_inst == this) _inst = nullptr;
}

// Empties the layer without taking it off the stage. Both timers have to stop, because leaving is
// what would otherwise end them, and with the container null replacePage returns at once.
void MenuScene::clearAllRes() {
    clearHooks();
    unschedule(kTickKey);
    // A switch still waiting would build into the container that goes now.
    unschedule(kSwitchKey);
    removeAllChildrenWithCleanup(true);
    forgetChildren();
    dropAllArt();
}

// Only nulls the pointers and removes nothing, so it has to follow the removal of the children.
void MenuScene::forgetChildren() {
    _page_container = nullptr;
    _gold_view = _diamond_view = _action_view = nullptr;
    _tip_label = _petter_label = nullptr;
    _add_gold_button = _add_diamond_button = _add_action_button = nullptr;
    _back_button = _option_button = nullptr;
    _buy_money_box = nullptr;
    _petter = nullptr;
    _current_page = nullptr;
    _first_box = nullptr;
    _background = nullptr;
}

void MenuScene::clearHooks() {
    upDateGold = emptySetMoney;
    upDateDiamond = emptySetMoney;
    upDateAction = emptySetMoney;
}

// --- pages -------------------------------------------------------------------

void MenuScene::replacePage(const PageFactory& factory) {
    if (!_page_container) return;  // handed over or left: nothing to show pages in
    // No check runs while pages change; replacePage_E starts the timer again at its end.
    unschedule(kTickKey);
    UserInfo::getInstance()->_time_check_pending = false;
    unschedule(kSwitchKey);
    LoadingMask::popLoading();
    // Stays locked until replacePage_E is through, so back cannot be pressed in the middle of a
    // swap.
    if (_back_button) _back_button->lockButton();
    hidePetter();
    // The latest request wins. If a second one comes 0.2 s into the 0.3 s wait, the wait starts
    // over and only the second page is built, 0.5 s after the first request.
    _page_factory = factory;
    // With no page on show there is no exit animation to wait for, so the new page is built at
    // once.
    if (_page_container->getChildrenCount() == 0)
        replacePage_E(0.f);
    else
        replacePage_S();
}

void MenuScene::replacePage_S() {
    if (_current_page) _current_page->PageOut();
    unschedule(kSwitchKey);
    schedule([this](float dt) { replacePage_E(dt); }, kSwitchWait, kSwitchKey);
}

void MenuScene::replacePage_E(float) {
    // The timer would repeat, so it is taken off at its first run.
    unschedule(kSwitchKey);
    if (!_page_container) return;
    // The old page leaves the stage first, and its exit drops its atlases
    // before the new page loads its own.
    _page_container->removeAllChildrenWithCleanup(true);
    // Nulled before the factory runs, so that code called while the new page is being built does
    // not reach the removed one.
    _current_page = nullptr;
    MenuPage* page = _page_factory ? _page_factory() : nullptr;
    // The container is tested again after the factory: one that emptied the menu through
    // clearAllRes would leave nothing to add the page to.
    if (page && _page_container) {
        _current_page = page;
        _page_container->addChild(page);
        engine::log("menu", "page " + className(*page));
        page->PageIn();
    } else {
        // No page will leave to clear the option flag, and back must lead
        // somewhere.
        _option_page_open = false;
        resetBackCall();
    }
    // Runs for a failed build too, so the menu does not stay locked or under the loading mask.
    if (_back_button) _back_button->unlockButton();
    LoadingMask::hideLoading();
    scheduleTick();
}

void MenuScene::backToMainPage() { replacePage(&MenuMainPage::create); }

// True tells the caller to stop, and by then the login prompt has been asked for; callers need no
// message of their own.
bool MenuScene::loginGateCloses() {
    UserInfo* profile = UserInfo::getInstance();
    if (profile->_login_type != -1) return false;
    profile->pushLoginMode();
    return true;
}

void MenuScene::toOptionPage() {
    // The login is tested first, so an offline press does not set the flag. While the flag is set,
    // more presses do not rebuild the option page.
    if (loginGateCloses() || _option_page_open) return;
    _option_page_open = true;
    replacePage(&MenuOptionPage::create);
}

// The mail opens as a popup over the current page and not through replacePage, so that page stays
// in place underneath.
void MenuScene::onMailButton() {
    if (loginGateCloses() || !_page_container) return;
    MenuOptionMail* mail = MenuOptionMail::createPage();
    if (!mail) return;
    addChild(mail, 4);
    mail->popUp();
}

void MenuScene::popAddGold() {
    if (_buy_money_box) _buy_money_box->showGold();
}

void MenuScene::popAddAction() {
    if (_buy_money_box) _buy_money_box->showAction();
}

void MenuScene::popAddDiamond() {
    if (loginGateCloses()) return;
    // A page factory takes no arguments, so the tab is bound inside the closure.
    replacePage([] { return MenuShopPage::createPage(kShopWeaponsTab); });
}

void MenuScene::popFirst() {
    // Stricter than loginGateCloses: type 0 is turned away as well as -1, and no login prompt is
    // raised.
    if (!_page_container || UserInfo::getInstance()->_login_type <= 0) return;
    FirstBox* box = FirstBox::create();
    if (!box) return;
    _first_box = box;
    addChild(box, 6);
    box->setVisible(true);
    box->_touch_listener->setEnabled(true);
    // The banner slides in only when the popup starts at its banner step; at other steps just the
    // fade below runs.
    if (box->_step == FirstBox::kBanner) {
        box->_banner_button->unlockButton();
        box->_banner_button->runAction(
            engine::EaseSineOut::create(engine::MoveTo::create(FirstBox::kMoveTime, box->bannerPosition())));
    }
    // Also cancels a close that the popup's init started.
    box->stopAllActions();
    // Has to start after the stop above, which would otherwise cancel this fade as well.
    box->runAction(engine::FadeTo::create(FirstBox::kMoveTime, FirstBox::kShownOpacity));
    if (box->_step == FirstBox::kNothing) box->hideBack();
}

void MenuScene::loopCheckAction(float) { UserInfo::getInstance()->updateActionCooling(); }

// --- chrome --------------------------------------------------------------------

void MenuScene::resetBackCall() {
    if (!_back_button) return;
    _back_button->setFrameNormal("mian_common_ui_quit_0.png");
    _back_button->setFramePressed("mian_common_ui_quit_1.png");
    _back_button->setFrameLocked("mian_common_ui_quit_0.png");
    _back_button->setReleasedCallBack([this] { backToMainPage(); });
    // The button may have served as the mail button before, and that role's red point must not
    // stay on a back button.
    _back_button->removeRedPoint();
}

// Gives the same button the mail role: other pictures, another callback and, through
// checkMailButton, a red point while mail is unread.
void MenuScene::resetBackCallToMail() {
    if (!_back_button) return;
    _back_button->setFrameNormal("mian_common_ui_mail_0.png");
    _back_button->setFramePressed("mian_common_ui_mail_1.png");
    _back_button->setFrameLocked("mian_common_ui_mail_0.png");
    _back_button->setReleasedCallBack([this] { onMailButton(); });
    checkMailButton();
}

void MenuScene::checkMailButton() {
    UserInfo* profile = UserInfo::getInstance();
    // Refreshes the mail entry before it is read, and does so even when there is no button to
    // mark.
    profile->updataMailRed();
    const bool unread = profile->_tip_data[kMailRedKey] != 0;  // adds the key when missing
    if (!_back_button) return;
    if (unread)
        _back_button->showRedPoint();
    else
        _back_button->removeRedPoint();
}

// The text is set at once but shown only when the figure has risen. On a screen 1136 high it
// climbs from -56 to 136.
void MenuScene::showPetter(const std::string& text) {
    if (!_petter) return;
    if (_petter_label) _petter_label->setString(text);
    // Cancels a slide still under way, so that a hide and a show do not pull the figure both ways.
    _petter->stopAllActions();
    engine::Label* label = _petter_label;
    _petter->runAction(engine::Sequence::create(
        engine::EaseSineIn::create(
            engine::MoveTo::create(kPetterMove, Vec2(kPetterX, visibleSize().height - kPetterUp))),
        engine::CallFunc::create([label] {
            if (label) label->setVisible(true);
        })));
}

// The text disappears at once, before the figure sinks. Stopping the actions also drops a show in
// progress, whose last step would otherwise bring the text back.
void MenuScene::hidePetter() {
    if (_petter_label) _petter_label->setVisible(false);
    if (!_petter) return;
    _petter->stopAllActions();
    _petter->runAction(engine::EaseSineIn::create(
        engine::MoveTo::create(kPetterMove, Vec2(kPetterX, visibleSize().height - kPetterDown))));
}

void MenuScene::runTip() {
    if (!_tip_label) return;
    _tip_label->stopAllActions();
    // May change the text, so the width has to be measured after it and anew for each pass.
    UserInfo::getInstance()->setTipView(_tip_label);
    const float width = _tip_label->getContentSize().width;
    // Positions are centres, hence the half widths. A text 200 wide starts at 612 with its left
    // edge at 512 and ends at 28 with its right edge at 128.
    _tip_label->setPosition(kTipStart + width / 2.f, kTipY);
    // The path is the span plus the text's own width, 584 for a width of 200, so long and short
    // texts move at the same speed.
    const float seconds = (kTipStart - kTipEnd + width) / kTipSpeed;
    _tip_label->runAction(
        engine::Sequence::create(engine::MoveTo::create(seconds, Vec2(kTipEnd - width / 2.f, kTipY)),
                                 engine::CallFunc::create([this] { runTip(); })));
}

void MenuScene::setGold(int gold) {
    if (_gold_view) _gold_view->setString(std::to_string(gold));
}

void MenuScene::setDiamond(int diamonds) {
    // Below 0 the count is not known yet.
    if (_diamond_view) _diamond_view->setString(diamonds < 0 ? "...." : std::to_string(diamonds));
}

void MenuScene::setAction(int action) {
    if (!_action_view) return;
    // Only the number on show is capped; the profile's value is not touched.
    const int shown = std::min(action, kMaxShownAction);
    _action_view->setString(std::to_string(shown));
    // Up to 20 is red, 21 to 120 white and 121 or more green, judged on the capped number.
    _action_view->setNumberColor(shown <= 20 ? kRed : shown <= 120 ? kWhite : kGreen);
}
