// Selecting and buying roles in the barracks: the lock moves and the choice
// is saved at once; gold buys at once, diamonds only on the server's
// success, and a late reply finds nothing to change.

#include <string>
#include <vector>

#include "BarracksFixture.h"
#include "data/CharacterInfo.h"
#include "data/DataController.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "menu/CharacterSelectHead.h"
#include "menu/MenuCharacterSelecter.h"
#include "profile/UserInfo.h"
#include "support/ScriptedTransport.h"
#include "ui/ClickButton.h"
#include "ui/FloatView.h"
#include "ui/NumberView.h"
#include "ui/TheMessageBox.h"

namespace barracks_test {
namespace {

using holdline_test::ScriptedTransport;
using Ids = std::vector<int>;

// Requests are counted by this path, which is how the tests tell a purchase that reached the
// server from one refused beforehand.
constexpr const char* kSpend = "/rmb/rmbCost.json";
constexpr const char* kUpload = "/updateCData.json";  // after every diamond success

// Shared steps for tests that open the barracks, press a row's button and compare the row, the
// profile and the saved files. The two looks describe the whole button and price state, so a row
// caught halfway between them matches neither.
class RoleBuy : public BarracksFixture {
protected:
    // Tests change roles, gold or diamonds before calling this, so the rows are made from that
    // profile. The page is kept in the member, which lets a test look up further rows after
    // builtRow. Null when the barracks did not open.
    MenuRolePage* built() {
        page = openBarracks();
        if (page) buildAll(page);
        return page;
    }
    // The row of a role on a newly built barracks; null when not listed.
    MenuRolePageCell* builtRow(int roleId) { return built() ? cellOf(page, roleId) : nullptr; }
    // The select and buy buttons share one place in the row. The one in use has to be visible and
    // unlocked, the other hidden and locked, so that a tap there can reach only one of them.
    static bool looksOwned(const MenuRolePageCell* cell) {
        return cell->_select_button->isVisible() && !cell->_select_button->isLocked() &&
               !cell->_buy_button->isVisible() && cell->_buy_button->isLocked() && !cell->_price_icon->isVisible() &&
               !cell->_price_view->isVisible();
    }
    // The mirror of looksOwned, with the price and its icon showing as well.
    static bool looksForSale(const MenuRolePageCell* cell) {
        return !cell->_select_button->isVisible() && cell->_select_button->isLocked() &&
               cell->_buy_button->isVisible() && !cell->_buy_button->isLocked() && cell->_price_icon->isVisible() &&
               cell->_price_view->isVisible();
    }
    // The reward box is up with one slot showing this role's portrait.
    static bool rewardShows(const std::string& image) {
        return rewardShowsPicture(MenuRolePageCell::portraitPath(image));
    }
    static bool owns(int roleId) { return UserInfo::getInstance()->isCharacterAvailable(roleId); }
    // The semicolons on both sides make find match a whole record: the text for 1003 cannot match
    // inside one for 11003.
    static std::string ownedRecord(int roleId) { return ";" + std::to_string(roleId) + ":-1:-1:-1:-1:0:0:0:0:1;"; }

