// The endless and farm modes' requests: the result upload at a run's end and
// the exchanges of mode coins for goods, offline and with the server's
// answers.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RequestFixture.h"
#include "data/EndlessExchangeInfo.h"
#include "data/FarmExchangeInfo.h"
#include "data/TaskDailyInfo.h"
#include "profile/ProfileText.h"

namespace profile_test {
namespace {

// Works by queueing replies with answer() before the call under test: the profile takes a queued
// reply inside that call, so many checks read its fields straight afterwards without a step. A
// request with no queued reply behaves as offline but still counts in sent. restart() discards
// everything set so far, so rows, coins and replies have to be set after it.
class ModeRequests : public RequestFixture {
protected:
    // Also run again by restart() for each case of a table.
    void SetUp() override {
        RequestFixture::SetUp();
        // The three texts are the local refusals, which the profile shows without sending
        // anything. They are told apart by wording alone, so each must stay different from the
        // others.
        addText("50003", "Score too low");
        addText("10150", "Endless coins too few");
        addText("10149", "Farm coins too few");
        // Fills only the id, name, type and cell 6. The type decides which run counts towards a
        // task: 8 is advanced by an endless upload, 9 by a farm one, so tasks 20 and 21 show which
        // mode was booked.
        const auto task = [](int id, int type) {
            return line(TaskDailyInfo::kCells,
                        {{0, std::to_string(id)}, {2, "task"}, {4, std::to_string(type)}, {6, "5"}});
        };
        loadTable<TaskDailyInfo>({task(20, 8), task(21, 9)});
        loadAll(*profile);
        logInAsServerUser();
        // Differs from the 55 and 77 that the replies carry, so a balance still at 40 proves that
        // a reply was not applied.
        profile->_diamond = 40;
    }

    // The required score sits in cell 8, away from the other values. An endless row has no next
    // id: its exchanges are picked by the caller, whereas the farm mode walks a chain.
    static std::string endlessRow(int id, int price, int itemType, int itemId, int itemNumber, int needscore) {
        return line(EndlessExchangeInfo::kCells, {{0, std::to_string(id)},
                                                  {1, std::to_string(price)},
                                                  {2, std::to_string(itemType)},
                                                  {3, std::to_string(itemId)},
                                                  {4, std::to_string(itemNumber)},
                                                  {8, std::to_string(needscore)}});
    }
    // nextId in cell 5 links the row to the one offered after it; zero or a negative value ends
    // the chain.
    static std::string farmRow(int id, int price, int itemType, int itemId, int itemNumber, int nextId) {
        return line(FarmExchangeInfo::kCells, {{0, std::to_string(id)},
                                               {1, std::to_string(price)},
                                               {2, std::to_string(itemType)},
                                               {3, std::to_string(itemId)},
                                               {4, std::to_string(itemNumber)},
                                               {5, std::to_string(nextId)}});
    }

    // Gives -1 for a task without a record, so a check for progress 0 also fails when the task was
    // never loaded.
    int dailyProgress(int taskId) {
        const TaskData* task = profile_text::recordOf(profile->_daily_tasks, profile->_daily_task_index, taskId);
        return task ? task->progress : -1;
    }

