// The mail, ranking, rename and redeem-code requests: their bodies and
// offline path, and what each reply code does to the profile.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RequestFixture.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"
#include "profile/ProfileText.h"
#include "support/DeepJson.h"

namespace profile_test {
namespace {

namespace file = profile_text::file;

// Shared setup for the tests below. Most of them run a table of cases over one profile, with
// reset() between cases, so whatever a case grants or stores is still there for the next one
// unless the test sets it again.
class MailRequests : public RequestFixture {
protected:
    // The texts are the ones the boxes are compared with: 10128 and 10188 for the two refused
    // renames, 50006 to 50008 for redeem codes 1, 2 and 3, and 10010 as the title of the rename
    // box.
    void SetUp() override {
        RequestFixture::SetUp();
        addText("10010", "Rename");
        addText("10128", "Name taken");
        addText("10188", "Name not allowed");
        addText("50006", "Code redeemed");
        addText("50007", "Code used");
        addText("50008", "Code unknown");
        loadAll(*profile);
        logInAsServerUser();
    }

    // Back to a logged-in profile with no box up and nothing recorded.
    void reset() {
        // Order matters here. The last case's box is closed and the steps run first, so anything
        // they set off is done before the login is put back, and the records are emptied last so
        // none of it counts for the next case. Gold, mails, rankings and task progress are not
        // reset.
        if (boxShown()) pressOk();
        step(20);
        logInAsServerUser();
        sent.clear();
        analytics.clear();
        callbackRuns = 0;
    }

