// The diamond requests: spending, shop packs, the treasure box, first-clear
// diamonds and reward tiers, offline and with the server's answers.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "RequestFixture.h"
#include "data/PayRewardInfo.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"
#include "profile/ProfileText.h"
#include "support/DeepJson.h"

namespace profile_test {
namespace {

using Ids = std::vector<int>;
using Values = std::vector<int>;

// Answers the upload that a successful spend or reward grant starts. Queue it after the reply to
// the request itself, since replies are used in the order they are queued.
const char* const kUploadOk = R"({"resultCode":1})";

// Starts each test as a logged-in server user with 100 diamonds and one main, daily and event task
// at progress 0. A request with no reply queued by answer() fails, but is still recorded in sent.
class ShopRequests : public RequestFixture {
protected:
    void SetUp() override {
        RequestFixture::SetUp();
        shownDiamonds.clear();
        addText("10101", "Too few diamonds");
        // One task of each kind that counts diamonds spent.
        loadTable<TaskMissionInfo>({line(TaskMissionInfo::kCells, {{0, "1"}, {2, "t"}, {4, "5"}, {6, "1000"}})});
        loadTable<TaskDailyInfo>({line(TaskDailyInfo::kCells, {{0, "10"}, {2, "t"}, {4, "5"}, {6, "1000"}})});
        loadTable<TaskEventInfo>({line(TaskEventInfo::kCells, {{0, "1000"}, {5, "2"}, {6, "1:-1:1000;"},
                                                               {7, "0:0:1;"}, {8, "0:0:1;"}, {11, "on"}})});
        // The first field of a task record is its id, and the progress helpers below look up these
        // same ids: 1, 10 and 1000.
        saveText("userdata_maintask", ";1:0:0:0;");
        saveText("userdata_dailytask", "19783;10:0:0:0;");
        saveText("userdata_eventtask", ";1000:0:-1:-1;");
        // Loading reads the parts saved just above, so it has to follow them. The login and the
        // diamond count are set after it, as they are in the test that loads a second time.
        loadAll(*profile);
        logInAsServerUser();
        profile->_diamond = 100;
        MenuScene::upDateDiamond = [this](int n) { shownDiamonds.push_back(n); };
    }
    void TearDown() override {
        // The hook is static and holds this fixture, so it is cleared before the fixture goes
        // away; a later diamond change would otherwise write into a destroyed list.
        MenuScene::upDateDiamond = nullptr;
        RequestFixture::TearDown();
    }

    // These helpers dereference the record they find, so they work only while the tasks from SetUp
    // are loaded in the profile.
    int mainProgress() { return profile_text::recordOf(profile->_main_tasks, profile->_main_task_index, 1)->progress; }
    int dailyProgress() {
        return profile_text::recordOf(profile->_daily_tasks, profile->_daily_task_index, 10)->progress;
    }
    int eventTotal() { return profile_text::recordOf(profile->_events, profile->_event_index, 1000)->total; }

    // The live menu was asked for a page: the shop page, the only one these
    // tests lead to.
    static bool shopOpened() {
        // False both when no menu runs and when the running menu was asked for no page.
        const MenuScene* menu = MenuScene::getInstance();
        return menu && menu->_page_factory;
    }

    // Only the id and the rewards in column 6 matter to these tests. A reward is written
    // kind:id:count, so 4:10102:1; is one weapon 10102.
    static std::string tierRow(int id, const std::string& rewards) {
        return line(PayRewardInfo::kCells, {{0, std::to_string(id)}, {5, "1:7"}, {6, rewards}, {7, "0:0"}});
    }

