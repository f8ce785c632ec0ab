/*
 * Builds the tab panel by panel in init(), then lets onBindingButton() bring the labels in line
 * with the profile, so the first fill and later refreshes share one path. Button releases lead to
 * popups on the menu scene, to confirm boxes or to the share poll. Popups and confirm boxes may
 * answer after the tab has gone, so their callbacks go through a NodeHandle, while the tab's own
 * buttons and its poll capture this directly. A node that could not be made stays null, so later
 * methods test the pointers before use.
 */
#include "login/MenuOptionPageAccount.h"

#include <new>

#include "app/AccountTools.h"
#include "app/EventLogManage.h"
#include "data/DataController.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/NodeHandle.h"
#include "engine/TextureCache.h"
#include "login/LoginScene.h"
#include "login/MenuOptionBinding.h"
#include "login/ReLoginScene.h"
#include "login/RedeemCodeCell.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/LoadingMask.h"
#include "ui/NodePlacement.h"
#include "ui/TheMessageBox.h"

using engine::Color3B;
using engine::Vec2;

// Read in two places: when the share button is built and on each label refresh for login type 2. A
// change of tag therefore reaches the label at the next refresh, but not a share button that
// already exists.
std::string MenuOptionPageAccount::_ptag = "0";

namespace {

const char* const kTag = "login";
const char* const kFont = "fonts/text.ttf";
constexpr float kNameSize = 32.f;
constexpr float kPanelTextSize = 20.f;
constexpr float kPanelTextWidth = 400.f;

// A button from its "_0" (normal) and "_1" (pressed and locked) frames.
ClickButton* stemButton(const std::string& stem) {
    return ClickButton::create(stem + "_0.png", stem + "_1.png", stem + "_1.png");
}

// Both anchors passed in have x 0, so the text starts at the given point and grows to the right
// whatever its length.
engine::Label* leftLabel(const std::string& text, float size, engine::Node* parent, const Vec2& at,
                         const Vec2& anchor) {
    return ui::placed(engine::Label::createWithTTF(text, kFont, size), parent, at, anchor);
}

}  // namespace

// A failed nothrow allocation gives null, and the && keeps init() from being called on it.
MenuOptionPageAccount* MenuOptionPageAccount::createPage() {
    auto* tab = new (std::nothrow) MenuOptionPageAccount;
    return engine::finishCreate(tab, tab && tab->init());
}

// --- building ------------------------------------------------------------------

bool MenuOptionPageAccount::init() {
    if (!engine::Node::init()) return false;
    // Set before the builders run, since each of them works out its panel position from it.
    _visible_size = engine::Director::getInstance()->getVisibleSize();
    buildNamePanel();
    // The positions count down from the top edge: at a visible height of 960 this panel sits at y
    // 470 and the update panel at y 325.
    _redeem_panel = buildTextPanel(_visible_size.height - 490.f, "10116", "Menu_Option_Page_account_bt_mail",
                                   &MenuOptionPageAccount::onMailButton, &_redeem_label, &_redeem_button);
    _update_panel = buildTextPanel(_visible_size.height - 635.f, "10117", "Menu_Option_Page_account_bt_update",
                                   &MenuOptionPageAccount::onUpdateButton, &_update_label, &_update_button);
    buildContactPanel();
    // Runs after the builders because it writes to the labels and the bind button they create.
    onBindingButton();
    if (MenuScene* menu = MenuScene::getInstance()) menu->resetBackCall();
    return true;
}