    // Goes through the index rather than scanning the list, so a test using it also fails when
    // _mail_index and _mails disagree. An id that is not in the index gives null.
    MailData* mail(int id) { return profile_text::recordOf(profile->_mails, profile->_mail_index, id); }
};

// No reply is set with answer(), so each request is recorded in sent and then takes its failure
// path. The bodies are compared as whole strings, which pins field order and escaping too.
TEST_F(MailRequests, EveryRequestSendsItsBodyAndFailsOfflineWithoutItsCallback) {
    profile->_token = "t&k=1";
    std::vector<std::string> looked;
    // Open and delete hand their callback a text, so they need this recorder instead of
    // countingCallback(). It is shared by all cases and has to stay empty to the end.
    const auto look = [&looked](std::string reply) { looked.push_back(reply); };
    struct Case {
        const char* name;
        std::function<void()> send;
        const char* path;
        std::string body;
    };
    // The token's & and = must arrive as %26 and %3D. Sent raw, "t&k=1" would be read as a token
    // "t" followed by a separate field k=1.
    const std::string session = "userId=1001&token=t%26k%3D1";
    // The three mail actions share one path and differ only in type: 1 opens, 2 claims, 3 deletes.
    // The rankings do the same with 1, 2 and 3. Rename puts the nickname first and ends its body
    // with an &, and a name such as "Ann&gold=9 x" has to stay one field, with its space as %20.
    const Case cases[] = {
        {"claim", [&] { profile->recivedMail(7, countingCallback()); }, "/getEmail.json", session + "&emailId=7&type=2"},
        {"open", [&] { profile->lookMail(7, look); }, "/getEmail.json", session + "&emailId=7&type=1"},
        {"delete", [&] { profile->deletedMail(7, look); }, "/getEmail.json", session + "&emailId=7&type=3"},
        {"endless", [&] { profile->lookEndlessRanking(countingCallback()); }, "/getRanking.json", session + "&type=1"},
        {"farm", [&] { profile->lookFarmRanking(countingCallback()); }, "/getRanking.json", session + "&type=2"},
        {"score", [&] { profile->lookScoreRanking(countingCallback()); }, "/getRanking.json", session + "&type=3"},
        {"rename", [&] { profile->doChangeName("Ann&gold=9 x", countingCallback()); }, "/changeNicek.json",
         "nickname=Ann%26gold%3D9%20x&userId=1001&token=t%26k%3D1&"},
        {"redeem", [&] { profile->doRedeemCode("AB=1&type=2", countingCallback()); }, "/codeExchange.json",
         session + "&code=AB%3D1%26type%3D2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // Set again after reset(), so that the login done there cannot leave another token in
        // place.
        profile->_token = "t&k=1";
        c.send();
        // An assertion that stops the test, because sent[0] is read right after it.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].path, c.path);
        EXPECT_EQ(sent[0].body, c.body);
        expectFailedBehindTheOverlay();
        EXPECT_EQ(callbackRuns, 0);
        EXPECT_TRUE(looked.empty()) << "a failed open or delete gives its callback nothing";
    }
    // Runs after the loop to cover the log lines of all the cases. It looks for the start of the
    // token in its escaped form, the one it has in a body, so logging a body makes the test fail.
    for (const auto& line : logs.all()) EXPECT_EQ(line.message.find("t%26k"), std::string::npos) << line.message;
}

// Of the two mails only the first is unread, so a recount of the red point gives 1.
TEST_F(MailRequests, ClaimGrantsThreeFieldRecordsAndRecountsTheRedPointAfterEach) {
    profile->pushNewMail(MailData(1, "a", false, false, 0));
    profile->pushNewMail(MailData(2, "b", true, false, 0));
    struct Case {
        const char* other;
        int goldAdded;
        bool recounted;  // red point 8 back to the one unread mail
    };
    // Records are split at ";" and count only with exactly three fields. In the first row
    // "0:0:100" adds 100 gold, "9:1:1" is of an unknown kind and "0:5" is too short. The third row
    // has records of two and four fields, so nothing is granted or recounted, yet the claim still
    // succeeds.
    const Case cases[] = {
        {"0:0:100;9:1:1;0:5", 100, true},
        {"9:1:1", 0, true},  // an unknown kind grants nothing but still recounts
        {"0:5;0:1:2:3", 0, false},
        {"", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        reset();
        // 5 is a value the recount cannot produce with one unread mail, so 1 afterwards means
        // recounted and 5 means untouched.
        profile->_tip_data[8] = 5;
        // Read anew for each case, since gold granted by an earlier one is kept.
        const int gold = profile->_gold;
        answer(std::string(R"({"resultCode":1,"data":{"other":")") + c.other + R"("}})");
        profile->recivedMail(1, countingCallback());
        EXPECT_EQ(profile->_gold, gold + c.goldAdded);
        EXPECT_EQ(profile->_tip_data[8], c.recounted ? 1 : 5);
        EXPECT_EQ(callbackRuns, 1);
        EXPECT_FALSE(boxShown());
        step(20);
        EXPECT_FALSE(overlayBlocking());
        expectReloadsSame();
    }
}

TEST_F(MailRequests, EachAttachmentKindGrantsItsOwnThing) {
    // This tail follows the closing quote of "other" and closes both the data object and the
    // reply. Kinds 1, 5 and 6 take their new totals from here: after "1:0:3" the profile holds 250
    // diamonds, whatever it held before.
    const std::string values = R"(,"rmb":250,"coinE":40,"coinF":60}})";
    struct Case {
        const char* record;
        std::function<void()> check;
    };
    // Taken once before the loop, because all seven grants land on the same profile. The gold
    // check after the loop then also shows that the six other kinds added no gold.
    const int gold = profile->_gold;
    const int action = profile->_action;
    // The first field is the kind. The third is the amount for gold and action, while roles and
    // weapons are named by the second: "3:1002:1" adds role 1002, and after "4:30100:1" asking for
    // weapon 301 gives 30100.
    const Case cases[] = {
        {"0:0:100", [&] { EXPECT_EQ(profile->_gold, gold + 100); }},
        {"1:0:3", [&] { EXPECT_EQ(profile->_diamond, 250) << "the server's total, not the record's number"; }},
        {"2:0:5", [&] { EXPECT_EQ(profile->_action, action + 5); }},
        {"3:1002:1",
         [&] {
             // The role must be in the index before its data is fetched and compared with that of
             // a newly granted role.
             ASSERT_EQ(profile->_role_index.count(1002), 1u);
             EXPECT_TRUE(profile->getRoleDataById(1002) == RoleData(1002, -1, -1, -1, -1, 0, 0, 0, 0, false));
         }},
        {"4:30100:1", [&] { EXPECT_EQ(profile->getWeaponIdByName(301), 30100); }},
        {"5:0:1", [&] { EXPECT_EQ(profile->_endless_coin, 40); }},
        {"6:0:1", [&] { EXPECT_EQ(profile->_farm_coin, 60); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        reset();
        answer(std::string(R"({"resultCode":1,"data":{"other":")") + c.record + "\"" + values);
        profile->recivedMail(1, countingCallback());
        c.check();
        EXPECT_EQ(callbackRuns, 1);
        expectReloadsSame();
    }
    EXPECT_EQ(profile->_gold, gold + 100) << "each grant happened once";
}

// Code 7 comes with a message, which is shown while the player stays logged in. Codes 0 and 10,
// "NONE" and a reply whose root is an array all lead to reconnecting. The replies with a code
// field also offer 100 gold, so a grant made before the code is judged would show.
TEST_F(MailRequests, ClaimRefusalsShowTheServerMessageOrReconnect) {
    struct Case {
        const char* reply;
        const char* message;  // null: the connection-lost path
    };
    const Case cases[] = {
        {R"({"resultCode":7,"resultMessage":"Mail expired","data":{"other":"0:0:100"}})", "Mail expired"},
        {R"({"resultCode":0,"data":{"other":"0:0:100"}})", nullptr},
        {R"({"resultCode":10,"data":{"other":"0:0:100"}})", nullptr},
        {"NONE", nullptr},
        {R"(["resultCode",1])", nullptr},
    };
    const int gold = profile->_gold;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        reset();
        answer(c.reply);
        profile->recivedMail(1, countingCallback());
        if (c.message) {
            EXPECT_EQ(boxText(), c.message);
            EXPECT_EQ(boxTitle(), "Attention");
            EXPECT_EQ(profile->_login_type, 1);
        } else {
            expectReconnectShown();
        }
        EXPECT_EQ(profile->_gold, gold);
        EXPECT_EQ(callbackRuns, 0);
        step(20);
        EXPECT_FALSE(overlayBlocking());
    }
}

TEST_F(MailRequests, OpenAndDeleteHandTheRawReplyToTheCaller) {
    // Even a reply that reads as code 0 is the caller's to judge.
    const std::string reply = R"({"resultCode":0,"data":{"content":"hi"}})";
    // Both requests share the same expectations and differ only in the method called. The code 0
    // used here would send a claim to the reconnect path.
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "open" : "delete");
        reset();
        std::vector<std::string> got;
        answer(reply);
        const auto take = [&got](std::string text) { got.push_back(text); };
        if (kind == 0)
            profile->lookMail(3, take);
        else
            profile->deletedMail(3, take);
        // Comparing with a list of one entry checks the text and also that the callback ran
        // exactly once.
        EXPECT_EQ(got, std::vector<std::string>{reply});
        EXPECT_EQ(profile->_login_type, 1);
        EXPECT_FALSE(boxShown());
        // The same 20 steps after which the other requests have their overlay gone; here it must
        // still block.
        step(20);
        EXPECT_TRUE(overlayBlocking()) << "the caller hides the overlay";
    }
}

// An argument of zero leaves its flag alone and a nonzero one sets it, which is why 5 works as
// well as 1. In the last row the mail is already read: readArg 0 keeps that, and receivedArg 1
// adds the received flag.
TEST_F(MailRequests, MailFlagsAreSetOnceAndNeverCleared) {
    struct Case {
        bool read, received;  // before
        int readArg, receivedArg;
        bool readAfter, receivedAfter;
    };
    const Case cases[] = {
        {false, false, 1, 0, true, false}, {false, false, 0, 5, false, true}, {true, true, 0, 0, true, true},
        {true, false, 0, 1, true, true},
    };
    for (const Case& c : cases) {
        // List and index are cleared together, or ids of the last case would still be found in the
        // index.
        profile->_mails.clear();
        profile->_mail_index.clear();
        // Mail 4 is put in first, so an update that wrongly falls on position 0 shows up on it.
        profile->pushNewMail(MailData(4, "x", false, false, 0));
        profile->pushNewMail(MailData(9, "t", c.read, c.received, 0));
        profile->updateMailByType(9, c.readArg, c.receivedArg);
        EXPECT_EQ(mail(9)->read, c.readAfter);
        EXPECT_EQ(mail(9)->received, c.receivedAfter);
        EXPECT_FALSE(mail(4)->read || mail(4)->received) << "another mail is untouched";
    }
    // An unknown id must add neither a mail nor an index entry. A map read with operator[] would
    // insert 77 with position 0, and the flags would then land on mail 4.
    profile->updateMailByType(77, 1, 1);
    EXPECT_EQ(profile->_mails.size(), 2u);
    EXPECT_EQ(profile->_mail_index.count(77), 0u);
    EXPECT_FALSE(mail(4)->read || mail(4)->received) << "an unknown id lands on no mail";
}

// Pairs a ranking request with the reply field its scores are read from, so one test can run all
// three through a member pointer.
struct RankingKind {
    const char* key;
    void (UserInfo::*look)(std::function<void()>);
};
const RankingKind kRankings[] = {
    {"endlessScore", &UserInfo::lookEndlessRanking},
    {"farmScore", &UserInfo::lookFarmRanking},
    {"enemyScore", &UserInfo::lookScoreRanking},
};

TEST_F(MailRequests, RankingFillsTheOwnRowWithThePlaceAndTheOthersInOrder) {
    for (const RankingKind& kind : kRankings) {
        SCOPED_TRACE(kind.key);
        reset();
        // The old row has to be replaced, not added to; the size check below would see three rows
        // otherwise.
        profile->_rankings = {RankingData(1, "old", 1)};
        const std::string k = kind.key;
        answer(R"({"resultCode":1,"data":{"myRanking":{"userId":1001,"myRank":7,")" + k +
               R"(":300},"allList":[{"userId":5,"nickname":"Ann","otherScore":1,")" + k +
               R"(":900},{"userId":6,"nickname":"Bo",")" + k + R"(":800}]}})");
        (profile.get()->*kind.look)(countingCallback());
        EXPECT_EQ(profile->_my_ranking.userId, 1001);
        // The own row carries the place in its nickname field, as text: myRank 7 becomes "7". The
        // first list entry also has an otherScore of 1, so reading the wrong field would give 1
        // instead of 900.
        EXPECT_EQ(profile->_my_ranking.nickname, "7");
        EXPECT_EQ(profile->_my_ranking.score, 300);
        ASSERT_EQ(profile->_rankings.size(), 2u);
        EXPECT_EQ(profile->_rankings[0].userId, 5);
        EXPECT_EQ(profile->_rankings[0].nickname, "Ann");
        EXPECT_EQ(profile->_rankings[0].score, 900);
        EXPECT_EQ(profile->_rankings[1].nickname, "Bo");
        EXPECT_EQ(profile->_rankings[1].score, 800);
        EXPECT_EQ(callbackRuns, 1);
        step(20);
        EXPECT_FALSE(overlayBlocking());
        expectReloadsSame();
    }
}