    // Collects each count told to the menu, in order, so comparing the whole list also proves that
    // the menu was told exactly once, or not at all.
    Values shownDiamonds;
};

// The requests that keep the page's callback in _pending_callback.
struct PageRequest {
    const char* name;
    // The profile is passed in because the table below is built before any fixture exists.
    std::function<void(UserInfo&, std::function<void()>)> send;
};
// The spend entry needs at least 30 diamonds, or useDiamond returns 0 and sends nothing. The
// treasure box is left out because it answers a callback of its own and shows no failure.
const PageRequest kPageRequests[] = {
    {"spend", [](UserInfo& p, std::function<void()> cb) { EXPECT_EQ(p.useDiamond(30, 1, 1002, cb), 1); }},
    {"shop", [](UserInfo& p, std::function<void()> cb) { p.doShopBuy(4, cb); }},
    {"first clear", [](UserInfo& p, std::function<void()> cb) { p.doFirstRecharge(1001, cb); }},
    {"reward tier", [](UserInfo& p, std::function<void()> cb) { p.doRechargeReceive(5, cb); }},
};

TEST_F(ShopRequests, EveryPageRequestOfflineHidesTheOverlayAndShowsConnectionLost) {
    for (const PageRequest& r : kPageRequests) {
        SCOPED_TRACE(r.name);
        // Each round begins again from the state of SetUp, so the overlay, box or sent requests of
        // one request cannot pass for those of the next.
        restart();
        // The first clear asks for level 1001, so a list that still holds only 1000 proves that
        // the failed claim was not entered early.
        profile->_first_checkpoint = {1000};

        r.send(*profile, countingCallback());

        expectFailedBehindTheOverlay();
        EXPECT_EQ(callbackRuns, 0);
        EXPECT_EQ(profile->_diamond, 100);
        EXPECT_EQ(profile->_first_checkpoint, Ids{1000});
        EXPECT_EQ(mainProgress(), 0);
    }
}

TEST_F(ShopRequests, RequestBodies) {
    // This tier rewards no weapon, so its claim goes out with the default type=1&weaponIds=10100.
    loadTable<PayRewardInfo>({tierRow(5, "0:0:100;")});
    profile->useDiamond(30, 1, 1002, nullptr);
    profile->useDiamond(0, 5, -1, nullptr);
    profile->doShopBuy(4, nullptr);
    profile->doFirstRecharge(1001, nullptr);
    profile->doRechargeReceive(5, nullptr);
    // Unlike the page requests, the treasure box sends nothing while the login type is -1, so the
    // type is set to 1 before the call.
    profile->_login_type = 1;
    step(20);  // the overlay of the requests before has faded
    profile->openTreasureBox(3, nullptr);
    // Bodies are compared whole and in call order. A typeId of -1 goes out as it is, and the
    // treasure body ends with an ampersand.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"/rmb/rmbCost.json", "userId=1001&token=tok&type=1&typeId=1002"},
        {"/rmb/rmbCost.json", "userId=1001&token=tok&type=5&typeId=-1"},
        {"/shopBuy.json", "userId=1001&token=tok&typeId=4"},
        {"/rmb/levelRmbAdd.json", "userId=1001&token=tok&levelId=1001"},
        {"/getRechargeReward.json", "userId=1001&token=tok&topuprewardId=5&type=1&weaponIds=10100"},
        {"/rmb/treasureRmbAdd.json", "userId=1001&token=tok&treasureId=3&"},
    };
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sent[i].path, expected[i].first);
        EXPECT_EQ(sent[i].body, expected[i].second);
    }
    EXPECT_FALSE(sent[5].overlayUp) << "the treasure box goes out under the victory panel";
}

