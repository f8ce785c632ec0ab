// The gold and stamina exchange box: its prices with and without the bonus,
// a refused and a granted exchange, closing, and the touches it keeps from
// everything under it.

#include <string>
#include <vector>

#include "data/DataController.h"
#include "data/TaskDailyInfo.h"
#include "data/UserInitializationInfo.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/SpriteFrameCache.h"
#include "menu/BuyMoneyBox.h"
#include "profile/UserInfo.h"
#include "support/MenuFixture.h"
#include "support/ScriptedTransport.h"
#include "ui/ClickButton.h"
#include "ui/FloatView.h"
#include "ui/NumberView.h"
#include "ui/TheMessageBox.h"

namespace menu_test {
namespace {

using holdline_test::ScriptedTransport;

constexpr const char* kSpendPath = "/rmb/rmbCost.json";

// Row 0 of the start table supplies the prices, the bar's add button opens the box, and a scripted
// transport answers the spend request. Tests that open the box more than once reset the director
// in between, because openBox starts a new menu each time.
class ExchangeBox : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The table is static and setPrices overwrites it, so the rows are kept here and put back
        // in TearDown for the tests that follow.
        savedRows = UserInitializationInfo::infoList;
        setPrices("30:60", "30:1000");
        // One daily task of each exchange, and one of another type.
        loadRows<TaskDailyInfo>({"31,24000,daily_gold,24100,3,0,5,0,100,2,5,0",
                                 "32,24001,daily_action,24101,4,0,5,0,100,2,5,0",
                                 "33,24002,daily_kill,24102,6,0,5,0,100,2,5,0"});
        // loadRows can fail fatally, which leaves only that function; without this check the daily
        // tasks would be read from a table that was not loaded.
        if (HasFatalFailure()) return;
        UserInfo* profile = UserInfo::getInstance();
        // Comes after the table is loaded, so that the profile holds tasks 31, 32 and 33, which
        // dailyProgress looks up.
        profile->readDailyTask();
        profile->_vip_days = 0;
    }
    void TearDown() override {
        UserInitializationInfo::infoList = savedRows;
        MenuFixture::TearDown();
    }

    // Row 0 with these stamina and gold cells.
    static void setPrices(const std::string& action, const std::string& gold) {
        // Each exchange cell reads price:amount, with stamina before gold: "30:60" sells 60
        // stamina for 30 diamonds.
        UserInitializationInfo::infoList = {
            UserInitializationInfo("1,5000,0,60,1000,101,1:0,0,0," + action + "," + gold + ",0")};
    }

    // The menu with its box opened from the bar's add button (gold or
    // stamina), the panel arrived.
    BuyMoneyBox* openBox(bool gold) {
        // A fresh menu on each call, so a box pointer from an earlier call must not be used again.
        menu = runMenu();
        menu->replacePage(pageFactory("A"));
        step(framesFor(0.2f) + 1);  // the loading overlay has cleared
        tapNode(gold ? menu->_add_gold_button : menu->_add_action_button);
        // The panel slides in for kMoveTime; one frame more makes sure that it stands in its final
        // place before its position is read or its buttons are tapped.
        step(framesFor(BuyMoneyBox::kMoveTime) + 1);
        return menu->_buy_money_box;
    }
    // All four conditions must hold together. While the box closes it is still visible and
    // listening but its buttons are locked, so then neither this nor hidden is true.
    static bool shown(const BuyMoneyBox* box) {
        return box->isVisible() && box->isListening() && !box->_confirm_button->isLocked() &&
               !box->_cancel_button->isLocked();
    }
    static bool hidden(const BuyMoneyBox* box) {
        return !box->isVisible() && !box->isListening() && box->_confirm_button->isLocked() &&
               box->_cancel_button->isLocked();
    }
    // A missing task gives -1, so a check for zero progress also fails when the task was never
    // read.
    static int dailyProgress(int id) {
        for (const TaskData& task : UserInfo::getInstance()->_daily_tasks)
            if (task.id == id) return task.progress;
        return -1;
    }
    static bool effectAsked(const std::string& name) {
        // Runs the workers that are due before the record is read, so an effect still waiting on
        // one is not missed. The name is matched as a part of the arguments, so a folder or an
        // extension does not matter.
        engine::Clock::runDueWorkers();
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecord())
            if (call.call == "playEffect" && call.arguments.find(name) != std::string::npos) return true;
        return false;
    }
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    std::vector<UserInitializationInfo> savedRows;
    MenuScene* menu = nullptr;
};

