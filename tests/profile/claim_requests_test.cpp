// Task and event claims: the login gate of the task claims, the bodies sent,
// the rewards each kind pays on a success reply, the moves of the records,
// the replies that take the reconnect path, and claims the profile has no
// record for.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RequestFixture.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"

namespace profile_test {
namespace {

// Drives the profile's three claim paths, main task, daily task and event, against queued server
// replies and checks what ends up on the device. The fixture loads small tables, and start()
// builds a profile from saved parts in which one claim of each kind is possible. A test queues its
// replies with answer() before claim() sends the request, then reads the records, currencies, red
// points, saved parts and the sent list. Tests that loop over cases share one fixture object, so
// they either call start() again or clear the sent list and log in again before the next round.
enum class Claim { Main, Daily, Event };

const char* nameOf(Claim claim) {
    switch (claim) {
    case Claim::Main: return "main task";
    case Claim::Daily: return "daily task";
    case Claim::Event: return "event";
    }
    // The switch has no default, so a compiler can warn when a new enumerator is left out. This
    // return covers a value outside the enumerators, where running off the end of the function
    // would be undefined.
    return "?";
}

class ClaimRequests : public RequestFixture {
protected:
    // The tables must be in place before start(), because loading the profile there resolves the
    // saved task and event ids against them. Main task 1 leads to task 3 and main task 2 has 0 as
    // its next task, which gives one chain that goes on and one that ends.
    void SetUp() override {
        RequestFixture::SetUp();
        loadTable<TaskMissionInfo>({mission(1, 2, 5, "3", "1002", "0", "500", 3),
                                    mission(2, 4, 5, "2", "7", "4", "30100", 0),
                                    mission(3, 1, 9, "0", "0", "0", "0", 0)});
        loadTable<TaskDailyInfo>({daily(10, 1, "0", "50", "2", "5"), daily(11, 1, "3", "1002", "4", "30100")});
        // Steps, first rewards and second rewards are matched by position. Claiming position 1 of
        // event 1001 takes step 12:-1:20, reward 3:1002:1 (role 1002) and second reward 0:0:70 (70
        // gold). The second list is one entry shorter than the steps, so position 2 has no partner
        // there.
        loadTable<TaskEventInfo>(
            {event(1000, 0, "1:0:1;1:0:2;", "0:0:10;0:0:20;", "0:0:1;0:0:2;"),
             event(1001, 5, "11:-1:10;12:-1:20;13:-1:30;", "0:0:10;3:1002:1;4:30100:1;", "0:0:1;0:0:70;")});
        start();
    }

    // A fresh profile from the same saved parts, logged in, nothing sent:
    // main tasks 1 and 2 done, daily tasks 10 and 11 done, event 1001 with
    // step 1 reached and step 0 claimed.
    void start() {
        // A loop round may end with its message box still open, as the already-claimed test does.
        // It is closed here so that a later boxShown() speaks for the new round.
        if (boxShown()) pressCancel();
        std::vector<std::filesystem::path> parts;
        // The paths are gathered first and deleted afterwards, since whether a directory_iterator
        // notices files removed during the walk is unspecified. Matching on the prefix also takes
        // the .backup twins, from which a load could otherwise bring back values of the previous
        // round.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().rfind("userdata_", 0) == 0) parts.push_back(entry.path());
        for (const auto& part : parts) std::filesystem::remove(part);
        // Gold and stamina are not written here, so they load with their starting values of 500
        // and 30, and the expected amounts in the tests build on these. In the event part the
        // fields after the id are total, step reached and step claimed: 1001:25:1:0 has a total of
        // 25, with step 1 open for claiming.
        saveText("userdata_maintask", ";1:5:1:0;2:5:1:0;");
        saveText("userdata_dailytask", ";10:1:1:0;11:1:1:0;");
        saveText("userdata_eventtask", ";1000:0:0:0;1001:25:1:0;");
        profile = std::make_unique<UserInfo>();
        loadAll(*profile);
        logInAsServerUser();
        // A known starting amount: tests that expect a reply's currencies to be ignored look for
        // 40 afterwards.
        profile->_diamond = 40;
        // Cleared after loading and logging in, so that whatever those steps sent or counted does
        // not enter the exact counts the tests compare.
        sent.clear();
        answers.clear();
        callbackRuns = 0;
        sentWhenCallbackRan = 0;
        boxUpWhenCallbackRan = false;
        step(20);
    }