    // The message is pasted in without escaping, so it must not hold quotes or backslashes. On
    // success rmb becomes the diamond balance and coin the new count of the mode that asked, both
    // as totals and not as amounts to add.
    static std::string exchangeReply(int code, int rmb, int coin, const std::string& message = "") {
        return "{\"resultCode\":" + std::to_string(code) + ",\"resultMessage\":\"" + message +
               "\",\"data\":{\"rmb\":" + std::to_string(rmb) + ",\"coin\":" + std::to_string(coin) + "}}";
    }
};

TEST_F(ModeRequests, EveryRequestOfflineHidesTheOverlayAndShowsConnectionLost) {
    struct Case {
        const char* name;
        // The uploads take no callback and their lambdas ignore the argument, so the later check
        // that nothing ran says something only about the two exchanges.
        std::function<void(UserInfo&, std::function<void()>)> send;
        int staminaGained;  // a run's end still gives its stamina
    };
    const Case cases[] = {
        {"endless upload", [](UserInfo& p, std::function<void()>) { p.endlessCompleteLink(5, 100); }, 18},
        {"farm upload", [](UserInfo& p, std::function<void()>) { p.farmCompleteLink(5, 100); }, 18},
        {"endless exchange", [](UserInfo& p, std::function<void()> cb) { p.completeEndLess(3, cb); }, 0},
        {"farm exchange", [](UserInfo& p, std::function<void()> cb) { p.completeFarm(cb); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Price 10 against 10 coins and no required score: both exchanges pass the local checks,
        // so the failure seen below comes from the connection and not from a refusal.
        loadTable<EndlessExchangeInfo>({endlessRow(3, 10, 0, 0, 100, 0)});
        loadTable<FarmExchangeInfo>({farmRow(50, 10, 0, 0, 100, 51)});
        profile->_endless_coin = 10;
        profile->_farm_coin = 10;
        profile->_farm_exchange_id = 50;
        // Read after restart() and before sending, so that each case measures its gain from its
        // own starting value.
        const int stamina = profile->_action;
        const int gold = profile->_gold;

        c.send(*profile, countingCallback());

        expectFailedBehindTheOverlay();
        EXPECT_EQ(callbackRuns, 0);
        EXPECT_EQ(profile->_action, stamina + c.staminaGained);
        // The stamina of a failed run must reach the saved part too, not just the field. The
        // exchanges give none, so they make no claim about what is saved.
        if (c.staminaGained) {
            EXPECT_EQ(savedText("userdata_action"), std::to_string(stamina + c.staminaGained));
        }
        EXPECT_EQ(profile->_gold, gold);
        EXPECT_EQ(profile->_endless_coin, 10);
        EXPECT_EQ(profile->_farm_coin, 10);
        EXPECT_EQ(profile->_farm_exchange_id, 50);
        expectReloadsSame();
        // Without a menu (the run's end panel) OK only closes the box.
        pressOk();
        step(1);
        EXPECT_FALSE(boxShown());
        EXPECT_FALSE(inReLoginScene());
    }
}

TEST_F(ModeRequests, RequestBodies) {
    // Free rows let both exchanges go out although the player has no coins set here.
    loadTable<EndlessExchangeInfo>({endlessRow(3, 0, 0, 0, 1, 0)});
    loadTable<FarmExchangeInfo>({farmRow(50, 0, 0, 0, 1, 0)});
    // Distinct numbers show where each typeId comes from: an upload sends the selected endless or
    // farm entry (7 or 8), an exchange sends the row's id (3 or 50). In both paths type is 1 for
    // endless and 2 for farm.
    profile->_selected_endless = 7;
    profile->_selected_farm = 8;
    profile->_farm_exchange_id = 50;
    profile->endlessCompleteLink(12, 3400);
    profile->farmCompleteLink(0, 95);
    profile->completeEndLess(3, nullptr);
    profile->completeFarm(nullptr);
    // Stops the test here on a wrong count, since the lines below index into sent.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].path, "/bitAdd.json");
    EXPECT_EQ(sent[0].body, "userId=1001&token=tok&type=1&typeId=7&bitcoin=12&score=3400");
    EXPECT_EQ(sent[1].path, "/bitAdd.json");
    EXPECT_EQ(sent[1].body, "userId=1001&token=tok&type=2&typeId=8&bitcoin=0&score=95");
    EXPECT_EQ(sent[2].path, "/bitCost.json");
    EXPECT_EQ(sent[2].body, "userId=1001&token=tok&type=1&typeId=3");
    EXPECT_EQ(sent[3].path, "/bitCost.json");
    EXPECT_EQ(sent[3].body, "userId=1001&token=tok&type=2&typeId=50");
}

TEST_F(ModeRequests, UploadedRunsTakeTheServerCountsAndBookTheRun) {
    // One reply carries the counts of both modes, and both are taken over whichever mode was
    // uploaded. Only the score, the times and the daily task depend on the mode.
    const std::string reply =
        R"({"resultCode":1,"data":{"rmb":77,"endlessCoin":31,"endlessTime":4,"endlessResetTime":2,)"
        R"("farmCoin":19,"farmTime":6,"farmResetTime":3}})";
    struct Case {
        bool endless;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.endless ? "endless" : "farm");
        restart();
        // Every field starts at a value of its own, so that a run booked on the wrong mode shows
        // up. The score is added to the stored one: 1000 + 250 = 1250 for endless, 500 + 250 = 750
        // for farm.
        profile->_endless_score = 1000;
        profile->_farm_score = 500;
        profile->_endless_cooldown_end = 11;
        profile->_farm_data_time = 12345;
        profile->_farm_last_time = 22;
        answer(reply);
        // Replies are used in the order they were queued, so this one has to come second. Without
        // it the follow-up request would go unanswered and end on the connection-lost path.
        answer(R"({"resultCode":1})");  // the automatic upload that follows

        if (c.endless)
            profile->endlessCompleteLink(9, 250);
        else
            profile->farmCompleteLink(9, 250);

        EXPECT_EQ(profile->_diamond, 77);
        EXPECT_EQ(profile->_endless_coin, 31);
        EXPECT_EQ(profile->_endless_time, 4);
        EXPECT_EQ(profile->_endless_reset_time, 2);
        EXPECT_EQ(profile->_farm_coin, 19);
        EXPECT_EQ(profile->_farm_time, 6);
        EXPECT_EQ(profile->_farm_reset_time, 3);
        // An endless run starts a cooldown of 300 from the current time. A farm run leaves that
        // alone, stamps _farm_last_time with now and clears _farm_data_time instead.
        EXPECT_EQ(profile->_endless_cooldown_end, c.endless ? now + 300 : 11);
        EXPECT_EQ(profile->_endless_score, c.endless ? 1250 : 1000);
        EXPECT_EQ(profile->_farm_data_time, c.endless ? 12345 : 0);
        EXPECT_EQ(profile->_farm_last_time, c.endless ? 22 : now);
        EXPECT_EQ(profile->_farm_score, c.endless ? 500 : 750);
        EXPECT_EQ(dailyProgress(20), c.endless ? 1 : 0);
        EXPECT_EQ(dailyProgress(21), c.endless ? 0 : 1);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1].path, "/updateCData.json");
        step(20);
        EXPECT_FALSE(overlayBlocking());
        EXPECT_FALSE(boxShown());
        EXPECT_EQ(profile->_login_type, 1);
        expectReloadsSame();
    }
}

TEST_F(ModeRequests, UploadRepliesOtherThanSuccessApplyNothing) {
    // Covers a zero code, text that is not JSON, JSON that is not an object, and two other codes.
    // Three of them carry rmb 77, which must not reach the balance.
    for (const char* reply : {R"({"resultCode":0,"data":{"rmb":77}})", "NONE", "[1]",
                              R"({"resultCode":10,"data":{"rmb":77}})", R"({"resultCode":2,"data":{"rmb":77}})"}) {
        SCOPED_TRACE(reply);
        restart();
        profile->_endless_score = 1000;
        const int stamina = profile->_action;
        answer(reply);
        profile->endlessCompleteLink(9, 250);
        step(20);
        EXPECT_FALSE(overlayBlocking());
        expectReconnectShown();
        EXPECT_EQ(profile->_diamond, 40);
        EXPECT_EQ(profile->_endless_score, 1000);
        EXPECT_EQ(profile->_endless_cooldown_end, 0);
        EXPECT_EQ(profile->_action, stamina) << "only a failed upload gives the run's stamina";
        EXPECT_EQ(dailyProgress(20), 0);
        EXPECT_EQ(sent.size(), 1u) << "no automatic upload";
    }
}

TEST_F(ModeRequests, ExchangesAreCheckedBeforeAnythingIsSent) {
    struct Case {
        bool endless;
        int score, coins;  // the player's
        int needscore, price;  // the row's
        const char* refusal;   // nullptr: sent
    };
    // Each limit is tested at its exact value, which passes, and at one below. The second case is
    // short of both score and coins and expects the score text, which fixes the order of the two
    // checks.
    const Case cases[] = {
        {true, 100, 20, 100, 20, nullptr},
        {true, 99, 19, 100, 20, "Score too low"},
        {true, 100, 19, 100, 20, "Endless coins too few"},
        {false, 0, 20, 0, 20, nullptr},
        {false, 0, 19, 0, 20, "Farm coins too few"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.endless ? "endless " : "farm ") + (c.refusal ? c.refusal : "sent"));
        restart();
        loadTable<EndlessExchangeInfo>({endlessRow(3, c.price, 0, 0, 1, c.needscore)});
        loadTable<FarmExchangeInfo>({farmRow(50, c.price, 0, 0, 1, 0)});
        profile->_endless_score = c.score;
        profile->_endless_coin = c.coins;
        profile->_farm_coin = c.coins;
        profile->_farm_exchange_id = 50;
        bool earlierRan = false;
        // Stands in for a callback left by an earlier request. A refused exchange must return
        // before storing its own, or running the pending callback below would run the wrong one.
        profile->_pending_callback = [&earlierRan] { earlierRan = true; };

        if (c.endless)
            profile->completeEndLess(3, countingCallback());
        else
            profile->completeFarm(countingCallback());

        // An allowed case only has to show that the request went out; no reply is queued, so what
        // follows it is not checked here.
        if (!c.refusal) {
            EXPECT_EQ(sent.size(), 1u);
            continue;
        }
        EXPECT_TRUE(sent.empty());
        EXPECT_FALSE(overlayBlocking());
        EXPECT_TRUE(boxShown());
        EXPECT_EQ(boxText(), c.refusal);
        EXPECT_EQ(boxTitle(), "Attention");
        EXPECT_EQ(profile->_login_type, 1);
        profile->runPendingCallback();
        EXPECT_TRUE(earlierRan) << "the stored callback stays as it was";
        EXPECT_EQ(callbackRuns, 0);
    }
}