// The list is in turn empty, an object, a string and absent. None of these fails the request: the
// old rows go, the own row is filled and the callback runs.
TEST_F(MailRequests, RankingWithoutAListStillGivesTheOwnRowAndTheCallback) {
    for (const char* list : {R"(,"allList":[])", R"(,"allList":{"userId":5})", R"(,"allList":"x")", ""}) {
        SCOPED_TRACE(list);
        reset();
        profile->_rankings = {RankingData(1, "old", 1)};
        answer(std::string(R"({"resultCode":1,"data":{"myRanking":{"userId":1001,"myRank":2,"farmScore":40})") +
               list + "}}");
        profile->lookFarmRanking(countingCallback());
        EXPECT_TRUE(profile->_rankings.empty());
        EXPECT_EQ(profile->_my_ranking.nickname, "2");
        EXPECT_EQ(profile->_my_ranking.score, 40);
        EXPECT_EQ(callbackRuns, 1);
    }
}

TEST_F(MailRequests, RankingFailuresLeaveTheRankingEmpty) {
    // Complete rows that would be readable under code 1, so it is the code alone that keeps them
    // out. The text also closes the object opened by each prefix below.
    const std::string rows = R"("data":{"myRanking":{"myRank":1},"allList":[{"userId":5,"nickname":"Ann"}]}})";
    for (const std::string& reply : {"{\"resultCode\":10," + rows, "{\"resultCode\":0," + rows,
                                    "{\"resultCode\":4," + rows, std::string("NONE")}) {
        SCOPED_TRACE(reply);
        reset();
        // A failed request must drop this old row too, not just refuse the new ones.
        profile->_rankings = {RankingData(1, "old", 1)};
        answer(reply);
        profile->lookEndlessRanking(countingCallback());
        EXPECT_TRUE(profile->_rankings.empty());
        expectReconnectShown();
        EXPECT_EQ(callbackRuns, 0);
        step(20);
        EXPECT_FALSE(overlayBlocking());
    }
}