    // Fills just the columns these tests depend on. Columns 7 to 10 hold two pairs of reward type
    // and value, where type 0 pays gold, 2 stamina, 3 a role and 4 a weapon; for instance "2", "7"
    // raises stamina from 30 to 37. Column 11 names the task that follows, with 0 ending the
    // chain.
    static std::string mission(int id, int type, int condition, const char* type0, const char* reward0,
                               const char* type1, const char* reward1, int next) {
        return line(TaskMissionInfo::kCells, {{0, std::to_string(id)},
                                              {2, "t"},
                                              {4, std::to_string(type)},
                                              {6, std::to_string(condition)},
                                              {7, type0},
                                              {8, reward0},
                                              {9, type1},
                                              {10, reward1},
                                              {11, std::to_string(next)}});
    }
    // Uses the same two reward pairs as mission(), but has no following task, and the condition is
    // fixed at 1, which the saved progress of 1 in start() meets.
    static std::string daily(int id, int type, const char* type0, const char* reward0, const char* type1,
                             const char* reward1) {
        return line(TaskDailyInfo::kCells, {{0, std::to_string(id)},
                                            {2, "t"},
                                            {4, std::to_string(type)},
                                            {6, "1"},
                                            {7, type0},
                                            {8, reward0},
                                            {9, type1},
                                            {10, reward1}});
    }
    // The three list columns are strings of entries that each end in a semicolon. A step entry
    // carries the three condition values of the request body, and the third is also the total
    // needed to reach that step.
    static std::string event(int id, int type, const char* steps, const char* reward, const char* reward2) {
        return line(
            TaskEventInfo::kCells,
            {{0, std::to_string(id)}, {5, std::to_string(type)}, {6, steps}, {7, reward}, {8, reward2}, {11, "on"}});
    }

    // Goes through the public entry points with the counting callback, so callbackRuns and the
    // values noted when it ran describe this claim. The id has to belong to the given kind;
    // nothing here checks it.
    void claim(Claim kind, int id) {
        const std::function<void()> page = countingCallback();
        switch (kind) {
        case Claim::Main: profile->completeMainTask(id, page); break;
        case Claim::Daily: profile->completeDailyTask(id, page); break;
        case Claim::Event: profile->completeEventOnce(id, page); break;
        }
    }

