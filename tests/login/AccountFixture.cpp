/*
 * Puts a test in front of a running menu scene with a signed-in guest profile, and gives it
 * helpers that act through touches and read back what the screen and the stores hold. SetUp fills
 * the profile singleton first and starts the menu last; buildTab then hangs an account tab into
 * that menu, and openBinding goes on from the tab to its popup. The profile, the page tag and the
 * guide flag outlive a single test, so SetUp and TearDown both reset them.
 */
#include "AccountFixture.h"

#include "data/DataController.h"
#include "host/CredentialStore.h"
#include "profile/ProfileText.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/LoadingMask.h"
#include "ui/TheMessageBox.h"
#include "ui/UiAtlas.h"

namespace login_test {

namespace {

// Clears the account and daily task fields of the singleton. _login_type is left as it is;
// buildTab sets it for each tab.
void resetProfileAccount() {
    UserInfo* profile = UserInfo::getInstance();
    profile->_user_id.clear();
    profile->_token.clear();
    profile->_nickname.clear();
    profile->_account.clear();
    profile->_password.clear();
    profile->_quick_account.clear();
    profile->_daily_tasks.clear();
    profile->_daily_task_index.clear();
    profile->_daily_tasks_by_type.clear();
}

}  // namespace

void AccountFixture::SetUp() {
    MenuFixture::SetUp();
    // A skip or a fatal failure in the base set-up returns only from that function, so it is asked
    // for here before anything builds on it.
    if (IsSkipped() || HasFatalFailure()) return;
    hostAccount.install();
    MenuOptionPageAccount::_ptag = "0";
    GuideUI::_guide_is_running = false;
    // The options page loads this for its tabs.
    ASSERT_NE(loadUiAtlas(MenuOptionPageAccount::kAtlas, MenuOptionPageAccount::kAtlasTexture), nullptr);

    UserInfo* profile = UserInfo::getInstance();
    resetProfileAccount();
    profile->_user_id = "U&7";
    profile->_token = "t=k";
    profile->_nickname = "Player One";
    profile->_account = kGuest;
    profile->_quick_account = kGuest;
    ASSERT_TRUE(profile->saveLoginInfo());
    menu = runMenu();
}

void AccountFixture::TearDown() {
    MenuOptionPageAccount::_ptag = "0";
    GuideUI::_guide_is_running = false;
    resetProfileAccount();
    MenuFixture::TearDown();
}

MenuOptionPageAccount* AccountFixture::buildTab(int loginType, const std::string& tag) {
    UserInfo::getInstance()->_login_type = loginType;
    MenuOptionPageAccount::_ptag = tag;
    MenuOptionPageAccount* tab = MenuOptionPageAccount::createPage();
    EXPECT_NE(tab, nullptr);
    // EXPECT_NE records a failure but runs on, so a null tab is caught here before it is used.
    if (!tab || !menu) return nullptr;
    menu->_page_container->addChild(tab);
    step(2);
    return tab;
}

MenuOptionBinding* AccountFixture::openBinding(int loginType, bool rename) {
    tab = buildTab(loginType, "0");
    if (!tab) return nullptr;
    tapNode(rename ? tab->_rename_button : tab->_bind_button);
    // The popup is looked up right after the tap and then given 15 frames to slide in; the result
    // is null when the tap opened none.
    MenuOptionBinding* popup = binding();
    step(15);
    return popup;
}

void AccountFixture::loginOnPlatform(MenuOptionBinding* popup, bool succeeds) {
    hostAccount.completeAfter(0, succeeds);
    tapNode(popup->_platform0_button);
    // Ends as soon as the popup drops its poll and after 20 frames at the latest, so a poll that
    // goes on cannot hang the test.
    for (int i = 0; i < 20 && popup->isScheduled(MenuOptionBinding::kPollKey); ++i) step(1);
}

MenuOptionBinding* AccountFixture::binding() {
    MenuScene* layer = MenuScene::getInstance();
    if (!layer) return nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* popup = dynamic_cast<MenuOptionBinding*>(child)) return popup;
    return nullptr;
}

RedeemCodeCell* AccountFixture::redeem() {
    MenuScene* layer = MenuScene::getInstance();
    if (!layer) return nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* popup = dynamic_cast<RedeemCodeCell*>(child)) return popup;
    return nullptr;
}

void AccountFixture::tapNow(const engine::Node* node) {
    // The place is read once and both touches wait for the same step, so the node cannot move away
    // between down and up.
    const engine::Vec2 at = onScreen(node);
    engine::Director* d = engine::Director::getInstance();
    d->queueDesignTouch(Phase::Began, 0, at);
    d->queueDesignTouch(Phase::Ended, 0, at);
    step(1);
}

void AccountFixture::pressBoxOk() {
    step(15);
    TheMessageBox* box = TheMessageBox::getInstance();
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(box && box->isListening());
    tapNode(box->getOkButton());
}

void AccountFixture::pressBoxConfirm() {
    step(15);
    TheMessageBox* box = TheMessageBox::getInstance();
    ASSERT_TRUE(box && box->isListening());
    tapNode(box->getConfirmButton());
}

void AccountFixture::pressBoxCancel() {
    step(15);
    TheMessageBox* box = TheMessageBox::getInstance();
    ASSERT_TRUE(box && box->isListening());
    tapNode(box->getCancelButton());
}

void AccountFixture::dismissBox() {
    // The OK callback is replaced before the press, because the press is what would run it.
    TheMessageBox::setOKCall(MessageEmptyCall);
    pressBoxOk();
}

// Empty for no box, for one that is not listening and for one without a label.
std::string AccountFixture::boxText() {
    const TheMessageBox* box = TheMessageBox::getInstance();
    return box && box->isListening() && box->getMessageLabel() ? box->getMessageLabel()->getString() : "";
}

std::string AccountFixture::boxTitle() {
    const TheMessageBox* box = TheMessageBox::getInstance();
    return box && box->isListening() && box->getTitleLabel() ? box->getTitleLabel()->getString() : "";
}

bool AccountFixture::overlayBlocking() {
    const LoadingMask* mask = LoadingMask::getInstance();
    return mask && mask->isBlockingTouches();
}

std::string AccountFixture::text(const std::string& id) { return DataController::readStrFromId(id); }

std::string AccountFixture::storedFile(const std::string& name) {
    std::string value;
    DataController::readDataFromCodedFile(name, value);
    return value;
}

// A missing password and a stored empty one both read as an empty string.
std::string AccountFixture::storedPassword() {
    return host::CredentialStore::get(profile_text::file::kPassword).value_or("");
}

}  // namespace login_test
