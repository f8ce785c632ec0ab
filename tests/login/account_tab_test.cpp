// The options page's account tab over a running menu: the binding labels by
// login type and account tag, the share button, which popup each button
// opens, logout and upload behind their confirm boxes, and the share poll.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AccountFixture.h"
#include "app/AccountTools.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "login/ReLoginScene.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"

namespace login_test {
namespace {

using engine::Color3B;

// Drives the account tab by taps or direct handler calls, then reads the result from its widgets,
// the box on screen, the scripted requests and the fake host's recorded calls. buildTab sets the
// login type and tag a tab starts from, and both stay behind in shared state: the UserInfo
// singleton and the static _ptag. Tests with a table therefore set them anew on each pass and take
// the old tab off the menu before the next. Time passes only through step, at 60 frames a second,
// so a poll or a fade ends on a known frame.
class AccountTab : public AccountFixture {};

bool sameColor(const Color3B& a, const Color3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The two bound rows differ only in the tag, which shows that the colour comes from the tag and
// not from the login type. A tag alone is not enough: with type 1 and "Platform_2" the label is
// still the red text 10121 and the bind button stays.
TEST_F(AccountTab, TheBindingLabelsFollowTheLoginTypeAndTheTag) {
    struct Case {
        int loginType;
        const char* tag;
        const char* textId;  // null: "BINDING" as built
        Color3B color;
        bool bindShown;
        bool share;
    } cases[] = {
        {-1, "0", nullptr, Color3B(255, 255, 255), true, false},
        {1, "Platform_2", "10121", Color3B(255, 0, 0), true, false},
        {2, "Platform_2", "Platform_2", Color3B(0, 192, 255), false, true},
        {2, "Platform_7", "Platform_7", Color3B(0, 255, 0), false, true},
    };
    for (const Case& c : cases) {
        MenuOptionPageAccount* tab = buildTab(c.loginType, c.tag);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->_nickname_label->getString(), "Player One") << c.loginType;
        EXPECT_EQ(tab->_binding_label->getString(), c.textId ? text(c.textId) : "BINDING") << c.tag;
        EXPECT_TRUE(sameColor(tab->_binding_label->getColor(), c.color)) << c.loginType << " " << c.tag;
        EXPECT_EQ(tab->_bind_button->isVisible(), c.bindShown) << c.loginType;
        // Hidden and locked go together: a bound account's bind button must neither show nor take
        // a touch.
        EXPECT_EQ(tab->_bind_button->isLocked(), !c.bindShown) << c.loginType;
        // Fatal on a mismatch, because the frame checks below dereference the share button
        // whenever the row expects one.
        ASSERT_EQ(tab->_share_button != nullptr, c.share) << c.loginType;
        if (c.share) {
            // The tag names the frames, whether the package has them or not.
            engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
            EXPECT_EQ(tab->_share_button->getFrameNormal(),
                      frames->getSpriteFrameByName(std::string(c.tag) + "_share_0.png"));
            EXPECT_EQ(tab->_share_button->getFramePressed(),
                      frames->getSpriteFrameByName(std::string(c.tag) + "_share_1.png"));
        }
        tab->removeFromParent();
    }
}

TEST_F(AccountTab, TheShareButtonComesOnlyWithTheTabBuiltForABoundAccount) {
    MenuOptionPageAccount* tab = buildTab(1, "Platform_2");
    // Bound while the tab is open: the labels turn, the button waits for
    // the next build.
    UserInfo::getInstance()->_login_type = 2;
    // Called directly, the handler reads the login type just written and the tag from buildTab,
    // and redoes the labels and the bind button in place. It creates no share button.
    tab->onBindingButton();
    EXPECT_EQ(tab->_binding_label->getString(), text("Platform_2"));
    EXPECT_FALSE(tab->_bind_button->isVisible());
    EXPECT_EQ(tab->_share_button, nullptr);
    EXPECT_NE(buildTab(2, "Platform_2")->_share_button, nullptr);
}

TEST_F(AccountTab, RenameOpensTheRenamePanelOnlyForABoundAccount) {
    const float w = width(), h = height();
    struct Case {
        int loginType;
        bool rename;  // else the bind button
        // Where the holder comes to rest tells which panel is showing. On a screen 1000 wide, 500
        // centres the platform choice and -500 centres the rename panel, one screen further right
        // on the holder.
        float holderTo;
    } cases[] = {
        {1, true, w / 2.f},   // not bound: the platform choice
        {2, true, -w / 2.f},  // bound: the rename panel
        {1, false, w / 2.f},
        {0, false, w / 2.f},
    };
    for (const Case& c : cases) {
        MenuOptionPageAccount* tab = buildTab(c.loginType, "Platform_2");
        tapNode(c.rename ? tab->_rename_button : tab->_bind_button);
        MenuOptionBinding* popup = binding();
        ASSERT_NE(popup, nullptr) << c.loginType;
        EXPECT_EQ(popup->getLocalZOrder(), MenuOptionPageAccount::kBindingZ);
        // The holder's move takes 0.2 s, which is 12 frames, so after 15 it stands exactly on its
        // target.
        step(15);
        EXPECT_FLOAT_EQ(popup->_holder->getPositionX(), c.holderTo) << c.loginType << " " << c.rename;
        EXPECT_FLOAT_EQ(popup->_holder->getPositionY(), h / 2.f);
        popup->removeFromParent();
        tab->removeFromParent();
    }
}

TEST_F(AccountTab, ThePopupsCompletionRefreshesTheLabelsOfALiveTabOnly) {
    MenuOptionPageAccount* tab = buildTab(1);
    tapNode(tab->_bind_button);
    MenuOptionBinding* popup = binding();
    ASSERT_NE(popup, nullptr);
    // These three values are what a finished binding would leave behind. Calling the completion by
    // hand then tests the tab's refresh alone, with no host login and no request.
    UserInfo::getInstance()->_login_type = 2;
    UserInfo::getInstance()->_nickname = "Bound One";
    MenuOptionPageAccount::_ptag = "Platform_2";
    popup->_done_callback();
    EXPECT_EQ(tab->_nickname_label->getString(), "Bound One");
    EXPECT_EQ(tab->_binding_label->getString(), text("Platform_2"));

    // A tab that has left is not touched.
    tab->retain();
    tab->removeFromParent();
    UserInfo::getInstance()->_nickname = "Later";
    popup->_done_callback();
    // A tab that has left holds no label pointer, so the second completion has nothing to write
    // "Later" into.
    EXPECT_EQ(tab->_nickname_label, nullptr);
    tab->release();
}

// The re-login layer of the running scene, null while another runs.
ReLoginScene* bounceLayer() {
    // During a fade the running scene is the transition, whose direct children do not include the
    // re-login layer. The result therefore stays null until the fade is over, and the logout test
    // relies on this to time it.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    for (engine::Node* child : running->getChildren())
        if (auto* layer = dynamic_cast<ReLoginScene*>(child)) return layer;
    return nullptr;
}

TEST_F(AccountTab, ConfirmedLogoutSignsOffFadesIntoTheReLoginSceneAndUploads) {
    MenuOptionPageAccount* tab = buildTab(1);
    tapNode(tab->_logout_button);
    EXPECT_EQ(boxText(), text("10115"));
    // Drops what building the tab and opening the box recorded, so the first analytics entry below
    // is the first one caused by the confirmation.
    hostAccount.clearCalls();
    pressBoxConfirm();
    // Fatal when empty, since front() on an empty vector is undefined.
    ASSERT_FALSE(hostAccount.analytics().empty());
    EXPECT_EQ(hostAccount.analytics().front(), "signOff");
    // The upload goes at once, while the fade has only begun.
    EXPECT_EQ(transport.count("/updateCData.json"), 1u);
    // The two steps bracket the end of the fade: not over after 0.45 s, over by about 0.55 s.
    step(framesFor(0.45f));
    EXPECT_EQ(bounceLayer(), nullptr);
    step(framesFor(0.1f));
    ReLoginScene* bounce = bounceLayer();
    ASSERT_NE(bounce, nullptr);
    EXPECT_FALSE(bounce->isAutoLogin());
}

TEST_F(AccountTab, CancelledLogoutChangesNothing) {
    MenuOptionPageAccount* tab = buildTab(1);
    tapNode(tab->_logout_button);
    hostAccount.clearCalls();
    pressBoxCancel();
    // A full second is longer than the logout fade, so a scene change started by mistake would
    // have finished and the menu check below would see it.
    step(framesFor(1.f));
    EXPECT_TRUE(hostAccount.analytics().empty());
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_EQ(MenuScene::getInstance(), menu);
    EXPECT_EQ(UserInfo::getInstance()->_login_type, 1);
}

TEST_F(AccountTab, ConfirmedUploadSendsTheProfileUnderTheOverlay) {
    // Answered on the next frame, the request is still open when it is counted right after the
    // confirmation. The single step then delivers the reply, and the 15 after it give the overlay
    // time to go and the result box time to show.
    transport.answer("/updateCData.json", R"({"resultCode":1})", holdline_test::ScriptedTransport::Via::Success,
                     holdline_test::ScriptedTransport::When::NextFrame);
    MenuOptionPageAccount* tab = buildTab(1);
    tapNode(tab->_update_button);
    EXPECT_EQ(boxText(), text("10142"));
    pressBoxConfirm();
    EXPECT_EQ(transport.count("/updateCData.json"), 1u);
    step(1);
    step(15);
    EXPECT_EQ(boxText(), text("10143"));
    EXPECT_FALSE(overlayBlocking());

    // Cancelled, nothing goes.
    transport.clearRequests();
    // The same button again, now for the cancel path. The request list was emptied first, so the
    // upload confirmed above cannot hide a new one or be taken for it.
    tapNode(tab->_update_button);
    pressBoxCancel();
    EXPECT_TRUE(transport.requests().empty());
}

TEST_F(AccountTab, RedeemOpensItsPopupOnTheMenuLayer) {
    MenuOptionPageAccount* tab = buildTab(1);
    tapNode(tab->_redeem_button);
    RedeemCodeCell* popup = redeem();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), MenuOptionPageAccount::kRedeemZ);
    step(12);
    EXPECT_FLOAT_EQ(popup->_panel->getPositionX(), width() / 2.f);
}