TEST_F(ShopRequests, RepliesOtherThanSuccessApplyNothing) {
    // The code 0 reply carries data for all four requests: 5 diamonds, level 1002 and 50 gold. Any
    // of it applied would show in the checks below. The data of 5 beside codes 10 and 2 would
    // likewise pass for a spend's new count if the code were ignored.
    const std::string replies[] = {
        R"({"resultCode":0,"data":{"rmb":5,"userRmb":5,"levelIds":"1002","reward":"0:0:50"}})",
        "NONE",
        "[1]",
        R"({"resultCode":10,"data":5})",
        R"({"resultCode":2,"data":5})",
        // Unreadable, however deep it goes.
        holdline_test::deeplyNested(R"({"resultCode":1,"data":)", false),
        holdline_test::deeplyNested("", true),
    };
    for (const PageRequest& r : kPageRequests) {
        for (const std::string& reply : replies) {
            SCOPED_TRACE(std::string(r.name) + " " + reply.substr(0, 40));
            restart();
            // The claimed level and the exchange text are set to known values that no reply here
            // contains, so an overwrite or a clearing would be noticed.
            profile->_first_checkpoint = {1000};
            profile->_recharge_exchange = "1";
            const int gold = profile->_gold;
            answer(reply);

            r.send(*profile, countingCallback());

            ASSERT_EQ(sent.size(), 1u) << "no upload follows";
            // The overlay fades over several steps, so it is checked only after them.
            step(20);
            EXPECT_FALSE(overlayBlocking());
            expectReconnectShown();
            EXPECT_EQ(callbackRuns, 0);
            EXPECT_EQ(profile->_diamond, 100);
            EXPECT_TRUE(shownDiamonds.empty());
            EXPECT_EQ(profile->_first_checkpoint, Ids{1000});
            EXPECT_EQ(profile->_recharge_exchange, "1");
            EXPECT_EQ(profile->_gold, gold);
            EXPECT_EQ(mainProgress(), 0);
        }
    }
}

TEST_F(ShopRequests, ASpendSuccessWithoutTheDiamondsLeftIsUnreadable) {
    // A spend expects the diamonds left as a whole number directly in data. Here it is missing, a
    // text, a fraction, too big for an int, inside an object, or a deep array. Falling back to 0
    // would be harmful: the profile would drop from 100 to 0 diamonds and the tasks would book 100
    // as spent.
    const std::string replies[] = {
        R"({"resultCode":1})",
        R"({"resultCode":1,"data":"70"})",
        R"({"resultCode":1,"data":70.5})",
        R"({"resultCode":1,"data":5000000000})",
        R"({"resultCode":1,"data":{"rmb":70}})",
        holdline_test::deeplyNested(R"({"resultCode":1,"data":)", true, "}"),
    };
    for (const std::string& reply : replies) {
        SCOPED_TRACE(reply.substr(0, 40));
        restart();
        answer(reply);
        // The result 1 means that the request went out, not that the spend succeeded; here it is 1
        // although the reply is then rejected.
        ASSERT_EQ(profile->useDiamond(30, 8, -1, countingCallback()), 1);
        ASSERT_EQ(sent.size(), 1u) << "no upload follows";
        step(20);
        expectReconnectShown();
        EXPECT_EQ(profile->_diamond, 100);
        EXPECT_TRUE(shownDiamonds.empty());
        EXPECT_EQ(mainProgress(), 0);
        EXPECT_EQ(dailyProgress(), 0);
        EXPECT_EQ(eventTotal(), 0);
        EXPECT_EQ(callbackRuns, 0);
    }
}

TEST_F(ShopRequests, TooFewDiamondsOffersTheShopAndSendsNothing) {
    // With -1 even a price of 0 is more than the profile holds, so nothing can be spent until the
    // count is known.
    profile->_diamond = -1;  // not yet known
    // A callback is already waiting when the spend is refused. The refused one must not take its
    // place: run later, it would fail the test, while the counting one must run once.
    profile->_pending_callback = countingCallback();

    EXPECT_EQ(profile->useDiamond(0, 1, 1002, [] { FAIL() << "stored"; }), 0);

    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(boxShown());
    EXPECT_EQ(boxText(), "Too few diamonds");
    EXPECT_EQ(boxTitle(), "Confirm");
    EXPECT_FALSE(overlayBlocking());
    profile->runPendingCallback();
    EXPECT_EQ(callbackRuns, 1) << "the callback held before stays";

    pressCancel();
    EXPECT_FALSE(boxShown());
    EXPECT_FALSE(shopOpened());
}