    // Looks up the position by id, then the record. Both at() calls throw std::out_of_range when
    // the entry is missing, so mainTask(3) succeeding already shows that the index follows the
    // record to its new task. The reference points into the current profile and dies when start()
    // replaces it.
    TaskData& mainTask(int id) {
        return profile->_main_tasks.at(static_cast<size_t>(profile->_main_task_index.at(id)));
    }
    TaskData& dailyTask(int id) {
        return profile->_daily_tasks.at(static_cast<size_t>(profile->_daily_task_index.at(id)));
    }
    // The index is read anew on every call, which is why tests call this again after a claim
    // instead of relying on a reference taken before it.
    EventData& eventOf(int id) { return profile->_events.at(static_cast<size_t>(profile->_event_index.at(id))); }
    // The role has a record, owned or not as asked.
    bool hasRole(int id, bool owned) {
        // The first record with the id decides. The result is false both without a record and with
        // the opposite ownership, so hasRole(id, false) is no negation of hasRole(id, true).
        for (const RoleData& role : profile->_roles)
            if (role.id == id) return role.owned == owned;
        return false;
    }
    bool hasRole(int id) {
        for (const RoleData& role : profile->_roles)
            if (role.id == id) return true;
        return false;
    }
    int weaponOf(int family) {
        // Uses find() rather than operator[], which would insert an empty family and change the
        // very state under test. Weapon 30100 is filed under family 301.
        const auto found = profile->_weapons.find(family);
        return found == profile->_weapons.end() ? -1 : found->second.weaponId;
    }
    // Everything a claim may change, as text, to see that nothing did.
    std::string state() {
        // Diamonds and the two coin counts are left out. The test of claims without a record needs
        // that: there the currencies change while this text has to stay equal. Tests that expect
        // untouched diamonds compare them separately.
        return std::to_string(profile->_gold) + "|" + std::to_string(profile->_action) + "|" +
               profile->getRoleString() + "|" + profile->getWeaponString() + "|" + profile->getMainTaskString() + "|" +
               profile->getDailyTaskString() + "|" + profile->getEventTaskString();
    }
};

// The gate has to act before the claim stores its page callback. A marker callback is stored
// first, and running it after the refused claim shows that it was not replaced; if it had been,
// callbackRuns would be 1 and the marker would stay false.
TEST_F(ClaimRequests, OfflineTaskClaimsAskForTheLoginAndSendNothing) {
    for (Claim kind : {Claim::Main, Claim::Daily}) {
        SCOPED_TRACE(nameOf(kind));
        profile->_login_type = -1;
        bool earlierRan = false;
        profile->_pending_callback = [&earlierRan] { earlierRan = true; };
        claim(kind, kind == Claim::Main ? 1 : 10);
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(boxShown());
        EXPECT_EQ(boxText(), "Login needed");
        EXPECT_FALSE(overlayBlocking());
        profile->runPendingCallback();
        EXPECT_TRUE(earlierRan) << "the stored callback is still the one from before";
        EXPECT_EQ(callbackRuns, 0);
        // Closes the login box, so that the daily round finds a box only if its own claim opened
        // one.
        pressCancel();
    }
}

// No reply is queued, so each request fails and the reconnect box appears. The event body is built
// from the step entry at the reached position: 12:-1:20 becomes condition1=12, condition2=-1 and
// condition3=20. Type is 1 for a main task and 2 for a daily one. A failed claim must leave the
// records as they were and must not run the page's callback.
TEST_F(ClaimRequests, EachClaimSendsItsBodyBehindTheOverlayAndAFailureReconnects) {
    const struct {
        Claim kind;
        int id;
        const char* path;
        const char* body;
    } cases[] = {
        {Claim::Main, 1, "/taskSubmit.json", "userId=1001&token=tok&type=1&typeId=1"},
        {Claim::Daily, 10, "/taskSubmit.json", "userId=1001&token=tok&type=2&typeId=10"},
        // The step claimed is the one reached: position 1.
        {Claim::Event, 1001, "/getEvent.json",
         "userId=1001&token=tok&eventId=1001&condition1=12&condition2=-1&condition3=20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.kind));
        logInAsServerUser();
        sent.clear();
        // Taken after the login and right before the claim, so a difference found later can only
        // come from the claim and its failed reply.
        const std::string before = state();
        claim(c.kind, c.id);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].path, c.path);
        EXPECT_EQ(sent[0].body, c.body);
        EXPECT_TRUE(sent[0].overlayUp);
        expectReconnectShown();
        step(20);
        EXPECT_FALSE(overlayBlocking());
        EXPECT_EQ(callbackRuns, 0);
        EXPECT_EQ(state(), before);
        pressOk();
    }
}

TEST_F(ClaimRequests, MainTaskPaysItsRewardsMovesOnThenUploads) {
    const struct {
        // Task 1 pays 500 gold on top of 500 and a role, then its record turns into task 3,
        // unclaimed. Task 2 pays 7 stamina on top of 30 and weapon 30100; with no following task
        // its record stays and is marked claimed.
        int id;
        int gold;     // after the claim
        int stamina;  // after the claim
        bool role1002;
        int family301;  // weapon of family 301, -1 without one
        int nowId;      // the record's task after the claim
        bool claimed;
    } cases[] = {
        {1, 1000, 30, true, -1, 3, false},    // role to buy and gold; the chain goes on with task 3
        {2, 500, 37, false, 30100, 2, true},  // stamina and a weapon; the chain ends
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        start();
        // Read before the claim because the number of roles to buy depends on the starting
        // profile; the check is on the difference of one.
        const int toBuy = profile->_tip_data[0];
        // Replies are used in the order they are queued: the first answers the claim, the second
        // the profile upload that follows a paid main task.
        answer(R"({"resultCode":1,"data":{"rmb":77,"endCoin":5,"farmCoin":6}})");
        answer(R"({"resultCode":1})");
        claim(Claim::Main, c.id);

        EXPECT_EQ(profile->_diamond, 77);
        EXPECT_EQ(profile->_endless_coin, 5);
        EXPECT_EQ(profile->_farm_coin, 6);
        EXPECT_EQ(profile->_gold, c.gold);
        EXPECT_EQ(profile->_action, c.stamina);
        EXPECT_EQ(hasRole(1002, false), c.role1002) << "a task's role is granted, not owned";
        EXPECT_EQ(profile->_tip_data[0], toBuy + (c.role1002 ? 1 : 0)) << "the roles to buy";
        EXPECT_EQ(weaponOf(301), c.family301);
        const TaskData& task = mainTask(c.nowId);
        EXPECT_EQ(task.id, c.nowId);
        EXPECT_EQ(task.claimed, c.claimed);
        // Two finished main tasks were waiting and one has been claimed. Task 3, which took the
        // place of task 1, must not count as waiting itself, or the red point would show 2.
        EXPECT_EQ(profile->_tip_data[6], 1) << "the other main task still waits";
        EXPECT_EQ(savedText("userdata_maintask"), profile->getMainTaskString());

        EXPECT_EQ(callbackRuns, 1);
        EXPECT_EQ(sentWhenCallbackRan, 1u) << "the page's callback runs before the upload";
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1].path, "/updateCData.json");
        EXPECT_FALSE(boxShown());
        step(20);
        EXPECT_FALSE(overlayBlocking());
        expectReloadsSame();
    }
}