// The share poll: a result on the tick the host gives it, else nothing
// after the fourth tick; the overlay goes either way.
TEST_F(AccountTab, TheSharePollEndsOnTheHostsResultOrAfterTheFourthTick) {
    struct Case {
        // How many polls report "not finished" before the host gives its result. With 2, ticks 1
        // and 2 find nothing and tick 3 reads the success. With 4, the fourth tick still finds
        // nothing and the poll gives up, so the success is never read and the progress stays 0.
        int pollsUnfinished;
        bool succeeds;
        int endsOnTick;
        int progress;
    } cases[] = {
        {0, true, 1, 1},   {2, true, 3, 1}, {0, false, 1, 0}, {3, true, 4, 1},  // finished on the fourth tick
        {4, true, 4, 0},                                                        // not finished by then: given up
        {100, true, 4, 0},
    };
    for (const Case& c : cases) {
        UserInfo* profile = UserInfo::getInstance();
        // A fresh task list on every pass, or the progress of an earlier success would carry over.
        // The share type maps to index 0, the entry whose progress is read at the end.
        profile->_daily_tasks = {TaskData(501, 0, false, false)};
        profile->_daily_tasks_by_type = {{MenuOptionPageAccount::kShareTask, {0}}};
        MenuOptionPageAccount* tab = buildTab(2, "Platform_2");
        ASSERT_NE(tab->_share_button, nullptr);
        // Set before the tap, because the tap starts the share and the poll that reads this
        // result.
        hostAccount.completeAfter(c.pollsUnfinished, c.succeeds);
        hostAccount.clearCalls();
        tapNode(tab->_share_button);
        EXPECT_EQ(hostAccount.count("doShareGame"), 1u);
        EXPECT_TRUE(overlayBlocking());
        // One tick is 60 frames, a second. The poll must still be scheduled after each tick before
        // the last; a row that ends on tick 1 skips this loop.
        for (int tick = 1; tick < c.endsOnTick; ++tick) {
            step(60);
            EXPECT_TRUE(tab->isScheduled(MenuOptionPageAccount::kSharePollKey)) << c.pollsUnfinished << " " << tick;
        }
        step(60);
        EXPECT_FALSE(tab->isScheduled(MenuOptionPageAccount::kSharePollKey)) << c.pollsUnfinished;
        step(15);
        EXPECT_FALSE(overlayBlocking()) << c.pollsUnfinished;
        EXPECT_EQ(profile->_daily_tasks[0].progress, c.progress) << c.pollsUnfinished << " " << c.succeeds;
        tab->removeFromParent();
    }
}