TEST_F(MailRequests, RankingRowsOfOtherKindsOrOutOfRangeNumbersReadAsZerosAndEmptyTexts) {
    // A rank that cannot be read gives the own row the nickname "0", since the number is turned
    // into text after reading, while an unreadable nickname in a list row gives an empty text.
    struct Expected {
        int userId;
        const char* nickname;
        int score;
    };
    struct Case {
        const char* mine;
        const char* list;
        Expected own;
        std::vector<Expected> rows;
    };
    // Strings, fractions, booleans and arrays in place of an integer read as 0; nothing is
    // converted or rounded. Both ends of the 32-bit range are kept, but 2147483648, one past the
    // top, gives 0 rather than being clamped or wrapped. A bad field spoils only itself: the row
    // with that id keeps its name "Over".
    const std::vector<Case> cases = {
        // Entries that are no object still take a place in the list.
        {R"({"userId":1,"myRank":3,"endlessScore":9})", R"([5,"x",null,[1]])", {1, "3", 9},
         {{0, "", 0}, {0, "", 0}, {0, "", 0}, {0, "", 0}}},
        {R"({"userId":"1","myRank":1.5,"endlessScore":"9"})",
         R"([{"userId":"5","nickname":7,"endlessScore":1.5},{"userId":true,"nickname":null,"endlessScore":[9]}])",
         {0, "0", 0},
         {{0, "", 0}, {0, "", 0}}},
        {R"({"userId":2147483647,"myRank":2147483647,"endlessScore":2147483647})",
         R"([{"userId":2147483647,"nickname":"Max","endlessScore":2147483647},)"
         R"({"userId":-2147483648,"nickname":"Min","endlessScore":-2147483648},)"
         R"({"userId":2147483648,"nickname":"Over","endlessScore":-2147483649},)"
         R"({"userId":1e300,"nickname":"Huge","endlessScore":99999999999999999999999}])",
         {2147483647, "2147483647", 2147483647},
         {{2147483647, "Max", 2147483647}, {-2147483648, "Min", -2147483648}, {0, "Over", 0}, {0, "Huge", 0}}},
        {R"("me")", "[]", {0, "0", 0}, {}},
        {"[]", "[]", {0, "0", 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mine) + " " + c.list);
        reset();
        // Starting from 77 shows that the zeros were written by this reply and not left from
        // before.
        profile->_my_ranking = RankingData(77, "old", 77);
        answer(std::string(R"({"resultCode":1,"data":{"myRanking":)") + c.mine + R"(,"allList":)" + c.list + "}}");
        profile->lookEndlessRanking(countingCallback());
        EXPECT_EQ(profile->_my_ranking.userId, c.own.userId);
        EXPECT_EQ(profile->_my_ranking.nickname, c.own.nickname);
        EXPECT_EQ(profile->_my_ranking.score, c.own.score);
        // The sizes must match before the rows are indexed.
        ASSERT_EQ(profile->_rankings.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(profile->_rankings[i].userId, c.rows[i].userId) << "row " << i;
            EXPECT_EQ(profile->_rankings[i].nickname, c.rows[i].nickname) << "row " << i;
            EXPECT_EQ(profile->_rankings[i].score, c.rows[i].score) << "row " << i;
        }
        // Unreadable fields do not make the request fail, so the callback still runs.
        EXPECT_EQ(callbackRuns, 1);
    }
}