// Result code 2 settles the record without rewards. The reply carries rmb 500 on purpose: diamonds
// staying at 40 shows that the currencies of such a reply are not taken. The main record moves on
// to task 3 and the daily one is marked claimed, so the player is not offered the same claim
// again.
TEST_F(ClaimRequests, TaskClaimedBeforeMovesOnAndShowsTheServerMessageWithoutPaying) {
    for (Claim kind : {Claim::Main, Claim::Daily}) {
        SCOPED_TRACE(nameOf(kind));
        start();
        answer(R"({"resultCode":2,"resultMessage":"Already claimed","data":{"rmb":500}})");
        claim(kind, kind == Claim::Main ? 1 : 10);

        EXPECT_EQ(profile->_gold, 500);
        EXPECT_EQ(profile->_diamond, 40);
        EXPECT_FALSE(hasRole(1002));
        if (kind == Claim::Main) {
            EXPECT_EQ(mainTask(3).id, 3);
            EXPECT_EQ(profile->_tip_data[6], 1);
        } else {
            EXPECT_TRUE(dailyTask(10).claimed);
            EXPECT_EQ(profile->_tip_data[5], 1);
        }
        EXPECT_EQ(callbackRuns, 1);
        // The order matters to the page: its callback refreshes while no box is up, and the
        // server's message opens after that.
        EXPECT_FALSE(boxUpWhenCallbackRan) << "the message follows the callback";
        EXPECT_TRUE(boxShown());
        EXPECT_EQ(boxText(), "Already claimed");
        EXPECT_EQ(boxTitle(), "Attention");
        EXPECT_EQ(sent.size(), 1u) << "no upload";
        step(20);
        EXPECT_FALSE(overlayBlocking());
        expectReloadsSame();
    }
}