    MenuRolePage* page = nullptr;
};

TEST_F(RoleBuy, SelectingAnotherOwnedRoleMovesTheLockAndSavesTheChoiceAtOnce) {
    // Two owned roles are needed, one to hold the lock at first and one to take it.
    setRoles({role(1000, true), role(1001, true), role(1002, false), role(1003, false)});
    ASSERT_NE(built(), nullptr);
    // Taken before the tap, as selecting must not sort the chosen role to the front.
    const Ids order = listedIds(page);
    MenuRolePageCell* first = cellOf(page, 1000);
    MenuRolePageCell* second = cellOf(page, 1001);
    ASSERT_TRUE(first && second);

    tapNode(second->_select_button);
    EXPECT_TRUE(second->_select_button->isLocked());
    EXPECT_FALSE(first->_select_button->isLocked());
    // The page's own pointer has to move with the lock, since it tells which row to unlock at the
    // next choice.
    EXPECT_EQ(page->_selected_cell, second);
    EXPECT_EQ(UserInfo::getInstance()->_selected_character, 1001);
    EXPECT_EQ(saved("userdata_selected_character"), "1001");
    EXPECT_EQ(listedIds(page), order) << "the order stays";

    // The selector shows the new choice the next time a page rebuilds it.
    MenuCharacterSelecter* selector = MenuCharacterSelecter::getInstance();
    ASSERT_NE(selector, nullptr);
    // The selector is asked to rebuild here because the choice alone is not expected to refresh
    // it.
    selector->rebuildCharacterList();
    ASSERT_NE(selector->getHead(), nullptr);
    EXPECT_EQ(selector->getHead()->getCharacterId(), 1001);

    // The locked button takes no press; the other one takes the lock back.
    tapNode(second->_select_button);
    EXPECT_EQ(saved("userdata_selected_character"), "1001");
    tapNode(first->_select_button);
    EXPECT_TRUE(first->_select_button->isLocked());
    EXPECT_FALSE(second->_select_button->isLocked());
    EXPECT_EQ(saved("userdata_selected_character"), "1000");
}

TEST_F(RoleBuy, SelectingAwayFromARoleNotOwnedLeavesItsBuyButtonInFront) {
    // A saved selection the player does not own (1002): its row is for
    // sale, its select button hidden and locked.
    UserInfo::getInstance()->_selected_character = 1002;
    MenuRolePageCell* unowned = builtRow(1002);
    ASSERT_NE(unowned, nullptr);
    ASSERT_TRUE(looksForSale(unowned));
    // Moving the selection away from 1002 is the delicate step: plainly unlocking the row that was
    // selected before would wake a select button that must stay locked.
    tapNode(cellOf(page, 1000)->_select_button);
    EXPECT_EQ(saved("userdata_selected_character"), "1000");
    EXPECT_TRUE(looksForSale(unowned)) << "no hidden select button woke up";
    // So a press in that place still buys (50000 gold are too many).
    tapNode(unowned->_buy_button);
    EXPECT_TRUE(promptShows(DataController::readStrFromId("10100")));
    EXPECT_EQ(saved("userdata_selected_character"), "1000");
}

TEST_F(RoleBuy, GoldBuysAtOnceShowingThePortraitAndTheRowTurnsOwned) {
    MenuRolePageCell* cell = builtRow(1003);
    ASSERT_NE(cell, nullptr);
    const Ids order = listedIds(page);
    ASSERT_TRUE(looksForSale(cell));
    EXPECT_EQ(cell->_price, 500);

    tapNode(cell->_buy_button);
    UserInfo* profile = UserInfo::getInstance();
    // The 5000 gold at the start less the price of 500.
    EXPECT_EQ(profile->_gold, 4500);
    EXPECT_TRUE(rewardShows("role_1003"));
    EXPECT_EQ(TheMessageBox::getInstance()->getSlot(0)->getCountView()->getNumber(), 1);
    EXPECT_TRUE(owns(1003));
    EXPECT_TRUE(looksOwned(cell));
    // Read from the saved file, not from the profile in memory, to show that the purchase was
    // written at once.
    const std::string roles = saved("userdata_role");
    EXPECT_NE(roles.find(ownedRecord(1003)), std::string::npos) << roles;
    EXPECT_EQ(profile->_tip_data[0], 2) << "1001 and 1002 are left to buy";
    // Bought, not selected; the order stays.
    EXPECT_EQ(profile->_selected_character, 1000);
    EXPECT_TRUE(cellOf(page, 1000)->_select_button->isLocked());
    EXPECT_EQ(listedIds(page), order);

    // Its select button, in the buy button's place, selects it.
    step(framesFor(TheMessageBox::kSlide) + 1);
    tapNode(TheMessageBox::getInstance()->getOkButton());
    step(framesFor(TheMessageBox::kSlide) + 1);
    tapNode(cell->_select_button);
    EXPECT_EQ(saved("userdata_selected_character"), "1003");
    EXPECT_TRUE(cell->_select_button->isLocked());
}

TEST_F(RoleBuy, TooLittleGoldOffersTheExchangeAndBuysNothing) {
    UserInfo* profile = UserInfo::getInstance();
    // One gold short of the price of 500, the nearest amount that has to be refused.
    profile->_gold = 499;
    MenuRolePageCell* cell = builtRow(1003);
    ASSERT_NE(cell, nullptr);
    tapNode(cell->_buy_button);
    EXPECT_TRUE(promptShows(DataController::readStrFromId("10100")));
    EXPECT_EQ(profile->_gold, 499);
    EXPECT_FALSE(owns(1003));
    EXPECT_TRUE(looksForSale(cell));
    EXPECT_EQ(saved("userdata_role"), "");
}

TEST_F(RoleBuy, DiamondsBuyOnlyOnTheServersSuccess) {
    const std::string shortText = DataController::readStrFromId("10101");
    const std::string lostText = DataController::readStrFromId("10136");
    // Both texts have to exist, or a prompt check against an empty string would prove little.
    ASSERT_FALSE(shortText.empty());
    ASSERT_FALSE(lostText.empty());
    struct Case {
        const char* what;
        int diamonds;
        bool scripted;  // a success on the next frame; otherwise the offline failure
        size_t requests;
        // Null when no prompt is to be checked.
        const std::string* prompt;
        bool bought;
    };
    // The price is 300. With -1 or 299 diamonds the purchase stops before a request is made,
    // although a success stands ready; with 1000 one request goes out and the reply decides.
    const Case cases[] = {
        {"diamonds not known (offline)", -1, true, 0, &shortText, false},
        {"too few diamonds", 299, true, 0, &shortText, false},
        {"the request fails", 1000, false, 1, &lostText, false},
        {"the server agrees", 1000, true, 1, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new transport for each case, so the request counts start from zero.
        ScriptedTransport server;
        // The reply carries the new balance, 1000 - 300 = 700, and the profile is expected to hold
        // that number afterwards.
        if (c.scripted) server.answer(kSpend, R"({"resultCode":1,"data":700})");
        server.answer(kUpload, R"({"resultCode":1})");
        // Takes 1001 away again, so that no case inherits a purchase from the one before.
        setRoles({role(1000, true), role(1001, false), role(1002, false), role(1003, false)});
        UserInfo* profile = UserInfo::getInstance();
        profile->_diamond = c.diamonds;
        profile->_login_type = 1;
        MenuRolePageCell* cell = builtRow(1001);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->_price_type, 1);
        EXPECT_EQ(cell->_price, 300);

        tapNode(cell->_buy_button);
        EXPECT_EQ(server.count(kSpend), c.requests);
        if (c.requests) {
            const std::string body = server.lastBody(kSpend);
            // The body has to name the role, as the server sees nothing else of the row.
            EXPECT_TRUE(ScriptedTransport::bodyHolds(body, "type=1")) << body;
            EXPECT_TRUE(ScriptedTransport::bodyHolds(body, "typeId=1001")) << body;
        }
        if (c.prompt) {
            EXPECT_TRUE(promptShows(*c.prompt));
        }
        EXPECT_EQ(owns(1001), c.bought);
        if (c.bought) {
            EXPECT_EQ(profile->_diamond, 700);
            EXPECT_TRUE(rewardShows("role_1001"));
            EXPECT_TRUE(looksOwned(cell));
            EXPECT_NE(saved("userdata_role").find(ownedRecord(1001)), std::string::npos);
            EXPECT_EQ(profile->_selected_character, 1000);
        } else {
            EXPECT_TRUE(looksForSale(cell)) << "the price and the buy button stay";
            // A refused diamond purchase must not be paid in gold instead.
            EXPECT_EQ(profile->_gold, 5000);
        }
    }
}

TEST_F(RoleBuy, ASuccessAfterThePageLeftChangesNoRow) {
    ScriptedTransport server;
    // The reply waits for the next frame, which leaves time for the row to go between the request
    // and its answer.
    server.answer(kSpend, R"({"resultCode":1,"data":700})", ScriptedTransport::Via::Success,
                  ScriptedTransport::When::NextFrame);
    UserInfo* profile = UserInfo::getInstance();
    profile->_diamond = 1000;
    MenuRolePageCell* cell = builtRow(1001);
    ASSERT_NE(cell, nullptr);
    // The press is released while the menu is leaving: the request still goes out, and its answer
    // arrives with no page to update.
    releaseAsTheMenuLeaves(cell->_buy_button);
    ASSERT_EQ(server.count(kSpend), 1u);
    EXPECT_EQ(MenuScene::getInstance(), nullptr);
    EXPECT_EQ(profile->_diamond, 700) << "the reply itself was taken";
    EXPECT_FALSE(owns(1001));
    EXPECT_EQ(saved("userdata_role"), "");
    // One more second of frames gives anything still holding the removed row a chance to run and
    // fail here.
    step(framesFor(1.f));
}

TEST_F(RoleBuy, AnUnknownPriceTypeBuysNothing) {
    std::vector<std::string> rows;
    // Type 0 is sold for gold and 1 for diamonds, so 2 on role 1001 belongs to neither.
    for (int id : {1000, 1001, 1002}) rows.push_back(roleRow(id, id == 1001 ? 2 : 0, 100, 1000));
    loadRows<CharacterInfo>(rows);
    setRoles({role(1000, true), role(1001, false)});
    ScriptedTransport server;
    UserInfo* profile = UserInfo::getInstance();
    profile->_diamond = 1000;
    MenuRolePageCell* cell = builtRow(1001);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->_price_type, 2);
    EXPECT_TRUE(cell->_price_icon->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("shop_page_common_gold.png")))
        << "the icon stays gold";
    tapNode(cell->_buy_button);
    // A frame passes before the checks, so that a request or a box made one frame late is noticed
    // too.
    step(1);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(profile->_gold, 5000);
    EXPECT_EQ(profile->_diamond, 1000);
    EXPECT_FALSE(owns(1001));
    EXPECT_TRUE(looksForSale(cell));
    TheMessageBox* box = TheMessageBox::getInstance();
    // The box may not exist when nothing has shown it; null and hidden both pass.
    EXPECT_FALSE(box && box->isVisible());
}

}  // namespace
}  // namespace barracks_test