TEST_F(ShopRequests, TheShopPromptOpensTheShopOnlyWhenAMenuRunsAtTheConfirm) {
    // A price of 20 against 10 diamonds raises the prompt each time. Whether a menu runs is
    // decided when the player confirms, not when the prompt is raised.
    profile->_diamond = 10;
    // Raised with no menu: the confirm does nothing.
    ASSERT_EQ(profile->useDiamond(20, 5, -1, nullptr), 0);
    pressConfirm();
    EXPECT_FALSE(boxShown());
    EXPECT_FALSE(shopOpened());

    // Raised with no menu, confirmed once one runs: the shop opens.
    ASSERT_EQ(profile->useDiamond(20, 5, -1, nullptr), 0);
    // Entering the menu changes which box the fixture points to, so the pointer is kept to confirm
    // the earlier prompt and not the menu's own box.
    TheMessageBox* raisedIn = box;  // the menu brings a box of its own
    enterMenu();
    raisedIn->onConfirm();
    EXPECT_TRUE(shopOpened());
    EXPECT_TRUE(sent.empty());
}

TEST_F(ShopRequests, SpendingTakesTheServerCountAndBooksWhatWasSpent) {
    struct Case {
        int left;
        int progress;  // main, daily and event progress
    };
    // What is booked is the count held before minus the server's count, not the price of 30. From
    // 100 diamonds, 70 left books 30 and 0 left books 100, while 120 left would give -20 and books
    // 0.
    for (const Case c : {Case{70, 30}, Case{120, 0}, Case{100, 0}, Case{0, 100}}) {
        SCOPED_TRACE(c.left);
        restart();
        // The first reply answers the spend and the second the upload that follows it; in the
        // other order the spend would find no diamond count.
        answer(R"({"resultCode":1,"data":)" + std::to_string(c.left) + "}");
        answer(kUploadOk);

        ASSERT_EQ(profile->useDiamond(30, 8, -1, countingCallback()), 1);

        EXPECT_EQ(profile->_diamond, c.left);
        EXPECT_EQ(shownDiamonds, Values{c.left});
        EXPECT_EQ(mainProgress(), c.progress);
        EXPECT_EQ(dailyProgress(), c.progress);
        EXPECT_EQ(eventTotal(), c.progress);
        EXPECT_EQ(callbackRuns, 1);
        EXPECT_EQ(sentWhenCallbackRan, 1u) << "the page applies the purchase before the upload";
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1].path, "/updateCData.json");
        step(20);
        EXPECT_FALSE(overlayBlocking());
        EXPECT_EQ(profile->_login_type, 1);
        expectReloadsSame();
    }
}