// A host account type is outside text: as part of the tag it may name no
// file, whatever it holds.
TEST_F(AccountTab, AHostTypeThatIsNoPlainIdShowsAnEmptyLabelAndOpensNoFile) {
    // Separators, a parent step, a space, a dot and a zero byte. The explicit length of 3 keeps
    // the zero byte; without it the string would end at "a", which is a plain id.
    const std::string types[] = {"a/b", "../x", "a b", "a.b", std::string("a\0b", 3)};
    const std::filesystem::path dir = engine::FileUtils::getInstance()->getWritablePath();
    for (const std::string& type : types) {
        // A server text the id would reach, where the name can be made.
        const std::filesystem::path file = dir / ("Text_Platform_" + type + ".txt");
        // A file name cannot hold a zero byte, so that type is tested without a planted file.
        if (type.find('\0') == std::string::npos) {
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << "\x02leaked\x03";
        }
        hostAccount.setAccount("A100", type, "Tester");
        // The first poll already succeeds, so the 16 frames after the platform press, one more
        // than a poll interval, are enough for the popup to set the tag from the host's type.
        hostAccount.completeAfter(0, true);
        MenuOptionPageAccount* tab = buildTab(1);
        tapNode(tab->_bind_button);
        MenuOptionBinding* popup = binding();
        ASSERT_NE(popup, nullptr);
        step(15);
        tapNode(popup->_platform0_button);
        step(16);
        EXPECT_EQ(MenuOptionPageAccount::_ptag, "Platform_" + type);
        dismissBox();  // the reconnect prompt of the unanswered check
        popup->removeFromParent();
        tab->removeFromParent();

        // Built again as bound, because only then does the label look up the text named by the
        // tag.
        tab = buildTab(2, MenuOptionPageAccount::_ptag);
        EXPECT_EQ(tab->_binding_label->getString(), "") << type;
        tab->removeFromParent();
    }
}