// The labels and buttons are children of the panel and use its coordinates, so without the panel
// none of them is made and their pointers stay null. init() still succeeds and the tab shows its
// other panels.
void MenuOptionPageAccount::buildNamePanel() {
    const float w = _visible_size.width, h = _visible_size.height;
    _name_panel = ui::placed(engine::Sprite::createWithSpriteFrameName("Menu_Option_Page_account_name_bg.png"), this,
                             Vec2(w / 2.f, h - 303.f));
    if (!_name_panel) {
        engine::logError(kTag, "account tab: the name panel could not be made");
        return;
    }
    const Vec2 leftMiddle(0.f, 0.5f);
    _nickname_label =
        leftLabel(UserInfo::getInstance()->_nickname, kNameSize, _name_panel, Vec2(190.f, 155.f), leftMiddle);
    _binding_label = leftLabel(kBindingText, kNameSize, _name_panel, Vec2(190.f, 66.f), leftMiddle);

    // Each row ties a frame stem and position to the method run on release and to the member that
    // keeps the button.
    const struct {
        const char* stem;
        Vec2 at;
        void (MenuOptionPageAccount::*onRelease)();
        ClickButton** slot;
    } buttons[] = {
        {"Menu_Option_Page_account_bt_name", Vec2(563.f, 157.f), &MenuOptionPageAccount::onChangeName, &_rename_button},
        {"Menu_Option_Page_account_bt_bd", Vec2(477.f, 68.f), &MenuOptionPageAccount::onBdButton, &_bind_button},
        {"Menu_Option_Page_account_bt_zx", Vec2(563.f, 68.f), &MenuOptionPageAccount::onLoginButton, &_logout_button},
    };
    for (const auto& b : buttons) {
        ClickButton* button = ui::placed(stemButton(b.stem), _name_panel, b.at);
        if (!button) continue;
        // Copied out of the row because the table is local to this method, while the callback runs
        // long after it has returned.
        const auto onRelease = b.onRelease;
        button->setReleasedCallBack([this, onRelease] { (this->*onRelease)(); });
        *b.slot = button;
    }
}

// Writes through label and button only once the panel exists; on a null return both members keep
// their null. The handler is a member pointer, so one builder serves both panels.
engine::Sprite* MenuOptionPageAccount::buildTextPanel(float y, const char* textId, const char* buttonStem,
                                                      void (MenuOptionPageAccount::*onPress)(), engine::Label** label,
                                                      ClickButton** button) {
    engine::Sprite* panel =
        ui::placed(engine::Sprite::createWithSpriteFrameName("Menu_Option_Page_account_mail_bg.png"), this,
                   Vec2(_visible_size.width / 2.f, y));
    if (!panel) return nullptr;
    *label = leftLabel(DataController::readStrFromId(textId), kPanelTextSize, panel, Vec2(25.f, 106.f), Vec2(0.f, 1.f));
    // The label hangs from its top left corner, so longer text wraps at this width and extends
    // downwards.
    if (*label) (*label)->setMaxLineWidth(kPanelTextWidth);
    *button = ui::placed(stemButton(buttonStem), panel, Vec2(518.f, 69.f));
    if (*button) (*button)->setReleasedCallBack([this, onPress] { (this->*onPress)(); });
    return panel;
}

void MenuOptionPageAccount::buildContactPanel() {
    _contact_panel = ui::placed(engine::Sprite::createWithSpriteFrameName("Menu_Option_Page_account_contact_bg.png"),
                                this, Vec2(_visible_size.width / 2.f, _visible_size.height - 780.f));
    // The panel itself appears for every login type. onBindingButton() does not come back to this
    // choice, so an account bound while the tab is open gets its share button with the next tab
    // built.
    if (!_contact_panel || UserInfo::getInstance()->_login_type <= 1) return;
    // The tag is a cache key here, never a path: a frame the atlases lack
    // shows the placeholder.
    _share_button = ui::placed(stemButton(_ptag + "_share"), _contact_panel, Vec2(309.f, 70.f));
    if (_share_button) _share_button->setReleasedCallBack([this] { doShare(); });
}

// Stops the poll first, then drops the nodes and nulls the pointers to them, so that a late call
// such as onBindingButton() finds null instead of a removed node.
void MenuOptionPageAccount::onExit() {
    unschedule(kSharePollKey);
    removeAllChildrenWithCleanup(true);
    _name_panel = _redeem_panel = _update_panel = _contact_panel = nullptr;
    _nickname_label = _binding_label = _redeem_label = _update_label = nullptr;
    _rename_button = _bind_button = _logout_button = _redeem_button = _update_button = _share_button = nullptr;
    // Comes after the children are removed, so textures that only they were using can count as
    // unused.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Node::onExit();
}

// --- the labels --------------------------------------------------------------------

void MenuOptionPageAccount::onBindingButton() {
    const UserInfo* profile = UserInfo::getInstance();
    // Done before the login type is looked at, so a new nickname shows for every type.
    if (_nickname_label) _nickname_label->setString(profile->_nickname);
    if (profile->_login_type < 1) return;
    if (profile->_login_type == 2) {
        if (_binding_label) {
            _binding_label->setString(DataController::readStrFromId(_ptag));
            _binding_label->setColor(_ptag == kBoundTag ? Color3B(0, 192, 255) : Color3B(0, 255, 0));
        }
        if (_bind_button) {
            _bind_button->setVisible(false);
            _bind_button->lockButton();
        }
        return;
    }
    // Reached for type 1 and for types above 2.
    if (_binding_label) {
        _binding_label->setString(DataController::readStrFromId("10121"));
        _binding_label->setColor(Color3B(255, 0, 0));
    }
}