TEST_F(ShopRequests, AWeaponBoughtDuringItsFamilysPriceCutSaysSo) {
    struct Case {
        const char* name;
        int type;
        int weaponId;
        // Seconds from the fixture's current time to the end of the cut; a negative value is a cut
        // already over.
        int64_t cutEndFromNow;  // of families 101 and 301
        bool cut;
        bool newFamily = false;  // 301 came with a table newer than the profile
    };
    // The extra field goes out only for type 3, the base row of a family, a family entry in the
    // profile and an end not yet passed. The end itself still counts, so 0 is a running cut and -1
    // is not. Row 10100 is the base of family 101 and 10101 its upgrade.
    const Case cases[] = {
        {"base row, cut running", 3, 10100, 100, true},
        {"base row, cut ends this second", 3, 10100, 0, true},
        {"base row, cut over", 3, 10100, -1, false},
        {"upgrade row, cut running", 3, 10101, 100, false},
        {"base row of a family not owned", 3, 30100, 100, true},
        {"base row of a family without an entry", 3, 30100, 100, false, true},
        {"a role bought, not a weapon", 1, 10100, 100, false},
        {"row the table lacks", 3, 55555, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        profile->_weapons.at(101).priceCutEnd = now + c.cutEndFromNow;
        profile->_weapons.at(301).priceCutEnd = now + c.cutEndFromNow;
        // The entry is removed only after its cut end was set through at(), which needs the family
        // to be present.
        if (c.newFamily) profile->_weapons.erase(301);
        // The weapons are noted before the call because looking up a family must not create it; an
        // added entry would change both the size and the saved text.
        const std::string weapons = profile->getWeaponString();
        const size_t families = profile->_weapons.size();

        ASSERT_EQ(profile->useDiamond(10, c.type, c.weaponId, nullptr), 1);

        ASSERT_EQ(sent.size(), 1u);
        const std::string start =
            "userId=1001&token=tok&type=" + std::to_string(c.type) + "&typeId=" + std::to_string(c.weaponId);
        EXPECT_EQ(sent[0].body, c.cut ? start + "&weaponCutType=1" : start);
        EXPECT_EQ(profile->_weapons.size(), families) << "asking enters no family";
        EXPECT_EQ(profile->getWeaponString(), weapons);
    }
}

// The end of a cut is read from the saved weapon part as any 64-bit count.
TEST_F(ShopRequests, ACutEndAtEitherEndOfItsRangeIsAFarPastOrFuture) {
    const std::string start = "userId=1001&token=tok&type=3&typeId=10100";
    // The two ends are the lowest and highest 64-bit values. Subtracting a positive current time
    // from the lowest would overflow and could make a long-finished cut look running, so the ends
    // must be ordered without such a step.
    for (const auto& [end, cut] : {std::pair<const char*, bool>{"-9223372036854775808", false},
                                   std::pair<const char*, bool>{"9223372036854775807", true}}) {
        SCOPED_TRACE(end);
        restart();
        // The last field of the weapon record is the end of the cut for family 101, here written
        // straight into the saved part.
        saveText("userdata_weapon", std::string(";101:-1:") + end + ";");
        loadAll(*profile);
        logInAsServerUser();
        // The price of 10 must be covered again after loading, or useDiamond would return 0 and
        // there would be no body to check.
        profile->_diamond = 100;

        ASSERT_EQ(profile->useDiamond(10, 3, 10100, nullptr), 1);

        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].body, cut ? start + "&weaponCutType=1" : start);
    }
}

TEST_F(ShopRequests, AShopPackTakesTheServerCounts) {
    // The old count of 3 differs from the 9 in the reply, so the check tells replacing from
    // adding, which would give 12. The diamonds likewise go from 100 to 12.
    profile->_endless_coin = 3;
    answer(R"({"resultCode":1,"data":{"rmb":12,"eCoin":9}})");

    profile->doShopBuy(4, countingCallback());

    EXPECT_EQ(profile->_diamond, 12);
    EXPECT_EQ(shownDiamonds, Values{12});
    EXPECT_EQ(profile->_endless_coin, 9);
    EXPECT_EQ(callbackRuns, 1);
    EXPECT_EQ(sent.size(), 1u) << "no upload";
    step(20);
    EXPECT_FALSE(overlayBlocking());
    EXPECT_FALSE(boxShown());
    expectReloadsSame();
}