TEST_F(MailRequests, ARankingReplyCutShortIsNoReplyAndLeavesTheRankingEmpty) {
    const std::string whole =
        R"({"resultCode":1,"data":{"myRanking":{"userId":1001,"myRank":7,"farmScore":300},)"
        R"("allList":[{"userId":5,"nickname":"Ann","farmScore":900}]}})";
    std::vector<std::string> replies;
    // The cuts lose the last brace, the last two, everything from the name allList on, and all
    // after the "A" of Ann; the last keeps just 16 characters, {"resultCode":1, with its comma. A
    // readable code 1 is left in each of them, so success must not be decided before the whole
    // text has parsed.
    for (size_t cut : {whole.size() - 1, whole.size() - 2, whole.find("allList"), whole.find("Ann") + 1,
                       size_t(16)})
        replies.push_back(whole.substr(0, cut));
    replies.push_back(holdline_test::deeplyNested(R"({"resultCode":1,"data":{"allList":)", false));
    for (const std::string& reply : replies) {
        // Only the start is traced, as the nested reply is long.
        SCOPED_TRACE(reply.substr(0, 80));
        reset();
        profile->_rankings = {RankingData(1, "old", 1)};
        answer(reply);
        profile->lookFarmRanking(countingCallback());
        EXPECT_TRUE(profile->_rankings.empty());
        expectReconnectShown();
        EXPECT_EQ(callbackRuns, 0);
        step(20);
        EXPECT_FALSE(overlayBlocking());
    }
}

