// Item-pack cells: what a row shows, what a press pays and grants for gold,
// diamonds and endless coins, the refusals, a late reply, the shine, and
// tables the row cannot sell from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopPageFixture.h"
#include "data/DataController.h"
#include "data/ItemShopInfo.h"
#include "data/TaskDailyInfo.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "profile/UserInfo.h"
#include "support/ScriptedTransport.h"
#include "ui/ClickButton.h"
#include "ui/NumberView.h"
#include "ui/TheMessageBox.h"
#include "ui/UiAtlas.h"

namespace barracks_test {
namespace {

using holdline_test::ScriptedTransport;
using Texts = std::vector<std::string>;

// Sells item packs through taps on the shop's rows and checks what the profile, the bottom counts,
// the message box, the log and the server requests show afterwards. A pack table is loaded, the
// shop is opened on tab 2 and its rows are built, and then a buy button is tapped. Gold packs
// settle inside the press; diamond and coin packs send a request to this path and grant on its
// reply. The profile is shared, so cases that buy set their amounts afresh, with the bonus days
// set before the page opens.
constexpr const char* kShopPath = "/shopBuy.json";

class ShopItems : public ShopPageFixture {
protected:
    void SetUp() override {
        ShopPageFixture::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be asked for here before the tables are touched.
        if (IsSkipped() || HasFatalFailure()) return;
        // Two daily tasks counting bought items, one counting spent gold.
        loadRows<TaskDailyInfo>({"41,24000,daily_items,24100,10,0,50,0,100,2,5,0",
                                 "42,24001,daily_items_b,24101,10,0,50,0,100,2,5,0",
                                 "43,24002,daily_gold,24102,12,0,5000,0,100,2,5,0"});
        if (HasFatalFailure()) return;
        UserInfo::getInstance()->readDailyTask();
    }
    // The shop on its item-pack tab with every cell in place.
    MenuShopPage* shopWith(const std::vector<std::string>& rows) {
        // The table must be in place before the shop opens, because its cells are built from it. A
        // fatal failure inside loadRows does not stop this method by itself, so it is asked for,
        // and null tells the caller to give up.
        loadRows<ItemShopInfo>(rows);
        if (HasFatalFailure() || !openOn(2)) return nullptr;
        buildItems();
        return shop;
    }
    static int dailyProgress(int id) {
        for (const TaskData& task : UserInfo::getInstance()->_daily_tasks)
            if (task.id == id) return task.progress;
        return -1;
    }
    // Works on the profile's own records by reference. Without it, a second case that buys three
    // items would read 6 instead of 3.
    static void resetDailyTasks() {
        for (TaskData& task : UserInfo::getInstance()->_daily_tasks) {
            task.progress = 0;
            task.done = false;
        }
    }
    static int items(int id) { return UserInfo::getInstance()->getItemNumber(id); }
    static bool showsFrame(const engine::Sprite* sprite, const std::string& frame) {
        return sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
    // Reads the first reward slot's number, or -1 when there is no box or no slot, so a count of 0
    // stays distinguishable.
    static int rewardCount() {
        TheMessageBox* box = TheMessageBox::getInstance();
        return box && box->getSlot(0) ? box->getSlot(0)->getCountView()->getNumber() : -1;
    }
    void boxArrives() { step(framesFor(TheMessageBox::kSlide) + 1); }
    size_t buyLines() const {
        size_t n = 0;
        for (const auto& line : logs.all())
            if (line.tag == "menu" && line.message == "buy") ++n;
        return n;
    }
};

// The bonus acts as a factor of 0.7. In float, 100 times 0.7f rounds to 70; widened to double
// first it would be 69.9999988 and be cut to 69. The cut itself shows at 15, where 10.5 becomes
// 10, and at 1, where 0.7 becomes 0.
TEST_F(ShopItems, TheBonusPriceIsTakenInSinglePrecisionAndCutTowardZero) {
    struct Case {
        int price;
        bool bonus;
        int shown;
    };
    for (const Case c : {Case{100, true, 70}, Case{10, true, 7}, Case{15, true, 10}, Case{1, true, 0},
                         Case{0, true, 0}, Case{15, false, 15}, Case{100, false, 100}})
        EXPECT_EQ(MenuShopPageItem::shownPrice(c.price, c.bonus), c.shown) << c.price << " bonus " << c.bonus;
}

TEST_F(ShopItems, ARowShowsItsPackAndItsCurrency) {
    // Arguments run id, price type, price, contents and picture. Price type 0 is gold, 1 diamonds
    // and 3 endless coins; contents are id:count pairs parted by semicolons.
    ASSERT_NE(shopWith({packRow(1, 0, 500, "1000:3;1003:1"), packRow(2, 1, 20, "1001:2", "item_bundle"),
                        packRow(3, 3, 100, "1003:5", "item_1003")}),
              nullptr);
    MenuShopPageItem* gold = cellOf(1);
    MenuShopPageItem* gems = cellOf(2);
    MenuShopPageItem* coins = cellOf(3);
    ASSERT_TRUE(gold && gems && coins);
    EXPECT_EQ(gold->_name_label->getString(), DataController::readStrFromId("27000"));
    EXPECT_EQ(gold->_description_label->getString(), DataController::readStrFromId("27100"));
    EXPECT_EQ(gold->_count_label->getString(), "3") << "the first content's count";
    EXPECT_EQ(gold->_count_shadow->getString(), "3");
    EXPECT_EQ(gold->_price_view->getNumber(), 500);
    EXPECT_TRUE(showsFrame(gold->_currency_icon, "shop_page_common_gold.png"));
    EXPECT_TRUE(showsFrame(gems->_currency_icon, "shop_page_common_gem.png"));
    EXPECT_TRUE(showsFrame(coins->_currency_icon, "shop_page_weapon_xz1.png"));
    // Both pairs are kept in table order although the row displays the first count alone.
    EXPECT_EQ(gold->_contents, (std::vector<ItemShopContent>{{1000, 3}, {1003, 1}}));
    EXPECT_EQ(coins->_price_type, 3);
    EXPECT_EQ(coins->_item_shop_id, 3);
    // The icon is the pack's picture file.
    engine::Texture2D* icon = engine::TextureCache::getInstance()->getTextureForKey(
        MenuShopPageItem::iconPath("item_bundle"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(gems->_icon->getTexture(), icon);
}

// Goes through the bonus, the full price, a price cut to nothing and a shortfall of one gold. With
// 3 VIP days 100 becomes 70 and 5000 falls to 4930; with none the full 100 goes.
TEST_F(ShopItems, GoldPacksPayTheShownPriceAndGrantEveryContentAtOnce) {
    struct Case {
        const char* what;
        int price, vipDays, gold;
        int shown, goldAfter;
        bool granted;
    };
    const Case cases[] = {
        {"the bonus: 100 shows and takes 70", 100, 3, 5000, 70, 4930, true},
        {"no bonus", 100, 0, 5000, 100, 4900, true},
        {"price 1 with the bonus is free", 1, 3, 5000, 0, 5000, true},
        {"gold short: the exchange is offered", 500, 0, 499, 500, 499, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserInfo* profile = UserInfo::getInstance();
        // Bonus days come before the shop is opened, since the cell already displays the reduced
        // price once it is built.
        profile->_vip_days = c.vipDays;
        profile->_gold = c.gold;
        // The arguments fill items 1000 to 1003 in order; the pack adds 2 of 1000 and 1 of 1003,
        // which makes 3 and 5.
        setItems(1, 2, 3, 4);
        resetDailyTasks();
        ASSERT_NE(shopWith({packRow(1, 0, c.price, "1000:2;1003:1")}), nullptr);
        MenuShopPageItem* cell = cellOf(1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->_price_view->getNumber(), c.shown);
        const size_t before = buyLines();

        tapNode(cell->_buy_button);
        EXPECT_EQ(profile->_gold, c.goldAfter);
        EXPECT_EQ(buyLines(), before + 1);
        if (c.granted) {
            EXPECT_EQ(items(1000), 3);
            EXPECT_EQ(items(1003), 5);
            EXPECT_EQ(dailyProgress(41), 3) << "advanced by each count";
            EXPECT_EQ(dailyProgress(42), 3);
            EXPECT_TRUE(rewardShowsPicture(MenuShopPageItem::iconPath("item_1000")));
            EXPECT_EQ(rewardCount(), 2) << "the first content's count";
            // The panel's order is 1000, 1002, 1003, 1001 and then endless coins, so the untouched
            // 1001 shows its 2 in fourth place.
            EXPECT_EQ(countTexts(), (Texts{"3", "3", "5", "2", "77"}));
            EXPECT_NE(saved("userdata_item").find("1003"), std::string::npos);
        } else {
            EXPECT_FALSE(DataController::readStrFromId("10100").empty());
            EXPECT_TRUE(promptShows(DataController::readStrFromId("10100")));
            EXPECT_EQ(items(1000), 1);
            EXPECT_EQ(dailyProgress(41), 0);
        }
    }
}

// A shortfall is settled on this side: the balance of -1 is below the price of 20, so the press
// prompts and no request goes out. Confirming then leads to the shop's own login gate and not to
// another page.
TEST_F(ShopItems, DiamondsShortOfferTheShopWhoseGateAsksForALogin) {
    UserInfo* profile = UserInfo::getInstance();
    profile->_login_type = -1;  // offline: the diamonds are not known (-1)
    ScriptedTransport server;
    ASSERT_NE(shopWith({packRow(2, 1, 20, "1001:2")}), nullptr);
    MenuShopPageItem* cell = cellOf(2);
    ASSERT_NE(cell, nullptr);
    setItems(5, 6, 7, 8);  // moved on since the panel was written

    const std::string shortText = DataController::readStrFromId("10101");
    const std::string loginText = DataController::readStrFromId("10127");
    ASSERT_FALSE(shortText.empty());
    ASSERT_FALSE(loginText.empty());

    tapNode(cell->_buy_button);
    EXPECT_TRUE(promptShows(shortText));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(items(1001), 6);
    EXPECT_EQ(countTexts(), (Texts{"5", "7", "8", "6", "77"})) << "rewritten after a refused press too";

    // The prompt has to finish sliding in before its button is tapped, and the same wait
    // afterwards lets the next prompt arrive.
    boxArrives();
    tapNode(TheMessageBox::getInstance()->getConfirmButton());
    boxArrives();
    EXPECT_TRUE(promptShows(loginText)) << "the shop's login gate";
    EXPECT_EQ(menu->_current_page, shop);
}

TEST_F(ShopItems, EndlessCoinsShortSaySoAndSendNothing) {
    ScriptedTransport server;
    // One coin below the price of 100, the closest balance that must be refused.
    UserInfo::getInstance()->_endless_coin = 99;
    ASSERT_NE(shopWith({packRow(3, 3, 100, "1003:3")}), nullptr);
    MenuShopPageItem* cell = cellOf(3);
    ASSERT_NE(cell, nullptr);
    const std::string shortText = DataController::readStrFromId("50000");
    ASSERT_FALSE(shortText.empty());
    tapNode(cell->_buy_button);
    EXPECT_TRUE(promptShows(shortText));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(items(1003), 4);
    EXPECT_EQ(UserInfo::getInstance()->_endless_coin, 99);
}

TEST_F(ShopItems, DiamondAndCoinPacksGrantOnlyOnTheServersSuccess) {
    const std::string lostText = DataController::readStrFromId("10136");
    ASSERT_FALSE(lostText.empty());
    struct Case {
        const char* what;
        int pack;
        bool answered;
    };
    const Case cases[] = {
        {"diamonds, the request fails", 2, false},
        {"diamonds, the server agrees", 2, true},
        {"coins, the request fails", 3, false},
        {"coins, the server agrees", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each case starts with no requests, which is what lets the count below
        // be exactly 1.
        ScriptedTransport server;
        if (c.answered) server.answer(kShopPath, R"({"resultCode":1,"data":{"rmb":80,"eCoin":50}})");
        UserInfo* profile = UserInfo::getInstance();
        profile->_diamond = 100;
        profile->_endless_coin = 150;
        setItems(1, 2, 3, 4);
        resetDailyTasks();
        ASSERT_NE(shopWith({packRow(2, 1, 20, "1001:2;1002:1"), packRow(3, 3, 100, "1003:3")}), nullptr);
        MenuShopPageItem* cell = cellOf(c.pack);
        ASSERT_NE(cell, nullptr);

        tapNode(cell->_buy_button);
        ASSERT_EQ(server.count(kShopPath), 1u);
        const std::string body = server.lastBody(kShopPath);
        EXPECT_TRUE(ScriptedTransport::bodyHolds(body, "typeId=" + std::to_string(c.pack))) << body;
        if (c.answered) {
            // The reply's balances replace both amounts whichever currency paid: a diamond pack
            // also moves the coins from 150 to 50, though no coins were spent.
            EXPECT_EQ(profile->_diamond, 80);
            EXPECT_EQ(profile->_endless_coin, 50);
            if (c.pack == 2) {
                EXPECT_EQ(items(1001), 4);
                EXPECT_EQ(items(1002), 4);
                EXPECT_EQ(rewardCount(), 2);
                EXPECT_EQ(countTexts(), (Texts{"1", "4", "4", "4", "50"}));
            } else {
                EXPECT_EQ(items(1003), 7);
                EXPECT_EQ(rewardCount(), 3);
            }
            EXPECT_EQ(dailyProgress(41), 3) << "advanced by each count";
            // The reward carries the pack's picture, not one of the content: item_1000 appears
            // although neither pack contains item 1000.
            EXPECT_TRUE(rewardShowsPicture(MenuShopPageItem::iconPath("item_1000")));
        } else {
            EXPECT_TRUE(promptShows(lostText));
            EXPECT_EQ(items(1001), 2);
            EXPECT_EQ(items(1003), 4);
            EXPECT_EQ(dailyProgress(41), 0);
            EXPECT_EQ(profile->_diamond, 100) << "nothing is spent on this side";
            EXPECT_EQ(profile->_endless_coin, 150);
        }
    }
}

TEST_F(ShopItems, ASuccessAfterThePageLeftGrantsNothing) {
    ScriptedTransport server;
    // The reply is held to the next frame so that it lands after the menu is gone; an immediate
    // one would arrive while the page could still grant.
    server.answer(kShopPath, R"({"resultCode":1,"data":{"rmb":80,"eCoin":50}})", ScriptedTransport::Via::Success,
                  ScriptedTransport::When::NextFrame);
    UserInfo* profile = UserInfo::getInstance();
    profile->_diamond = 100;
    ASSERT_NE(shopWith({packRow(2, 1, 20, "1001:2")}), nullptr);
    MenuShopPageItem* cell = cellOf(2);
    ASSERT_NE(cell, nullptr);
    releaseAsTheMenuLeaves(cell->_buy_button);
    ASSERT_EQ(server.count(kShopPath), 1u);
    EXPECT_EQ(MenuScene::getInstance(), nullptr);
    EXPECT_EQ(profile->_diamond, 80) << "the reply itself was taken";
    // The profile takes the balance without the page, but the items and the task progress depend
    // on it, so 1001 stays at 2.
    EXPECT_EQ(items(1001), 2);
    EXPECT_EQ(dailyProgress(41), 0);
    // More frames run so that anything still scheduled for the departed page would act inside this
    // test.
    step(framesFor(1.f));
}

TEST_F(ShopItems, TheShineFirstSweepsAfterTwoSecondsAndNeverOverlapsItself) {
    menu = runMenu();
    ASSERT_NE(menu, nullptr);
    loadUiAtlas(MenuShopPage::kAtlas, MenuShopPage::kAtlasTexture);
    // A fixed seed makes the random pauses between sweeps the same on each run.
    engine::Random::seed(7);
    MenuShopPageItem* cell = MenuShopPageItem::createPage();
    ASSERT_NE(cell, nullptr);
    menu->addChild(cell, 10);
    engine::Sprite* shine = cell->_shine;
    EXPECT_EQ(shine->getOpacity(), 0);
    std::vector<int> starts;
    bool wasRunning = false;
    // Seventy seconds are enough for three starts even at the slowest: 2, 23 and 44 seconds with
    // pauses of 21.
    for (int frame = 1; frame <= framesFor(70.f); ++frame) {
        // Kept because a sweep restarted within one frame leaves the action count above zero
        // before and after; just the drop in height gives it away.
        const float yBefore = shine->getPositionY();
        step(1);
        const bool running = shine->getNumberOfRunningActions() > 0;
        // A sweep starts at the foot of the row; one still running would
        // have been further up.
        const bool started = running && (!wasRunning || shine->getPositionY() < yBefore);
        if (started) {
            EXPECT_FALSE(wasRunning) << "a sweep began while one ran, frame " << frame;
            EXPECT_NEAR(shine->getPositionY(), MenuShopPageItem::kSweepLow, 1.f);
            starts.push_back(frame);
        }
        if (wasRunning && !running) {
            EXPECT_FLOAT_EQ(shine->getPositionY(), MenuShopPageItem::kSweepHigh);
            EXPECT_EQ(shine->getOpacity(), 0) << "faded out at the top";
        }
        wasRunning = running;
    }
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(starts[0], framesFor(MenuShopPageItem::kFirstSweep));
    for (size_t i = 1; i < starts.size(); ++i) {
        const int gap = starts[i] - starts[i - 1];
        EXPECT_GE(gap, framesFor(8.0f)) << i;
        EXPECT_LE(gap, framesFor(21.0f)) << i;
    }
    EXPECT_FLOAT_EQ(shine->getPositionX(), cell->_size.width / 2.f);
}

TEST_F(ShopItems, TablesTheRowsCannotSellFromCrashNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        size_t cells;
        const char* count;  // the row's count label
        bool locked;
    };
    // An empty table gives no row. Missing or unreadable contents and a negative price lock the
    // button, while price type 2 leaves it open, so its press runs but sells nothing.
    const Case cases[] = {
        {"an empty table", {}, 0, "", false},
        {"no contents", {packRow(7, 0, 50, "")}, 1, "", true},
        {"contents without ':'", {packRow(7, 0, 50, "1000")}, 1, "", true},
        {"a price type of 2", {packRow(7, 2, 50, "1000:4")}, 1, "4", false},
        {"a negative price", {packRow(7, 0, -50, "1000:4")}, 1, "4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedTransport server;
        UserInfo* profile = UserInfo::getInstance();
        profile->_diamond = 1000;
        profile->_gold = 5000;
        setItems(1, 2, 3, 4);
        ASSERT_NE(shopWith(c.rows), nullptr);
        ASSERT_EQ(cells().size(), c.cells);
        EXPECT_EQ(countTexts(), (Texts{"1", "3", "4", "2", "77"})) << "the counts still show";
        if (c.cells == 0) continue;
        MenuShopPageItem* cell = cellOf(7);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->_count_label->getString(), c.count);
        EXPECT_EQ(cell->_buy_button->isLocked(), c.locked);
        if (!c.locked) {
            EXPECT_TRUE(showsFrame(cell->_currency_icon, "shop_page_common_gold.png")) << "the icon stays gold";
        }
        // Changed after the panel was written, so a rewrite is visible: 1, 3, 4, 2 turns into 5,
        // 7, 8, 6.
        setItems(5, 6, 7, 8);
        const size_t before = buyLines();
        tapNode(cell->_buy_button);
        step(1);
        EXPECT_TRUE(server.requests().empty());
        EXPECT_EQ(profile->_gold, 5000);
        EXPECT_EQ(items(1000), 5);
        TheMessageBox* box = TheMessageBox::getInstance();
        EXPECT_FALSE(box && box->isVisible()) << "no reward, no prompt";
        if (!c.locked) {
            EXPECT_EQ(buyLines(), before + 1);
            EXPECT_EQ(countTexts(), (Texts{"5", "7", "8", "6", "77"})) << "the press still rewrote the counts";
        }
    }
}

TEST_F(ShopItems, WithoutItsBackgroundNoCellIsMade) {
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    EXPECT_EQ(MenuShopPageItem::createPage(), nullptr);
    // The cache is shared with other tests, so strict mode goes back off; the check above does not
    // abort, so this line is reached even if it fails.
    engine::SpriteFrameCache::getInstance()->setStrict(false);
}

}  // namespace
}  // namespace barracks_test