// Task 10 pays 50 gold and 5 stamina, giving 550 and 35. Task 11 lists role 1002 and weapon 30100,
// and the device must grant neither while still marking the task claimed and taking the currencies
// from the reply.
TEST_F(ClaimRequests, DailyTaskPaysGoldAndStaminaOnly) {
    const struct {
        int id;
        int gold;
        int stamina;
    } cases[] = {
        {10, 550, 35}, {11, 500, 30},  // a role and a weapon: nothing on the device
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        start();
        answer(R"({"resultCode":1,"data":{"rmb":12,"endCoin":3,"farmCoin":4}})");
        claim(Claim::Daily, c.id);

        EXPECT_EQ(profile->_diamond, 12);
        EXPECT_EQ(profile->_endless_coin, 3);
        EXPECT_EQ(profile->_farm_coin, 4);
        EXPECT_EQ(profile->_gold, c.gold);
        EXPECT_EQ(profile->_action, c.stamina);
        EXPECT_FALSE(hasRole(1002));
        EXPECT_EQ(weaponOf(301), -1);
        EXPECT_TRUE(dailyTask(c.id).claimed);
        EXPECT_EQ(profile->_tip_data[5], 1) << "the other daily task still waits";
        EXPECT_EQ(savedText("userdata_dailytask"), profile->getDailyTaskString());
        EXPECT_EQ(callbackRuns, 1);
        EXPECT_EQ(sent.size(), 1u) << "a daily claim starts no upload";
        step(20);
        EXPECT_FALSE(overlayBlocking());
        expectReloadsSame();
    }
}