// Adds tasks that count diamond spending, so the rename tests can check the price paid as well as
// the diamonds left.
class RenameRequest : public MailRequests {
protected:
    void SetUp() override {
        MailRequests::SetUp();
        // One main task, one daily task and one event that count diamond
        // spending.
        loadTable<TaskMissionInfo>({line(TaskMissionInfo::kCells, {{0, "4"}, {2, "t"}, {4, "5"}, {6, "1000"}})});
        loadTable<TaskDailyInfo>({line(TaskDailyInfo::kCells, {{0, "13"}, {2, "t"}, {4, "5"}, {6, "1000"}})});
        loadTable<TaskEventInfo>({line(TaskEventInfo::kCells, {{0, "1002"}, {5, "2"}, {6, "1:-1:1000;"},
                                                               {7, "0:0:1;"}, {8, "0:0:1;"}, {11, "on"}})});
        // The saved rows use the ids given in the tables above, 4, 13 and 1002, so that each loads
        // as a running task with nothing counted yet.
        saveText(file::kMainTask, ";4:0:0:0;");
        saveText(file::kDailyTask, "19783;13:0:0:0;");
        saveText(file::kEventTask, ";1002:0:-1:-1;");
        // The profile from the base setup was loaded before these tables and saves existed. A new
        // one is built and loaded to pick them up, and it needs its own login.
        profile = std::make_unique<UserInfo>();
        loadAll(*profile);
        logInAsServerUser();
    }
    // at() throws when the task did not load, so a broken setup fails the test instead of reading
    // past the end of an empty list.
    int mainProgress() { return profile->_main_tasks.at(0).progress; }
    int dailyProgress() { return profile->_daily_tasks.at(0).progress; }
    int eventTotal() { return profile->_events.at(0).total; }
};