// Strict frames: the sample package holds every frame the tab and both
// popups ask for.
TEST_F(AccountTab, ThePackageHoldsTheArtOfTheTabAndItsPopups) {
    // Strict mode goes on before anything is built, and the log is emptied so that the problem
    // count at the end covers only the frames asked for from here on.
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    logs.clear();
    MenuOptionPageAccount* tab = buildTab(2, "Platform_2");
    // The members have different pointer types, so they are cast to one common type for the list;
    // they are only compared with null.
    for (const void* node :
         {static_cast<const void*>(tab->_name_panel), static_cast<const void*>(tab->_rename_button),
          static_cast<const void*>(tab->_bind_button), static_cast<const void*>(tab->_logout_button),
          static_cast<const void*>(tab->_redeem_panel), static_cast<const void*>(tab->_redeem_button),
          static_cast<const void*>(tab->_update_panel), static_cast<const void*>(tab->_update_button),
          static_cast<const void*>(tab->_contact_panel), static_cast<const void*>(tab->_share_button)})
        EXPECT_NE(node, nullptr);
    tapNode(tab->_rename_button);
    MenuOptionBinding* popup = binding();
    ASSERT_NE(popup, nullptr);
    for (const ClickButton* button : {popup->_ok_button, popup->_cancel_button, popup->_back_button,
                                      popup->_platform0_button, popup->_platform1_button})
        EXPECT_NE(button, nullptr);
    popup->removeFromParent();
    // Created directly and never added to the menu: its parts exist from creation on, and nothing
    // here depends on its slide.
    RedeemCodeCell* cell = RedeemCodeCell::create();
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->_panel, nullptr);
    EXPECT_NE(cell->_code_box, nullptr);
    for (const ClickButton* button : {cell->_input_button, cell->_ok_button, cell->_cancel_button})
        EXPECT_NE(button, nullptr);
    EXPECT_EQ(logs.problems(), 0u);
    // The frame cache is shared by the whole process, so strict mode must not stay on for tests
    // that name frames the package may lack.
    engine::SpriteFrameCache::getInstance()->setStrict(false);
}

}  // namespace
}  // namespace login_test