TEST_F(ShopRequests, TheTreasureBoxAnswersItsOwnCallbackOnceAndNeverComplains) {
    struct Case {
        const char* name;
        int loginType;
        const char* reply;  // null: the request fails
        bool sends;
        // The diamonds held afterwards, taken from userRmb on a win; won, taken from rmb, is what
        // the callback hears.
        int diamonds;
        int won;
    };
    // The replies with codes 2 and 0 carry the same 250 and 20 as the win, so they would change
    // the diamonds if the code were ignored. Each failure, even the one that sends nothing, still
    // answers 0, so the caller is never left waiting.
    const Case cases[] = {
        {"offline", -1, nullptr, false, 100, 0},
        {"won", 1, R"({"resultCode":1,"data":{"userRmb":250,"rmb":20}})", true, 250, 20},
        {"refused", 1, R"({"resultCode":2,"data":{"userRmb":250,"rmb":20}})", true, 100, 0},
        {"code 0", 1, R"({"resultCode":0,"data":{"userRmb":250,"rmb":20}})", true, 100, 0},
        {"code 10", 1, R"({"resultCode":10})", true, 100, 0},
        {"unreadable", 1, "NONE", true, 100, 0},
        {"transport failure", 1, nullptr, true, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        profile->_login_type = c.loginType;
        // A page's callback is already waiting here. The box must neither run nor replace it,
        // which the last check proves by running it once.
        profile->_pending_callback = countingCallback();
        if (c.reply) answer(c.reply);
        Values answers;

        profile->openTreasureBox(3, [&answers](int n) { answers.push_back(n); });

        EXPECT_EQ(answers, Values{c.won});
        EXPECT_EQ(sent.size(), c.sends ? 1u : 0u);
        EXPECT_EQ(profile->_diamond, c.diamonds);
        EXPECT_TRUE(shownDiamonds.empty()) << "the victory panel shows no diamond counter";
        EXPECT_FALSE(boxShown());
        EXPECT_FALSE(overlayBlocking());
        // A failed box leaves the login type alone and reports no event, whereas a failed
        // UpdateStart sets the type to -1 and reports try_reconnect.
        EXPECT_EQ(profile->_login_type, c.loginType);
        EXPECT_TRUE(analytics.empty());
        profile->runPendingCallback();
        EXPECT_EQ(callbackRuns, 1) << "the page's callback is not replaced";
    }
}

TEST_F(ShopRequests, ATreasureCallbackMayOpenTheNextBox) {
    profile->_login_type = -1;
    Values answers;
    std::vector<std::string> notes;
    const std::string note = "what the first box's callback holds";
    // Offline the answer comes inside the call, so the second box opens while the first callback
    // still runs. That callback must stay alive until it returns, even once another has taken its
    // place; the captured note is read after the nested call to show this.
    profile->openTreasureBox(3, [this, &answers, &notes, note](int n) {
        answers.push_back(n);
        // The second box adds 100 to its answer, so the list 0, 100 shows that each callback ran
        // once and in which order.
        profile->openTreasureBox(4, [&answers](int m) { answers.push_back(100 + m); });
        // Still running, with what it holds, after its own replacement.
        notes.push_back(note);
    });
    EXPECT_EQ(answers, (Values{0, 100}));
    EXPECT_EQ(notes, std::vector<std::string>{note});
}

TEST_F(ShopRequests, FirstClearRepliesReplaceTheWholeClaimedList) {
    struct Case {
        const char* levelIds;
        Ids claimed;
    };
    // The profile starts with 1001 and 1003, which neither reply names. Merging would keep them;
    // replacing leaves 1000 and 1002, or nothing at all when the list comes back empty.
    for (const Case& c : {Case{"1000,1002", {1000, 1002}}, Case{"", {}}}) {
        SCOPED_TRACE(c.levelIds);
        restart();
        profile->_first_checkpoint = {1001, 1003};
        answer(std::string(R"({"resultCode":1,"data":{"userRmb":33,"levelIds":")") + c.levelIds + "\"}}");

        profile->doFirstRecharge(1000, countingCallback());

        EXPECT_EQ(profile->_first_checkpoint, c.claimed);
        EXPECT_EQ(profile->_diamond, 33);
        EXPECT_EQ(shownDiamonds, Values{33});
        EXPECT_EQ(callbackRuns, 1);
        EXPECT_EQ(sent.size(), 1u);
        step(20);
        EXPECT_FALSE(overlayBlocking());
        EXPECT_FALSE(boxShown());
        expectReloadsSame();
    }
}

TEST_F(ShopRequests, ARewardTierNamesTheOwnedFamiliesOfItsWeapons) {
    // The profile owns weapon 10101 (family 101) and 20101 (family 201).
    struct Case {
        const char* name;
        const char* rewards;
        const char* tail;
    };
    // Kinds 4 and 7 reward weapons. Their families come from the weapon table, so 10100 and 10102
    // both lead to 101 although the profile holds 10101. Any owned family gives type 2 with a
    // colon after each family; otherwise type 1 goes out with 10100.
    const Case cases[] = {
        {"owned family", "4:10102:1;", "type=2&weaponIds=101:"},
        {"kind 7, base row of an owned family", "0:0:100;7:10100:1;", "type=2&weaponIds=101:"},
        {"two owned families, in reward order", "7:20101:1;4:10100:1;", "type=2&weaponIds=201:101:"},
        {"family not owned", "4:30100:1;", "type=1&weaponIds=10100"},
        {"a weapon id that is no weapon reward", "8:10101:1;", "type=1&weaponIds=10100"},
        {"weapon row the table lacks", "4:55555:1;", "type=1&weaponIds=10100"},
        {"reward without a weapon id", "4;", "type=1&weaponIds=10100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        loadTable<PayRewardInfo>({tierRow(5, c.rewards)});
        profile->doRechargeReceive(5, nullptr);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].body, std::string("userId=1001&token=tok&topuprewardId=5&") + c.tail);
    }
    restart();
    // A tier missing from the table is still claimed, with the same default as one that rewards no
    // owned weapon.
    profile->doRechargeReceive(77, nullptr);  // no such tier
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, "userId=1001&token=tok&topuprewardId=77&type=1&weaponIds=10100");
}