// --- the popups ----------------------------------------------------------------------

void MenuOptionPageAccount::onChangeName() { openBinding(UserInfo::getInstance()->_login_type == 2); }

// Opens the popup in its plain mode whatever the login type, unlike onChangeName(), which asks for
// rename mode when the type is 2.
void MenuOptionPageAccount::onBdButton() { openBinding(false); }

// The popup becomes a child of the menu, not of the tab, so it can still be open when the tab
// leaves. Without a menu scene no popup is created and the call only logs an error.
void MenuOptionPageAccount::openBinding(bool rename) {
    MenuScene* menu = MenuScene::getInstance();
    MenuOptionBinding* popup = menu ? MenuOptionBinding::createPage() : nullptr;
    if (!popup) {
        engine::logError(kTag, "account tab: the binding popup could not be opened");
        return;
    }
    menu->addChild(popup, kBindingZ);
    popup->popUp();
    // Called after the popup has been added and opened, so it switches a popup that is already on
    // the menu.
    if (rename) popup->ChangeName();
    const engine::NodeHandle<MenuOptionPageAccount> self(this);
    popup->_done_callback = [self] {
        if (MenuOptionPageAccount* tab = self.get()) tab->onBindingButton();
    };
}

// No completion callback is set here, since redeeming a code changes nothing that this tab
// displays.
void MenuOptionPageAccount::onMailButton() {
    MenuScene* menu = MenuScene::getInstance();
    RedeemCodeCell* popup = menu ? RedeemCodeCell::create() : nullptr;
    if (!popup) {
        engine::logError(kTag, "account tab: the redeem-code popup could not be opened");
        return;
    }
    menu->addChild(popup, kRedeemZ);
    popup->popUpPage();
}

// --- logout and upload -----------------------------------------------------------

void MenuOptionPageAccount::onLoginButton() {
    const engine::NodeHandle<MenuOptionPageAccount> self(this);
    TheMessageBox::pushConfirm(
        DataController::readStrFromId("10115"),
        [self] {
            if (MenuOptionPageAccount* tab = self.get()) tab->onLoginOver();
        },
        MessageEmptyCall);
}

void MenuOptionPageAccount::onLoginOver() {
    EventLogManage::logSignOff();
    // The false goes to the re-login scene as its automatic-login flag, so the login scene that
    // follows is entered without automatic login.
    LoginScene::fadeInto(ReLoginScene::createScene(false), "re-login");
    UserInfo::getInstance()->AutoUpdata();
}

void MenuOptionPageAccount::onUpdateButton() {
    const engine::NodeHandle<MenuOptionPageAccount> self(this);
    TheMessageBox::pushConfirm(
        DataController::readStrFromId("10142"),
        [self] {
            if (MenuOptionPageAccount* tab = self.get()) tab->upDateStart();
        },
        MessageEmptyCall);
}

void MenuOptionPageAccount::upDateStart() { UserInfo::getInstance()->UpdateStart(); }

// --- sharing -------------------------------------------------------------------------

void MenuOptionPageAccount::doShare() {
    AccountTools::tryShareTheGame();
    // Reset for each share, or a second attempt would start with the ticks of the first and give
    // up early.
    _share_poll_count = 0;
    LoadingMask::popLoading();
    schedule([this](float dt) { checkShareStep(dt); }, kSharePoll, kSharePollKey);
}

// A completed share ends the poll whether or not it succeeded, but only a successful one advances
// the daily task.
void MenuOptionPageAccount::checkShareStep(float) {
    if (AccountTools::getLoginComplete()) {
        if (AccountTools::getLoginSuccess()) UserInfo::getInstance()->updateDailyTaskByType(kShareTask, 1);
        unschedule(kSharePollKey);
        LoadingMask::hideLoading();
        return;
    }
    // With kShareTicks at 3, ticks one to three count to 1, 2 and 3 and return here; the fourth
    // makes it 4 and falls through to give up, about four seconds after the start.
    if (++_share_poll_count <= kShareTicks) return;
    unschedule(kSharePollKey);
    LoadingMask::hideLoading();
}