TEST_F(ClaimRequests, EventClaimPaysTheStepAndReachesTheNextWhenTheTotalAllows) {
    const struct {
        const char* what;
        // A claim pays the reached position, sets claimed to it, and then moves reached on if the
        // total meets the next step. Step 2 needs 30, so a total of exactly 30 reaches it and one
        // claim waits again, while 25 leaves reached equal to claimed and nothing waiting. After
        // the last position there is no step to move to.
        int total, reached, claimed;  // before
        int reachedAfter, claimedAfter;
        int gold;
        bool ownedRole1002;
        int family301;
        int waiting;  // red point 7
    } cases[] = {
        {"total past step 2", 30, 1, 0, 2, 1, 570, true, -1, 1},
        {"total short of step 2", 25, 1, 0, 1, 1, 570, true, -1, 0},
        // Position 2 has a reward but no reward2.
        {"last step", 30, 2, 1, 2, 2, 500, false, 30100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        // Fetched after start(), since that call replaces the profile. The fields have to be set
        // before the claim, which picks the step from them.
        EventData& e = eventOf(1001);
        e.total = c.total;
        e.reached = c.reached;
        e.claimed = c.claimed;
        answer(R"({"resultCode":1,"data":{"rmb":9,"endCoin":1,"farmCoin":2}})");
        claim(Claim::Event, 1001);

        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(profile->_diamond, 9);
        EXPECT_EQ(profile->_endless_coin, 1);
        EXPECT_EQ(profile->_farm_coin, 2);
        EXPECT_EQ(eventOf(1001).claimed, c.claimedAfter);
        EXPECT_EQ(eventOf(1001).reached, c.reachedAfter);
        EXPECT_EQ(profile->_gold, c.gold);
        EXPECT_EQ(hasRole(1002, true), c.ownedRole1002) << "an event's role comes owned";
        EXPECT_EQ(weaponOf(301), c.family301);
        EXPECT_EQ(profile->_tip_data[7], c.waiting);
        EXPECT_EQ(savedText("userdata_eventtask"), profile->getEventTaskString());
        EXPECT_EQ(callbackRuns, 1);
        EXPECT_EQ(sent.size(), 1u) << "no upload";
        step(20);
        EXPECT_FALSE(overlayBlocking());
        expectReloadsSame();
    }
}

TEST_F(ClaimRequests, EventClaimedBeforeCountsTheStepAndPaysNothing) {
    EventData& e = eventOf(1001);
    e.total = 25;
    e.reached = 1;
    e.claimed = 0;
    bool counted = false;
    answer(R"({"resultCode":2,"resultMessage":"Already claimed","data":{"rmb":500}})");
    // A callback of its own replaces the counting one, because the test has to see the record at
    // the moment the callback runs: claimed must already be 1 then, not afterwards.
    profile->completeEventOnce(1001, [this, &counted] {
        ++callbackRuns;
        counted = eventOf(1001).claimed == 1;
    });

    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, "userId=1001&token=tok&eventId=1001&condition1=12&condition2=-1&condition3=20");
    EXPECT_EQ(eventOf(1001).claimed, 1);
    EXPECT_EQ(eventOf(1001).reached, 1);
    EXPECT_EQ(callbackRuns, 1);
    EXPECT_TRUE(counted) << "the page refreshes on the counted step";
    EXPECT_EQ(profile->_diamond, 40);
    EXPECT_EQ(profile->_gold, 500);
    EXPECT_FALSE(hasRole(1002));
    // Unlike the task claims, an event answered with code 2 shows no box, even though the reply
    // brings a message.
    EXPECT_FALSE(boxShown());
    step(20);
    EXPECT_FALSE(overlayBlocking());
    // Step 1 is now both reached and claimed, and a total of 25 falls short of the 30 for step 2,
    // so no event claim waits.
    EXPECT_EQ(profile->_tip_data[7], 0);
    EXPECT_EQ(savedText("userdata_eventtask"), profile->getEventTaskString());
    expectReloadsSame();
}