TEST_F(ExchangeBox, ShowsRowZerosPriceAndAmountAndSevenTenthsOfThePriceDuringTheBonus) {
    struct Case {
        bool gold;
        const char* action;
        const char* goldCell;
        int vipDays;
        const char* price;
        const char* amount;
        const char* title;
        const char* icon;
    };
    // The bonus cuts the price and never the amount: 30 becomes 21 and 25 becomes 17. One, two or
    // three days give the same cut. Where one cell costs 25 the other costs 30, so a price taken
    // from the wrong cell would show.
    const Case cases[] = {
        {true, "30:60", "30:1000", 0, "30", "1000", "10001", "add_ui_icon_gold.png"},
        {true, "30:60", "30:1000", 3, "21", "1000", "10001", "add_ui_icon_gold.png"},
        {true, "30:60", "25:1000", 1, "17", "1000", "10001", "add_ui_icon_gold.png"},  // 17.5 cut
        {false, "30:60", "25:1000", 0, "30", "60", "10002", "add_ui_icon_action.png"},
        {false, "25:60", "30:1000", 2, "17", "60", "10002", "add_ui_icon_action.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gold ? "gold " : "stamina ") + c.price);
        setPrices(c.action, c.goldCell);
        UserInfo::getInstance()->_vip_days = c.vipDays;
        BuyMoneyBox* box = openBox(c.gold);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(shown(box));
        EXPECT_EQ(box->_price_label->getString(), c.price);
        EXPECT_EQ(box->_amount_label->getString(), c.amount);
        EXPECT_EQ(box->_title_label->getString(), DataController::readStrFromId(c.title));
        EXPECT_TRUE(box->_icon->isFrameDisplayed(frame(c.icon)));
        EXPECT_EQ(box->_panel->getPosition(), engine::Vec2(width() / 2.f, height() / 2.f));
        EXPECT_EQ(box->getOpacity(), BuyMoneyBox::kShownOpacity);
        // Clears the scene before the next case builds its own menu; the box is not touched after
        // this.
        director()->reset();
    }
}

TEST_F(ExchangeBox, TheBonusPriceIsWhatIsCharged) {
    UserInfo::getInstance()->_vip_days = 5;
    // The two balances lie on either side of the reduced price of 21. With 21 diamonds the request
    // goes out although the full price is 30, which shows that the charge follows the label.
    for (const int diamonds : {20, 21}) {
        SCOPED_TRACE(diamonds);
        ScriptedTransport server;
        server.answer(kSpendPath, R"({"resultCode":1,"data":0})");
        UserInfo::getInstance()->_diamond = diamonds;
        BuyMoneyBox* box = openBox(true);
        ASSERT_EQ(box->_price_label->getString(), "21");
        tapNode(box->_confirm_button);
        EXPECT_EQ(server.count(kSpendPath), diamonds >= 21 ? 1u : 0u);
        EXPECT_EQ(promptShows(DataController::readStrFromId("10101")), diamonds < 21);
        director()->reset();
    }
}

TEST_F(ExchangeBox, OfflineTheExchangeIsRefusedTheBoxGoesAndTheShopConfirmAsksForALogin) {
    UserInfo* profile = UserInfo::getInstance();
    profile->_login_type = -1;
    // Below any price, so the exchange is refused on the device and no request is sent.
    profile->_diamond = -1;
    ScriptedTransport server;
    BuyMoneyBox* box = openBox(true);
    tapNode(box->_confirm_button);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(promptShows(DataController::readStrFromId("10101")));
    // The buttons lock as soon as the refusal comes, while the panel is still on its way out.
    EXPECT_TRUE(box->_confirm_button->isLocked() && box->_cancel_button->isLocked()) << "closing";
    step(framesFor(BuyMoneyBox::kMoveTime) + 1);
    EXPECT_TRUE(hidden(box));
    EXPECT_EQ(box->_panel->getPosition(), engine::Vec2(width() / 2.f, -height() / 2.f));

    // The refusal prompt leads on to the shop, and without a login the shop answers with its own
    // prompt. The gold stays untouched throughout.
    tapNode(TheMessageBox::getInstance()->getConfirmButton());
    EXPECT_TRUE(promptShows(DataController::readStrFromId("10127"))) << "the shop's login gate";
    EXPECT_EQ(profile->_gold, 5000);
}

TEST_F(ExchangeBox, ASuccessGrantsTheAmountAdvancesTheDaysTaskAndLeavesTheBoxOpen) {
    struct Case {
        bool gold;
        const char* kind;
        int task;
        // A pointer to the profile field lets one set of checks serve both gold and stamina.
        int UserInfo::*value;
        int before, after;
        const char* icon;
    };
    const Case cases[] = {{true, "type=8", 31, &UserInfo::_gold, 5000, 6000, "add_ui_icon_gold.png"},
                          {false, "type=5", 32, &UserInfo::_action, 60, 120, "add_ui_icon_action.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        UserInfo* profile = UserInfo::getInstance();
        profile->_gold = 5000;
        profile->_action = 60;
        profile->_diamond = 100;
        // Progress and the audio record are cleared for each case, so the second cannot pass on
        // what the first left behind.
        for (TaskData& task : profile->_daily_tasks) task.progress = 0;
        engine::AudioEngine::getInstance()->reset();
        ScriptedTransport server;
        // The 70 is the balance after the purchase, which replaces the 100 set above.
        server.answer(kSpendPath, R"({"resultCode":1,"data":70})");
        BuyMoneyBox* box = openBox(c.gold);
        tapNode(box->_confirm_button);

        ASSERT_EQ(server.count(kSpendPath), 1u);
        const std::string body = server.lastBody(kSpendPath);
        EXPECT_TRUE(ScriptedTransport::bodyHolds(body, c.kind)) << body;
        EXPECT_TRUE(ScriptedTransport::bodyHolds(body, "typeId=-1")) << body;
        EXPECT_EQ(profile->_diamond, 70);
        EXPECT_EQ(profile->*c.value, c.after);
        // The bar's counter must follow the profile at once, without the menu being opened again.
        FloatView* counter = c.gold ? menu->_gold_view : menu->_action_view;
        EXPECT_EQ(counter->getString(), std::to_string(c.after));
        EXPECT_EQ(dailyProgress(c.task), 1);
        // Only the task of the exchange made moves on; the other exchange's task and the unrelated
        // one stay at zero.
        EXPECT_EQ(dailyProgress(c.gold ? 32 : 31), 0);
        EXPECT_EQ(dailyProgress(33), 0);

        TheMessageBox* reward = TheMessageBox::getInstance();
        ASSERT_TRUE(reward->isVisible());
        EXPECT_TRUE(reward->getSlot(0)->getIcon()->isFrameDisplayed(frame(c.icon)));
        // The reward slot shows the amount gained and not the new total: 6000 - 5000 = 1000 for
        // gold, 120 - 60 = 60 for stamina.
        EXPECT_EQ(reward->getSlot(0)->getCountView()->getNumber(), c.after - c.before);
        EXPECT_TRUE(effectAsked("sfx_exchange"));
        // Waits as long as a close would take, so a box that had started to close would be gone by
        // the next check.
        step(framesFor(BuyMoneyBox::kMoveTime) + 1);
        EXPECT_TRUE(shown(box)) << "open for another exchange";
        director()->reset();
    }
}

TEST_F(ExchangeBox, ANegativeAmountInTheTableTakesNothing) {
    // Added as they stand, these amounts would bring the gold from 5000 to 4000 and the stamina
    // from 60 to 0.
    setPrices("30:-60", "30:-1000");
    UserInfo* profile = UserInfo::getInstance();
    profile->_diamond = 100;
    ScriptedTransport server;
    server.answer(kSpendPath, R"({"resultCode":1,"data":70})");
    for (const bool gold : {true, false}) {
        SCOPED_TRACE(gold);
        BuyMoneyBox* box = openBox(gold);
        tapNode(box->_confirm_button);
        // One transport serves both rounds, so its count runs on from 1 to 2. The second request
        // can be paid for, since the 70 diamonds left by the first reply still cover the price of
        // 30.
        EXPECT_EQ(server.count(kSpendPath), gold ? 1u : 2u);
        EXPECT_EQ(profile->_gold, 5000);
        EXPECT_EQ(profile->_action, 60);
        director()->reset();
    }
}

TEST_F(ExchangeBox, AFailedRequestGrantsNothingAndLeavesTheBoxOpen) {
    UserInfo* profile = UserInfo::getInstance();
    profile->_diamond = 100;
    ScriptedTransport server;
    server.answer(kSpendPath, "NONE", ScriptedTransport::Via::Failure);
    BuyMoneyBox* box = openBox(true);
    tapNode(box->_confirm_button);
    EXPECT_EQ(server.count(kSpendPath), 1u);
    EXPECT_EQ(profile->_gold, 5000);
    EXPECT_EQ(profile->_diamond, 100);
    EXPECT_EQ(dailyProgress(31), 0);
    // Gives a close the time to finish, so the check after it tells a box that stays open from one
    // just leaving.
    step(framesFor(BuyMoneyBox::kMoveTime) + 1);
    EXPECT_TRUE(box->isVisible() && box->isListening());
}

TEST_F(ExchangeBox, AReplyAfterTheBoxLeftGrantsNothing) {
    UserInfo* profile = UserInfo::getInstance();
    profile->_diamond = 100;
    ScriptedTransport server;
    server.answer(kSpendPath, R"({"resultCode":1,"data":70})", ScriptedTransport::Via::Success,
                  ScriptedTransport::When::NextFrame);
    BuyMoneyBox* box = openBox(true);
    // Called directly, with no frame run in between, so the reply set for the next frame is still
    // waiting when the menu clears its resources.
    box->buyGold();
    ASSERT_EQ(server.count(kSpendPath), 1u);
    // The box goes with the menu's resources, so the test does not use its pointer from here on.
    menu->clearAllRes();  // the hand-over to a battle
    step(2);
    EXPECT_EQ(profile->_diamond, 70) << "the profile took the reply";
    // The balance belongs to the profile and is updated without the box, but the gold and the
    // daily task depend on the box still being there.
    EXPECT_EQ(profile->_gold, 5000);
    EXPECT_EQ(dailyProgress(31), 0);
}

TEST_F(ExchangeBox, CancelLocksBothButtonsAtOnceSoAPressDuringTheCloseDoesNothing) {
    UserInfo::getInstance()->_diamond = 100;
    ScriptedTransport server;
    server.answer(kSpendPath, R"({"resultCode":1,"data":70})");
    BuyMoneyBox* box = openBox(true);
    // The positions are taken while the panel stands still. It moves during the close, and the
    // later taps must hit the places where the buttons were first pressed.
    const engine::Vec2 exchange = onScreen(box->_confirm_button);
    const engine::Vec2 cancel = onScreen(box->_cancel_button);
    tapNode(box->_cancel_button);
    EXPECT_TRUE(box->_confirm_button->isLocked() && box->_cancel_button->isLocked());
    EXPECT_TRUE(box->isVisible() && box->isListening()) << "closing";
    tap(exchange);
    tap(cancel);
    EXPECT_TRUE(server.requests().empty());
    // Once the move is over the box stops listening as well, and the panel rests half a screen
    // height below the bottom edge.
    step(framesFor(BuyMoneyBox::kMoveTime));
    EXPECT_TRUE(hidden(box));
    EXPECT_EQ(box->_panel->getPosition(), engine::Vec2(width() / 2.f, -height() / 2.f));
    EXPECT_EQ(box->getOpacity(), 0);

    // Opened again, it slides back and takes presses.
    tapNode(menu->_add_gold_button);
    step(framesFor(BuyMoneyBox::kMoveTime) + 1);
    EXPECT_TRUE(shown(box));
    tapNode(box->_confirm_button);
    // Exactly one request in total: this press counts, and the ones made during the close did not.
    EXPECT_EQ(server.count(kSpendPath), 1u);
}

TEST_F(ExchangeBox, WhileShownNoTouchReachesThePageOrTheBars) {
    UserInfo::getInstance()->_login_type = -1;  // the add-diamond button would prompt
    BuyMoneyBox* box = openBox(true);
    // Touches are counted from here, so whatever the page received before the box was open does
    // not matter.
    const int before = pageTouches;
    const engine::Vec2 points[] = {{320.f, 568.f},   {320.f, 200.f},  {20.f, 1000.f},
                                   {422.f, 1096.f},  {610.f, 1096.f}, {586.f, 41.f},
                                   {54.f, 41.f},     {320.f, 1120.f}, {320.f, 20.f}};
    // At each point a tap may neither reach the page, raise the login prompt, switch the page nor
    // close the box, so a press outside the panel does not dismiss it.
    for (const engine::Vec2& at : points) {
        SCOPED_TRACE(std::to_string(at.x) + " " + std::to_string(at.y));
        tap(at);
        EXPECT_EQ(pageTouches, before);
        EXPECT_FALSE(promptShows(DataController::readStrFromId("10127")));
        EXPECT_FALSE(switching(menu));
        EXPECT_TRUE(shown(box));
    }
    // Only the first page's entry is on record, so no tap caused a page change that had already
    // finished when it was checked.
    EXPECT_EQ(events, std::vector<std::string>{"in A"});
}

TEST_F(ExchangeBox, WithoutARowZeroTheBoxShowsUnknownPricesAndCannotExchange) {
    UserInitializationInfo::infoList.clear();
    ScriptedTransport server;
    UserInfo::getInstance()->_diamond = 100;
    for (const bool gold : {true, false}) {
        SCOPED_TRACE(gold);
        BuyMoneyBox* box = openBox(gold);
        EXPECT_EQ(box->_price_label->getString(), "???");
        EXPECT_EQ(box->_amount_label->getString(), "???");
        // The box can still be closed but not used to buy, so shown would be false here although
        // the box is open.
        EXPECT_TRUE(box->_confirm_button->isLocked());
        EXPECT_FALSE(box->_cancel_button->isLocked());
        tapNode(box->_confirm_button);
        // These calls go round the locked button, so the two methods must themselves refuse to
        // work without a row. With 100 diamonds in the profile a shortage cannot be the reason.
        box->buyGold();
        box->buyPower();
        EXPECT_FALSE(promptShows(DataController::readStrFromId("10101")));
        box->onCancle();
        step(framesFor(BuyMoneyBox::kMoveTime) + 1);
        EXPECT_TRUE(hidden(box));
        director()->reset();
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(UserInfo::getInstance()->_gold, 5000);
}

}  // namespace
}  // namespace menu_test