TEST_F(ModeRequests, AnExchangeRowTheTableLacksIsNeverSent) {
    // The first row is free: a lookup falling back to it would let the
    // exchange through.
    loadTable<EndlessExchangeInfo>({endlessRow(3, 0, 0, 0, 100, 0)});
    loadTable<FarmExchangeInfo>({farmRow(50, 0, 0, 0, 100, 51)});
    // Row 50 exists but 49 does not, and 99 is likewise missing from the endless table. Both calls
    // end silently: no box, no overlay, and the farm chain stays where it was.
    profile->_farm_exchange_id = 49;
    profile->completeEndLess(99, countingCallback());
    profile->completeFarm(countingCallback());
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(overlayBlocking());
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(profile->_farm_exchange_id, 49);
    EXPECT_FALSE(profile->_farm_exchange_done);
}

TEST_F(ModeRequests, ExchangedGoodsGoThroughTheProfileRules) {
    struct Case {
        const char* name;
        int itemType, itemId, itemNumber;
        std::function<void(UserInfo&)> check;
    };
    // The item type picks the rule: 0 adds gold (500 + 250 = 750), 2 stamina (30 + 7 = 37), 3 an
    // item, 4 a weapon. Type 5 adds a role record that is still not owned. Type 1 grants nothing
    // locally: its 999 is ignored and the diamonds come from the reply.
    const Case cases[] = {
        {"gold", 0, 0, 250, [](UserInfo& p) { EXPECT_EQ(p._gold, 750); }},
        {"stamina", 2, 0, 7, [](UserInfo& p) { EXPECT_EQ(p._action, 37); }},
        {"battle item", 3, 6, 4, [](UserInfo& p) { EXPECT_EQ(p.getItemNumber(6), 4); }},
        {"weapon", 4, 30100, 1, [](UserInfo& p) { EXPECT_EQ(p.getWeaponIdByName(301), 30100); }},
        {"role", 5, 1002, 1,
         [](UserInfo& p) {
             EXPECT_NE(profile_text::recordOf(p._roles, p._role_index, 1002), nullptr);
             EXPECT_FALSE(p.getRoleDataById(1002).owned);
         }},
        {"diamonds only", 1, 0, 999, [](UserInfo&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        loadTable<EndlessExchangeInfo>({endlessRow(3, 10, c.itemType, c.itemId, c.itemNumber, 0)});
        profile->_endless_coin = 10;
        const std::string roles = profile->getRoleString(), weapons = profile->getWeaponString(),
                          items = profile->getItemString();
        const int gold = profile->_gold, stamina = profile->_action;
        answer(exchangeReply(1, 55, 4));

        profile->completeEndLess(3, countingCallback());

        EXPECT_EQ(profile->_diamond, 55);
        // The count is the server's 4, not the 0 that 10 coins less the price of 10 would leave.
        EXPECT_EQ(profile->_endless_coin, 4);
        // Each id is appended with a comma in front, so even a record of one exchange starts with
        // a comma.
        EXPECT_EQ(profile->_endless_exchange, ",3");
        EXPECT_EQ(callbackRuns, 1);
        c.check(*profile);
        // Whatever the row does not give stays as it was.
        if (c.itemType != 0) {
            EXPECT_EQ(profile->_gold, gold);
        }
        if (c.itemType != 2) {
            EXPECT_EQ(profile->_action, stamina);
        }
        if (c.itemType != 3) {
            EXPECT_EQ(profile->getItemString(), items);
        }
        if (c.itemType != 4) {
            EXPECT_EQ(profile->getWeaponString(), weapons);
        }
        if (c.itemType != 5) {
            EXPECT_EQ(profile->getRoleString(), roles);
        }
        step(20);
        EXPECT_FALSE(overlayBlocking());
        EXPECT_FALSE(boxShown());
        expectReloadsSame();
    }
}

TEST_F(ModeRequests, EndlessExchangesAppendToTheRecord) {
    // Type 1 rows at no cost, so nothing but the record changes. The null callbacks below must be
    // accepted when the exchange succeeds.
    loadTable<EndlessExchangeInfo>({endlessRow(3, 0, 1, 0, 0, 0), endlessRow(5, 0, 1, 0, 0, 0)});
    answer(exchangeReply(1, 40, 0));
    answer(exchangeReply(1, 40, 0));
    profile->completeEndLess(3, nullptr);
    profile->completeEndLess(5, nullptr);
    EXPECT_EQ(profile->_endless_exchange, ",3,5");
}

TEST_F(ModeRequests, EndlessExchangeRefusalsShowTheServerMessage) {
    struct Case {
        int code;
        bool serverMessage;  // else the connection-lost path
    };
    // Codes 2, 3 and 4 are answers to show to the player, who stays logged in. Other codes count
    // as a lost connection, and their message is not shown.
    for (const Case c : {Case{2, true}, Case{3, true}, Case{4, true}, Case{0, false}, Case{10, false},
                         Case{5, false}}) {
        SCOPED_TRACE(c.code);
        restart();
        loadTable<EndlessExchangeInfo>({endlessRow(3, 10, 0, 0, 250, 0)});
        profile->_endless_coin = 10;
        const int gold = profile->_gold;
        // Even a refusal carries 55 diamonds and 4 coins, so the unchanged 40 and 10 below prove
        // that the data of a refused exchange is ignored.
        answer(exchangeReply(c.code, 55, 4, "Sold out"));

        profile->completeEndLess(3, countingCallback());

        step(20);
        EXPECT_FALSE(overlayBlocking());
        if (c.serverMessage) {
            EXPECT_TRUE(boxShown());
            EXPECT_EQ(boxText(), "Sold out");
            EXPECT_EQ(boxTitle(), "Attention");
            EXPECT_EQ(profile->_login_type, 1);
        } else {
            expectReconnectShown();
        }
        EXPECT_EQ(callbackRuns, 0);
        EXPECT_EQ(profile->_diamond, 40);
        EXPECT_EQ(profile->_endless_coin, 10);
        EXPECT_EQ(profile->_gold, gold);
        EXPECT_EQ(profile->_endless_exchange, "");
    }
}

TEST_F(ModeRequests, FarmExchangeGrantsTheGoodsAndMovesTheChain) {
    struct Case {
        int nextId;
        int idAfter;
        bool done;
    };
    // With next id 51 the chain moves on. With 0 or -1 the id stays at 50 and the done flag is set
    // instead, so the id alone does not tell that the chain has ended.
    for (const Case c : {Case{51, 51, false}, Case{0, 50, true}, Case{-1, 50, true}}) {
        SCOPED_TRACE(c.nextId);
        restart();
        // Row 51 gives stamina and row 50 gold, so goods taken from the row after the move would
        // show as stamina 35.
        loadTable<FarmExchangeInfo>({farmRow(50, 10, 0, 0, 250, c.nextId), farmRow(51, 10, 2, 0, 5, 0)});
        profile->_farm_exchange_id = 50;
        profile->_farm_coin = 10;
        profile->_endless_coin = 3;
        answer(exchangeReply(1, 55, 4));

        profile->completeFarm(countingCallback());

        EXPECT_EQ(profile->_diamond, 55);
        EXPECT_EQ(profile->_farm_coin, 4);
        // The replies name the count just coin for both modes; the 3 shows that a farm exchange
        // does not write it to the endless count.
        EXPECT_EQ(profile->_endless_coin, 3);
        EXPECT_EQ(profile->_gold, 750);
        EXPECT_EQ(profile->_action, 30) << "the next row's goods are not given";
        EXPECT_EQ(profile->_farm_exchange_id, c.idAfter);
        EXPECT_EQ(profile->_farm_exchange_done, c.done);
        EXPECT_EQ(callbackRuns, 1);
        step(20);
        EXPECT_FALSE(overlayBlocking());
        EXPECT_FALSE(boxShown());
        expectReloadsSame();
    }
}

TEST_F(ModeRequests, FarmExchangeAlreadyDoneRefreshesThePageThenShowsTheMessage) {
    loadTable<FarmExchangeInfo>({farmRow(50, 10, 0, 0, 250, 51), farmRow(51, 10, 0, 0, 250, 0)});
    profile->_farm_exchange_id = 50;
    profile->_farm_coin = 10;
    const int gold = profile->_gold;
    // Code 2 means here that the server already counts the exchange as made. The chain still moves
    // from 50 to 51 to catch up, but no goods are given and the reply's 55 and 4 are not taken
    // over.
    answer(exchangeReply(2, 55, 4, "Already taken"));

    profile->completeFarm(countingCallback());

    EXPECT_EQ(callbackRuns, 1);
    EXPECT_FALSE(boxUpWhenCallbackRan) << "the callback runs before the message";
    EXPECT_TRUE(boxShown());
    EXPECT_EQ(boxText(), "Already taken");
    EXPECT_EQ(boxTitle(), "Attention");
    EXPECT_EQ(profile->_farm_exchange_id, 51);
    EXPECT_FALSE(profile->_farm_exchange_done);
    EXPECT_EQ(profile->_diamond, 40);
    EXPECT_EQ(profile->_farm_coin, 10);
    EXPECT_EQ(profile->_gold, gold);
    expectReloadsSame();
}

TEST_F(ModeRequests, FarmExchangeOtherRepliesTakeTheConnectionLostPath) {
    // Unlike in the endless mode, codes 3 and 4 do not show their message here. The chain must
    // stay at 50, since only codes 1 and 2 move it.
    for (int code : {0, 3, 4, 10}) {
        SCOPED_TRACE(code);
        restart();
        loadTable<FarmExchangeInfo>({farmRow(50, 10, 0, 0, 250, 51)});
        profile->_farm_exchange_id = 50;
        profile->_farm_coin = 10;
        answer(exchangeReply(code, 55, 4, "Sold out"));

        profile->completeFarm(countingCallback());

        step(20);
        EXPECT_FALSE(overlayBlocking());
        expectReconnectShown();
        EXPECT_EQ(callbackRuns, 0);
        EXPECT_EQ(profile->_farm_exchange_id, 50);
        EXPECT_EQ(profile->_diamond, 40);
        EXPECT_EQ(profile->_farm_coin, 10);
    }
}

}  // namespace
}  // namespace profile_test