// The reply gives the diamonds left, not the price, so what was spent is the difference from what
// was held: 80 to 50 counts 30. A rise from 80 to 120 counts 0, not -40, and a held amount of -1
// counts nothing either.
TEST_F(RenameRequest, SuccessSetsTheDiamondsLeftAndCountsWhatWasSpent) {
    struct Case {
        int held, left, spent;
    };
    // Task progress outlives reset(), so the expected value is a running sum: 30 after the first
    // case and still 30 after the last.
    int total = 0;
    for (const Case& c : {Case{80, 50, 30}, Case{80, 80, 0}, Case{80, 120, 0}, Case{-1, 50, 0}}) {
        SCOPED_TRACE(c.held);
        reset();
        profile->_diamond = c.held;
        answer(R"({"resultCode":1,"data":)" + std::to_string(c.left) + "}");
        profile->doChangeName("Ann", countingCallback());
        total += c.spent;
        EXPECT_EQ(profile->_diamond, c.left);
        EXPECT_EQ(mainProgress(), total);
        EXPECT_EQ(dailyProgress(), total);
        EXPECT_EQ(eventTotal(), total);
        EXPECT_EQ(callbackRuns, 1);
        EXPECT_FALSE(boxShown());
        step(20);
        EXPECT_FALSE(overlayBlocking());
        expectReloadsSame();
    }
}

// Both replies also carry "data":50, which must be ignored: the 80 diamonds stay and no spending
// is counted.
TEST_F(RenameRequest, RefusedNamesShowTheirReasonAndChangeNothing) {
    struct Case {
        int code;
        const char* text;
    };
    for (const Case& c : {Case{3, "Name taken"}, Case{5, "Name not allowed"}}) {
        SCOPED_TRACE(c.code);
        reset();
        profile->_diamond = 80;
        answer(R"({"resultCode":)" + std::to_string(c.code) + R"(,"data":50})");
        profile->doChangeName("Ann", countingCallback());
        EXPECT_EQ(boxText(), c.text);
        EXPECT_EQ(boxTitle(), "Rename");
        EXPECT_EQ(profile->_diamond, 80);
        EXPECT_EQ(mainProgress(), 0);
        EXPECT_EQ(profile->_login_type, 1);
        EXPECT_EQ(callbackRuns, 0);
        step(20);
        EXPECT_FALSE(overlayBlocking());
        expectReloadsSame();
    }
}

TEST_F(RenameRequest, OtherCodesReadTheAccountBackAndReconnect) {
    // The saved names differ from the "typed" ones put in memory below, so each case shows whether
    // the account was read back from the save.
    saveText(file::kAccount, "stored");
    saveText(file::kQuickAccount, "guest");
    struct Case {
        const char* reply;
        // True for codes 2 and 10 only. Code 0, no reply and an unreadable success reconnect as
        // well but keep the names in memory.
        bool readsBack;
    };
    // Held in named strings because Case stores only a pointer to the text, which has to stay
    // valid for the whole loop.
    const std::string deep = holdline_test::deeplyNested(R"({"resultCode":1,"data":)", false);
    const std::string deepClosed = holdline_test::deeplyNested(R"({"resultCode":1,"data":)", true, "}");
    // A success whose diamonds are no integer is unreadable, as no reply is.
    for (const Case& c : {Case{R"({"resultCode":2,"data":50})", true}, Case{R"({"resultCode":10,"data":50})", true},
                          Case{R"({"resultCode":0,"data":50})", false}, Case{"NONE", false},
                          Case{R"({"resultCode":1})", false}, Case{R"({"resultCode":1,"data":"50"})", false},
                          Case{R"({"resultCode":1,"data":49.5})", false},
                          Case{R"({"resultCode":1,"data":5000000000})", false}, Case{deep.c_str(), false},
                          Case{deepClosed.c_str(), false}}) {
        SCOPED_TRACE(std::string(c.reply).substr(0, 40));
        reset();
        profile->_diamond = 80;
        profile->_account = "typed";
        profile->_quick_account = "typed";
        answer(c.reply);
        profile->doChangeName("Ann", countingCallback());
        EXPECT_EQ(profile->_account, c.readsBack ? "stored" : "typed");
        EXPECT_EQ(profile->_quick_account, c.readsBack ? "guest" : "typed");
        expectReconnectShown();
        EXPECT_EQ(profile->_diamond, 80);
        EXPECT_EQ(mainProgress(), 0);
        EXPECT_EQ(dailyProgress(), 0);
        EXPECT_EQ(eventTotal(), 0);
        EXPECT_EQ(callbackRuns, 0);
    }
}

