// The bar buttons: the login gate of option, mail and add-diamond, the
// option page asked for once until it leaves, the mailbox that the mail
// button adds logged in, and the exchange box that opens without a gate.

#include <string>
#include <vector>

#include "data/DataController.h"
#include "login/MenuOptionPage.h"
#include "menu/BuyMoneyBox.h"
#include "profile/UserInfo.h"
#include "support/MenuFixture.h"
#include "tasks/MenuOptionMail.h"
#include "ui/ClickButton.h"

namespace menu_test {
namespace {

using Events = std::vector<std::string>;

// Each test presses a bar button, or calls the method behind it, and looks at what follows: a
// prompt, a page request, a new child of the menu or the exchange box. A login type of -1 means
// offline and is set before the menu starts. Page events, the child count and the open flag
// together show whether a press changed anything.
class MenuGates : public MenuFixture {};

TEST_F(MenuGates, OfflineOptionMailAndAddDiamondShowTheLoginPromptAndChangeNoPage) {
    const std::string prompt = DataController::readStrFromId("10127");
    ASSERT_FALSE(prompt.empty());
    struct Case {
        const char* button;
        // A pointer to member, because each pass builds a new menu and the button has to be looked
        // up in that one.
        ClickButton* MenuScene::*field;
        bool mail;  // the back button showing the mail look
    };
    const Case cases[] = {{"option", &MenuScene::_option_button, false},
                          {"mail", &MenuScene::_back_button, true},
                          {"add diamond", &MenuScene::_add_diamond_button, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        events.clear();
        UserInfo::getInstance()->_login_type = -1;
        MenuScene* menu = runMenu();
        menu->replacePage(pageFactory("A"));
        step(framesFor(0.2f) + 1);  // the overlay has cleared
        if (c.mail) menu->resetBackCallToMail();
        // Counted after the switch to the mail look and just before the tap, so a difference can
        // only come from the press.
        const size_t children = menu->getChildrenCount();
        tapNode(menu->*c.field);
        EXPECT_TRUE(promptShows(prompt));
        // Longer than the 0.3 s page wait, so a switch begun by the tap would have built its page
        // by now.
        step(framesFor(0.5f));
        EXPECT_EQ(events, Events{"in A"});
        EXPECT_FALSE(switching(menu));
        EXPECT_FALSE(menu->_option_page_open);
        EXPECT_EQ(menu->getChildrenCount(), children) << "no popup added";
    }
}

TEST_F(MenuGates, TheOptionPageIsAskedForOnceUntilTheSwitchEnds) {
    MenuScene* menu = runMenu();
    menu->replacePage(pageFactory("A"));
    step(framesFor(0.2f) + 1);
    tapNode(menu->_option_button);
    EXPECT_TRUE(menu->_option_page_open);
    EXPECT_EQ(events, (Events{"in A", "out A"}));
    // The loading overlay takes touches during the wait, so the second
    // press comes straight to the layer.
    menu->toOptionPage();
    // A repeated request during the wait would run A's exit again, so a second "out A" would give
    // it away.
    EXPECT_EQ(events, (Events{"in A", "out A"})) << "a second press starts nothing";

    step(framesFor(0.3f));
    EXPECT_NE(dynamic_cast<MenuOptionPage*>(menu->_current_page), nullptr);
    EXPECT_TRUE(menu->_option_page_open) << "until the page leaves";
    step(framesFor(0.2f) + 1);
    // The flag outlasts the switch that built the option page; it takes another switch, which
    // removes that page, to clear it.
    menu->replacePage(pageFactory("B"));
    step(framesFor(0.3f) + 1);
    EXPECT_FALSE(menu->_option_page_open) << "cleared as the page left";
    step(framesFor(0.2f) + 1);
    // Emptied first, so that whatever the field holds after the tap was put there by this press.
    menu->_page_factory = nullptr;
    tapNode(menu->_option_button);
    // target() yields null unless the stored callable has exactly this function pointer type. Only
    // then can the pointer be compared with MenuOptionPage::create.
    auto* option = menu->_page_factory.target<MenuOptionPage* (*)()>();
    ASSERT_NE(option, nullptr) << "the button works again";
    EXPECT_EQ(*option, &MenuOptionPage::create);
}

TEST_F(MenuGates, LoggedInTheMailButtonAddsAMailboxAtZFour) {
    MenuScene* menu = runMenu();
    menu->resetBackCallToMail();
    const size_t children = menu->getChildrenCount();
    tapNode(menu->_back_button);
    ASSERT_EQ(menu->getChildrenCount(), children + 1);
    MenuOptionMail* mailbox = nullptr;
    for (engine::Node* child : menu->getChildren())
        if (auto* found = dynamic_cast<MenuOptionMail*>(child)) mailbox = found;
    ASSERT_NE(mailbox, nullptr);
    EXPECT_EQ(mailbox->getLocalZOrder(), 4);
    EXPECT_TRUE(mailbox->isVisible());
    EXPECT_FALSE(promptShows(DataController::readStrFromId("10127")));
}

TEST_F(MenuGates, GoldAndStaminaOpenTheExchangeBoxWithoutALoginGate) {
    UserInfo::getInstance()->_login_type = -1;
    MenuScene* menu = runMenu();
    BuyMoneyBox* box = menu->_buy_money_box;
    tapNode(menu->_add_gold_button);
    EXPECT_TRUE(box->isVisible() && box->isListening());
    EXPECT_EQ(box->_title_label->getString(), DataController::readStrFromId("10001"));
    // The box is hidden only after its move has ended. Waiting for that makes the second
    // visibility check prove a new opening, not a leftover of the first.
    box->onCancle();
    step(framesFor(BuyMoneyBox::kMoveTime) + 1);
    ASSERT_FALSE(box->isVisible());
    tapNode(menu->_add_action_button);
    EXPECT_TRUE(box->isVisible() && box->isListening());
    // Both buttons share one box, so the title is what tells the stamina exchange (10002) from the
    // gold exchange (10001).
    EXPECT_EQ(box->_title_label->getString(), DataController::readStrFromId("10002"));
    EXPECT_FALSE(promptShows(DataController::readStrFromId("10127")));
}

}  // namespace
}  // namespace menu_test