TEST_F(ShopRequests, AClaimedRewardTierGrantsEachRecordAndUploadsAfterEach) {
    const int gold = profile->_gold;
    const int stamina = profile->_action;
    // The item and the role must be absent at first, or the checks after the claim could pass
    // without any grant.
    ASSERT_EQ(profile->getItemNumber(7), 0);
    ASSERT_FALSE(profile->isCharacterAvailable(1002));
    // Seven records: gold, stamina, an item, a role, a weapon, a kind the
    // device does not grant, and one too short to read.
    answer(R"({"resultCode":1,"data":{"rmb":64,"rechargeExchangeIds":"3;5",)"
           R"("reward":"0:0:50;2:0:5;8:7:3;3:1002:1;4:30100:1;9:1:1;8:7"}})");
    // Six of the seven records can be read, so six uploads follow the claim and seven requests are
    // sent. The short record 8:7 is skipped with a log line; the kind that grants nothing still
    // gets its upload.
    for (int i = 0; i < 6; ++i) answer(kUploadOk);

    profile->doRechargeReceive(5, countingCallback());

    EXPECT_EQ(profile->_diamond, 64);
    EXPECT_EQ(shownDiamonds, Values{64});
    EXPECT_EQ(profile->_recharge_exchange, "3;5");
    EXPECT_EQ(profile->_gold, gold + 50);
    EXPECT_EQ(profile->_action, stamina + 5);
    EXPECT_EQ(profile->getItemNumber(7), 3);
    EXPECT_TRUE(profile->isCharacterAvailable(1002));
    EXPECT_EQ(profile->getWeaponIdByName(301), 30100);
    ASSERT_EQ(sent.size(), 7u) << "one upload per readable record";
    for (size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(sent[i].path, "/updateCData.json");
    EXPECT_EQ(callbackRuns, 1);
    // All seven requests were out when the callback ran, unlike a spend, whose callback runs
    // before its upload.
    EXPECT_EQ(sentWhenCallbackRan, 7u) << "the page refreshes after the grants";
    EXPECT_TRUE(logs.said("too few fields"));
    step(20);
    EXPECT_FALSE(overlayBlocking());
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(profile->_login_type, 1);
    expectReloadsSame();
}

TEST_F(ShopRequests, ThreeRewardRecordsStartThreeUploadsOneAfterEachGrant) {
    answer(R"({"resultCode":1,"data":{"rmb":64,"reward":"0:0:10;0:0:20;0:0:30"}})");
    const int gold = profile->_gold;
    for (int i = 0; i < 3; ++i) answer(kUploadOk);

    profile->doRechargeReceive(5, nullptr);

    ASSERT_EQ(sent.size(), 4u);
    // Each upload carries the gold granted so far.
    const int expected[] = {gold + 10, gold + 30, gold + 60};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The first request is the claim, so uploads begin at index 1. The closing ampersand stops
        // a gold value from matching the start of a longer number.
        EXPECT_NE(sent[i + 1].body.find("&gold=" + std::to_string(expected[i]) + "&"), std::string::npos)
            << sent[i + 1].body;
    }
    expectReloadsSame();
}

}  // namespace
}  // namespace profile_test