// A claim needs a record, a table row and a reached step that is not yet claimed. When one of
// these is lacking, the call must end without a request, a box, or a change to the stored
// callback.
TEST_F(ClaimRequests, EventClaimWithNothingToClaimDoesNothing) {
    // An event the table lacks has no steps.
    profile->pushNewEvent(EventData(5555, 0, 0, 0));
    const struct {
        const char* what;
        int id;
        int reached;
        int claimed;
    } cases[] = {
        {"every step claimed", 1001, 3, 3},
        {"no step reached since the login", 1001, -1, -1},
        // The step reached is claimed already: asking again would book the
        // next step as claimed, unpaid, on a code 2.
        {"the step reached claimed", 1001, 1, 1},
        {"the first step reached and claimed", 1001, 0, 0},
        {"no record", 4242, 0, 0},
        {"no table row", 5555, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The other ids skip this, as eventOf(4242) would throw for want of a record.
        if (c.id == 1001) {
            eventOf(1001).reached = c.reached;
            eventOf(1001).claimed = c.claimed;
        }
        bool earlierRan = false;
        profile->_pending_callback = [&earlierRan] { earlierRan = true; };
        const size_t events = profile->_events.size();
        claim(Claim::Event, c.id);
        EXPECT_TRUE(sent.empty());
        EXPECT_FALSE(overlayBlocking());
        EXPECT_FALSE(boxShown());
        EXPECT_EQ(profile->_events.size(), events);
        // A lookup by operator[] would insert the missing id with position 0 and make it look like
        // the first event; the count shows that asking left no entry behind.
        EXPECT_EQ(profile->_event_index.count(4242), 0u);
        profile->runPendingCallback();
        EXPECT_TRUE(earlierRan) << "the stored callback is still the one from before";
        EXPECT_EQ(callbackRuns, 0);
    }
}

// A code outside the handled ones, a code sent as the string "1", a JSON array and plain text all
// end in the reconnect box. The objects carry rmb 99, so a reply whose currencies were applied
// before its code was judged would show up in the diamonds.
TEST_F(ClaimRequests, RepliesWithoutHandlingOfTheirOwnReconnectAndApplyNothing) {
    const char* const replies[] = {
        R"({"resultCode":0,"data":{"rmb":99}})",
        R"({"resultCode":10,"data":{"rmb":99}})",
        R"({"resultCode":7,"data":{"rmb":99}})",
        R"({"resultCode":"1","data":{"rmb":99}})",
        "[1]",
        "NONE",
    };
    for (Claim kind : {Claim::Main, Claim::Daily, Claim::Event}) {
        for (const char* reply : replies) {
            SCOPED_TRACE(std::string(nameOf(kind)) + " " + reply);
            logInAsServerUser();
            sent.clear();
            const std::string before = state();
            answer(reply);
            claim(kind, kind == Claim::Main ? 1 : kind == Claim::Daily ? 10 : 1001);
            ASSERT_EQ(sent.size(), 1u);
            expectReconnectShown();
            EXPECT_EQ(profile->_diamond, 40);
            EXPECT_EQ(state(), before);
            EXPECT_EQ(callbackRuns, 0);
            pressOk();
        }
    }
}

// Calls the reply handlers directly, because claim() could stop such an id before anything is
// sent. The one stored callback serves all calls, as running it does not clear it: two ids through
// two handlers make 4 runs, the event success 5, and the three code 2 replies bring it to 8.
TEST_F(ClaimRequests, SuccessForAnIdWithoutARecordTakesTheCurrenciesOnly) {
    const std::string before = state();
    const size_t mains = profile->_main_tasks.size();
    const size_t dailies = profile->_daily_tasks.size();
    const size_t events = profile->_events.size();
    int runs = 0;
    profile->_pending_callback = [&runs] { ++runs; };
    const char* const reply = R"({"resultCode":1,"data":{"rmb":61,"endCoin":7,"farmCoin":8}})";
    // 3 is a table row no record holds; 99 is in no table.
    for (int id : {3, 99}) {
        answer(R"({"resultCode":1})");  // the upload that follows a main-task claim
        profile->onComMainTaskSuccess(reply, id);
        profile->onComDailyTaskSuccess(reply, id);
    }
    profile->onComEventSuccess(reply, 4242);
    // Both task handlers show the reply's message, so a pressOk() follows each; the event handler
    // shows none and needs no press.
    profile->onComMainTaskSuccess(R"({"resultCode":2,"resultMessage":"x"})", 3);
    pressOk();
    profile->onComDailyTaskSuccess(R"({"resultCode":2,"resultMessage":"x"})", 3);
    pressOk();
    profile->onComEventSuccess(R"({"resultCode":2})", 4242);

    EXPECT_EQ(runs, 8);
    EXPECT_EQ(sent.size(), 2u) << "only the two uploads";
    EXPECT_EQ(profile->_diamond, 61);
    EXPECT_EQ(profile->_endless_coin, 7);
    EXPECT_EQ(profile->_farm_coin, 8);
    // The currencies went up, but state() does not include them, so equality here means that no
    // gold, stamina, role, weapon or record changed.
    EXPECT_EQ(state(), before);
    EXPECT_EQ(profile->_main_tasks.size(), mains);
    EXPECT_EQ(profile->_daily_tasks.size(), dailies);
    EXPECT_EQ(profile->_events.size(), events);
    EXPECT_EQ(profile->_main_task_index.count(3), 0u);
    EXPECT_EQ(profile->_daily_task_index.count(3), 0u);
    EXPECT_EQ(profile->_event_index.count(4242), 0u);
}

}  // namespace
}  // namespace profile_test