// The mailbox is replaced as a whole: mail 1 is gone although the reply does not mention it.
TEST_F(MailRequests, RedeemedCodeReplacesTheMailbox) {
    profile->pushNewMail(MailData(1, "old", false, false, 0));
    // A record is id, title, read flag and time in milliseconds. The time is cut to whole seconds,
    // 1709251200999 to 1709251200, and a flag of 2 counts as read just as 1 does. The empty record
    // between the two semicolons is skipped like the short one.
    answer(R"({"resultCode":1,"data":"5:Hello:0:1709251200999;6:Seen:1:1000;7:Short:1;;8:Next:2:0"})");
    profile->doRedeemCode("GIFT", countingCallback());
    ASSERT_EQ(profile->_mails.size(), 3u);
    EXPECT_EQ(mail(1), nullptr);
    EXPECT_EQ(mail(7), nullptr) << "a record of three fields is skipped";
    ASSERT_NE(mail(5), nullptr);
    EXPECT_EQ(mail(5)->title, "Hello");
    EXPECT_FALSE(mail(5)->read);
    EXPECT_FALSE(mail(5)->received);
    EXPECT_EQ(mail(5)->time, 1709251200);
    EXPECT_TRUE(mail(6)->read);
    EXPECT_EQ(mail(6)->time, 1);
    EXPECT_TRUE(mail(8)->read);
    // Mails keep the order of the reply, and skipped records leave no gap: id 8 is the fifth piece
    // of the text but sits at position 2.
    EXPECT_EQ(profile->_mails[0].id, 5);
    EXPECT_EQ(profile->_mails[2].id, 8);
    EXPECT_EQ(boxText(), "Code redeemed");
    EXPECT_EQ(callbackRuns, 1);
    expectReloadsSame();
}

TEST_F(MailRequests, RedeemCodesShowTheirMessageOrNothing) {
    struct Case {
        const char* reply;
        const char* message;  // null: no box
        bool callback;
        bool reconnect;
    };
    // Code 1 empties the mailbox even when data is empty or absent. Codes 2 and 3 show a message
    // and run the callback but leave the mails alone. Code 10 differs from the other requests:
    // here it passes silently like 4, with no box and no reconnect.
    const Case cases[] = {
        {R"({"resultCode":1,"data":""})", "Code redeemed", true, false},
        {R"({"resultCode":1})", "Code redeemed", true, false},
        {R"({"resultCode":2,"data":"5:Hello:0:0"})", "Code used", true, false},
        {R"({"resultCode":3,"data":"5:Hello:0:0"})", "Code unknown", true, false},
        {R"({"resultCode":4,"data":"5:Hello:0:0"})", nullptr, false, false},
        {R"({"resultCode":10,"data":"5:Hello:0:0"})", nullptr, false, false},
        {R"({"resultCode":0,"data":"5:Hello:0:0"})", nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        reset();
        profile->_mails.clear();
        profile->_mail_index.clear();
        profile->pushNewMail(MailData(1, "old", false, false, 0));
        // callback is tested first because message is null in the rows without one, and a
        // std::string must not be built from null.
        const bool replaced = c.callback && std::string(c.message) == "Code redeemed";
        answer(c.reply);
        profile->doRedeemCode("GIFT", countingCallback());
        // Both successes carry no records, so a replaced mailbox is empty; otherwise the old mail
        // remains and the mail offered in data is not added.
        EXPECT_EQ(profile->_mails.size(), replaced ? 0u : 1u);
        if (c.reconnect) {
            expectReconnectShown();
        } else if (c.message) {
            EXPECT_EQ(boxText(), c.message);
            EXPECT_EQ(boxTitle(), "Attention");
        } else {
            EXPECT_FALSE(boxShown());
            EXPECT_EQ(profile->_login_type, 1);
        }
        EXPECT_EQ(callbackRuns, c.callback ? 1 : 0);
        step(20);
        EXPECT_FALSE(overlayBlocking());
        expectReloadsSame();
    }
}

}  // namespace
}  // namespace profile_test
