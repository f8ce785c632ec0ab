// Login data intake: the account and server lists of a login reply, the
// download of the server's client data, the notices, the marquee and the
// padded user id. Replies come from login_reply.json beside this file, with
// single members changed per test.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "RequestFixture.h"
#include "data/DataController.h"
#include "data/EndlessExchangeInfo.h"
#include "data/TaskMissionInfo.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "host/CredentialStore.h"
#include "profile/ProfileText.h"

namespace profile_test {
namespace {

namespace file = profile_text::file;
using Edit = std::function<void(rapidjson::Document&)>;

// Feeds login replies to a profile and checks what it takes over, saves and shows. A test parses
// the fixture reply afresh, edits single members, and passes the text to GameLoginSuccess or calls
// logIn directly. The account part is applied on success, while client data replace the local
// parts only when their version calls for a download. Results are checked in memory, in the saved
// files and in a second profile loaded from those files. The last tests cover notices, the
// marquee, the first-clear list and the padded user id without a reply.
std::string fixtureText() {
    const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / "login_reply.json";
    const std::string text = holdline_test::readFile(path);
    // An EXPECT is used because a fatal ASSERT returns without a value and does not compile in a
    // function returning a string. An unreadable file is reported here and the empty text is
    // passed on.
    EXPECT_FALSE(text.empty()) << "cannot read " << path;
    return text;
}

// These three return references into the document, so changing the result changes the reply.
// RapidJSON asserts when operator[] meets a missing member, so they must not be used for a part an
// edit has already removed.
rapidjson::Value& data(rapidjson::Document& d) { return d["data"]; }
rapidjson::Value& users(rapidjson::Document& d) { return d["data"]["usersL"]; }
rapidjson::Value& client(rapidjson::Document& d) { return d["data"]["userc"]; }

// The old member is removed first because AddMember appends without looking for an equal key,
// which would leave two. Removing an absent key does nothing. Key and text are copied with the
// document's allocator, so callers may pass temporaries, but object has to belong to d.
void putText(rapidjson::Document& d, rapidjson::Value& object, const char* key, const std::string& text) {
    object.RemoveMember(key);
    object.AddMember(rapidjson::Value(key, d.GetAllocator()),
                     rapidjson::Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), d.GetAllocator()),
                     d.GetAllocator());
}

// Stores a JSON number, where putText stores a string. The 64-bit parameter lets a test send
// numbers beyond the int range, such as 1 << 40.
void putInt(rapidjson::Document& d, rapidjson::Value& object, const char* key, int64_t value) {
    object.RemoveMember(key);
    object.AddMember(rapidjson::Value(key, d.GetAllocator()), rapidjson::Value(value), d.GetAllocator());
}

// The fixture reply, changed by edit.
std::string reply(const Edit& edit = {}) {
    // The fixture is parsed anew on each call, so an edit made for one case cannot reach the next.
    rapidjson::Document d;
    d.Parse(fixtureText().c_str());
    EXPECT_FALSE(d.HasParseError());
    // The default argument is an empty function, which must not be called; it leaves the reply as
    // it is in the fixture.
    if (edit) edit(d);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    d.Accept(writer);
    return buffer.GetString();
}

// The server's client data are of the version the device now holds.
void noDownload(rapidjson::Document& d) { putInt(d, users(d), "verend", 7); }

// The parts a download writes (the event part aside: the login's own
// progress report may save it).
const char* const kDownloadedParts[] = {
    file::kGold,          file::kAction,        file::kActionCheckTime,   file::kGameData,
    file::kRole,          file::kWeapon,        file::kChapterLevel,      file::kMainTask,
    file::kDailyTask,     file::kItem,          file::kEnemy,             file::kWeaponForKill,
    file::kGuideData,     file::kEliteNumber,   file::kEliteDay,          file::kSelectedCharacter,
    file::kSelectedChapter, file::kWeaponIds,   file::kSelectedMode,
};

class LoginIntake : public RequestFixture {
protected:
    void SetUp() override {
        RequestFixture::SetUp();
        loadAll(*profile);
        // The toast and marquee tests compare against these two texts, so a change here has to be
        // repeated there.
        addText("Download_Tag", "Downloading");
        addText("Offline_Tag", "Offline");
    }

    void login(const std::string& text) const { profile->GameLoginSuccess(text.c_str()); }

    // A second profile sees nothing but what was saved. Comparing it with the first one exposes a
    // value that was changed in memory and not written.
    std::unique_ptr<UserInfo> reloaded() const {
        auto fresh = std::make_unique<UserInfo>();
        loadAll(*fresh);
        return fresh;
    }

    // Every file of the writable directory with its bytes.
    std::map<std::string, std::string> allFiles() const {
        // Keys are paths relative to the writable directory. Comparing two such maps shows added
        // and removed files as well as changed bytes.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            if (entry.is_regular_file())
                files[entry.path().lexically_relative(dir.path()).string()] = holdline_test::readFile(entry.path());
        return files;
    }

    std::map<std::string, std::string> downloadedParts() const {
        std::map<std::string, std::string> parts;
        // A missing file gets a marker text, so a part that appears or disappears between two
        // snapshots counts as a difference.
        for (const char* name : kDownloadedParts) parts[name] = exists(name) ? rawFile(name) : "<none>";
        return parts;
    }

    // logIn called directly, with the values a test does not care about.
    struct Values {
        std::string account = "acc-1";
        int loginType = 1;
        int maxVersion = 7;
    };
    void logIn(const Values& v) const {
        // The list "1:0;2:0" names main tasks 1 and 2, so neither is moved along its chain. Many
        // neighbouring arguments share a type, so a swapped pair would still compile; keep the
        // order in step with UserInfo::logIn.
        profile->logIn("tok", "9", v.account, "nick", v.loginType, v.maxVersion, 7, 0, "", "", "1:0;2:0", "", "",
                       "", 0, 0, "", "", 1, "", "", 0);
    }
};

std::vector<int> mainTaskIds(const UserInfo& p) {
    std::vector<int> ids;
    for (const TaskData& t : p._main_tasks) ids.push_back(t.id);
    return ids;
}

TEST_F(LoginIntake, ALoginReplyTakesTheAccountAndTheServerLists) {
    // With the download switched off, the values below can come only from the account part of the
    // reply.
    login(reply(noDownload));

    EXPECT_EQ(profile->_token, "tok-9");
    EXPECT_EQ(profile->_user_id, "123");
    EXPECT_EQ(profile->_account, "acc-1");
    EXPECT_EQ(profile->_nickname, "Nick");
    EXPECT_EQ(profile->_login_type, 2);
    EXPECT_EQ(profile->_save_version, 7);
    EXPECT_EQ(profile->_diamond, 40);
    EXPECT_EQ(profile->_last_login_time, 1709164800);
    EXPECT_EQ(profile->_login_days, 3);
    EXPECT_EQ(profile->_recharge_exchange, "1,2");
    EXPECT_EQ(profile->_recharge_last, "5");
    EXPECT_EQ(profile->_farm_last_time, now);
    EXPECT_EQ(profile->_first_checkpoint, (std::vector<int>{1000, 1001}));

    EXPECT_EQ(profile->_endless_coin, 12);
    EXPECT_TRUE(profile->_endless_flag);
    EXPECT_EQ(profile->_endless_cooldown_end, now + 300);
    EXPECT_EQ(profile->_endless_time, 2);
    EXPECT_EQ(profile->_endless_reset_time, 1);
    EXPECT_EQ(profile->_endless_score, 450);

    EXPECT_EQ(profile->_farm_score, 90);
    EXPECT_EQ(profile->_farm_coin, 15);
    EXPECT_EQ(profile->_farm_exchange_id, 3);
    EXPECT_TRUE(profile->_farm_exchange_done);
    EXPECT_EQ(profile->_farm_data_time, 1709251200);
    EXPECT_EQ(profile->_farm_time, 4);
    EXPECT_EQ(profile->_farm_reset_time, 7200);

    // "1000:1:1:0" holds three ones (the id is not one), "1001:0:0" none.
    ASSERT_EQ(profile->_events.size(), 2u);
    EXPECT_EQ(profile->_events[0].id, 1000);
    EXPECT_EQ(profile->_events[0].claimed, 1);
    EXPECT_EQ(profile->_events[1].id, 1001);
    EXPECT_EQ(profile->_events[1].claimed, -1);
    EXPECT_EQ(profile->_event_index.at(1001), 1);

    ASSERT_EQ(profile->_mails.size(), 2u);
    EXPECT_EQ(profile->_mails[0].id, 501);
    EXPECT_EQ(profile->_mails[0].title, "Welcome");
    EXPECT_FALSE(profile->_mails[0].read);
    EXPECT_EQ(profile->_mails[0].time, 1709250000);
    EXPECT_EQ(profile->_mails[1].title, "Gift");
    EXPECT_TRUE(profile->_mails[1].read);
    EXPECT_FALSE(profile->_mails[1].received);
    // The index maps a mail id to its position in _mails, so 502, the second mail, gives 1.
    EXPECT_EQ(profile->_mail_index.at(502), 1);

    EXPECT_EQ(analytics, (std::vector<std::string>{"signIn 123"}));
    EXPECT_TRUE(toasts.empty()) << "no download was due";
    EXPECT_FALSE(boxShown());
    step(20);
    EXPECT_FALSE(overlayBlocking());
}

// The reply gives the end of the VIP time in milliseconds and the profile keeps seconds. Days are
// rounded up: 86400 seconds left make 1 day and 86401 make 2. An end that has passed, or is right
// now, gives 0.
TEST_F(LoginIntake, VipDaysCountAStartedDayAndNeverGoBelowZero) {
    struct Case {
        int64_t secondsLeft;
        int days;
    };
    // The largest end that can still be multiplied by 1000 in 64 bits. It is about 107 billion
    // days away, far more than an int holds, so the count has to stop at the int maximum.
    const int64_t farFuture = std::numeric_limits<int64_t>::max() / 1000 - kNow;
    for (const Case c : {Case{1, 1}, Case{86400, 1}, Case{86401, 2}, Case{-5, 0}, Case{0, 0},
                         Case{farFuture, std::numeric_limits<int>::max()}}) {
        SCOPED_TRACE(c.secondsLeft);
        const int64_t end = now + c.secondsLeft;
        login(reply([&](rapidjson::Document& d) {
            noDownload(d);
            putText(d, users(d), "vip", std::to_string(end * 1000));
        }));
        EXPECT_EQ(profile->_vip_end_time, end);
        EXPECT_EQ(profile->_vip_days, c.days);
    }
}

TEST_F(LoginIntake, AccountFilesAreSavedByLoginType) {
    struct Case {
        int loginType;
        bool saved;
        const char* quickAccount;
    };
    // Type -1 changes the quick account in memory but saves no file. Type 1 saves the new account
    // as the quick account too. Type 2 saves the files but keeps the earlier quick account.
    for (const Case c : {Case{-1, false, "acc-1"}, Case{1, true, "acc-1"}, Case{2, true, "old-guest"}}) {
        SCOPED_TRACE(c.loginType);
        restart();
        profile->_password = "pw-1";
        profile->_quick_account = "old-guest";
        logIn({"acc-1", c.loginType, 7});

        EXPECT_EQ(profile->_quick_account, c.quickAccount);
        EXPECT_EQ(exists(file::kAccount), c.saved);
        EXPECT_EQ(exists(file::kQuickAccount), c.saved);
        EXPECT_EQ(exists(file::kMachineCode), c.saved);
        // The password goes to the credential store under the same conditions as the files, and
        // the next check makes sure that no coded file of that name appears beside it.
        EXPECT_EQ(host::CredentialStore::get(file::kPassword).has_value(), c.saved);
        EXPECT_FALSE(exists(file::kPassword)) << "the password is never a coded file";
        if (!c.saved) continue;
        EXPECT_EQ(savedText(file::kAccount), "acc-1");
        EXPECT_EQ(savedText(file::kQuickAccount), c.quickAccount);
        EXPECT_EQ(savedText(file::kMachineCode), "7");
        EXPECT_EQ(host::CredentialStore::get(file::kPassword), std::optional<std::string>("pw-1"));
    }
}

TEST_F(LoginIntake, TheSaveVersionIsTakenFromTheServerOnlyWhileItIsZero) {
    struct Case {
        int before;
        int after;
    };
    // A local version of 0 gives way to the server's 7, while 5 stays 5. The file named by
    // kMachineCode holds this save version and is written in both cases.
    for (const Case c : {Case{0, 7}, Case{5, 5}}) {
        SCOPED_TRACE(c.before);
        profile->_save_version = c.before;
        logIn({"acc-1", 1, 7});
        EXPECT_EQ(profile->_save_version, c.after);
        EXPECT_EQ(savedText(file::kMachineCode), std::to_string(c.after));
    }
}

TEST_F(LoginIntake, MainTasksTheServerNoLongerListsMoveOnAlongTheirChain) {
    // Task 1 is followed by task 3; task 2 ends its chain.
    const auto task = [](int id, int type, int next) {
        // Just the cells this test needs are filled: cell 0 is the id, cell 4 the type and cell 11
        // the following task, where 0 ends the chain.
        return line(TaskMissionInfo::kCells,
                    {{0, std::to_string(id)}, {2, "task"}, {4, std::to_string(type)}, {6, "5"},
                     {11, std::to_string(next)}});
    };
    struct Case {
        const char* listed;
        std::vector<int> ids;
        std::vector<bool> claimed;
    };
    // If the list lacks task 1, task 3 takes over its position, unclaimed. If it lacks task 2,
    // which has no follower, the task stays and is marked claimed. The listed task 9 is not held
    // by the profile and is not added.
    for (const Case& c : {Case{"2:0", {3, 2}, {false, false}}, Case{"1:0;9:1", {1, 2}, {false, true}},
                          Case{"1:0;2:0", {1, 2}, {false, false}}}) {
        SCOPED_TRACE(c.listed);
        restart();
        loadTable<TaskMissionInfo>({task(1, 2, 3), task(2, 4, 0), task(3, 1, 0)});
        // The profile is loaded again after the table is replaced, so its tasks are built from the
        // chains defined here.
        loadAll(*profile);
        login(reply([&](rapidjson::Document& d) {
            noDownload(d);
            putText(d, users(d), "taskmain", c.listed);
        }));
        EXPECT_EQ(mainTaskIds(*profile), c.ids);
        ASSERT_EQ(profile->_main_tasks.size(), c.claimed.size());
        for (size_t i = 0; i < c.claimed.size(); ++i) EXPECT_EQ(profile->_main_tasks[i].claimed, c.claimed[i]) << i;
        // A reload giving the same text shows that the moved tasks were saved during the login.
        EXPECT_EQ(reloaded()->getMainTaskString(), profile->getMainTaskString());
    }
}

TEST_F(LoginIntake, DailyTasksAreReloadedOnlyWhenTheDailyListHoldsAnItem) {
    struct Case {
        const char* list;
        size_t tasks;
    };
    // An empty list and a lone separator hold no item, so the three tasks in memory stay. A day
    // stamp on its own already counts as an item and makes the profile read the saved part.
    for (const Case c : {Case{"", 3}, Case{";", 3}, Case{"1709251200000", 1}, Case{"1709251200000;10;11", 1}}) {
        SCOPED_TRACE(c.list);
        restart();
        ASSERT_EQ(profile->_daily_tasks.size(), 3u);  // the table's tasks, no part saved
        // Saved after the profile was loaded, so file and memory differ on purpose: one task with
        // progress 4 against three from the table. The count then tells whether the login read the
        // file.
        saveText(file::kDailyTask, "19783;10:4:0:0;");
        login(reply([&](rapidjson::Document& d) {
            noDownload(d);
            putText(d, users(d), "taskdaily", c.list);
        }));
        ASSERT_EQ(profile->_daily_tasks.size(), c.tasks);
        if (c.tasks == 1) {
            EXPECT_EQ(profile->_daily_tasks[0].progress, 4);
        }
    }
}

TEST_F(LoginIntake, EndlessExchangeWeaponsAreKeptForAnOfflineStart) {
    loadTable<EndlessExchangeInfo>({"1,10,4,30100,1,0,0,0,0"});
    // Without this check the test could pass on a weapon the profile already had. The reply's "1"
    // names the table row above, which leads to weapon 30100 of family 301.
    ASSERT_LE(profile->getWeaponIdByName(301), 0);
    login(reply([](rapidjson::Document& d) {
        noDownload(d);
        putText(d, users(d), "endlessexchange", "1");
    }));
    EXPECT_EQ(profile->getWeaponIdByName(301), 30100);
    EXPECT_EQ(reloaded()->getWeaponIdByName(301), 30100);
}

TEST_F(LoginIntake, ADownloadReplacesTheClientDataAndSavesEveryPart) {
    // Old selections are put in place first, so the resets to -1 and 0 checked near the end are
    // changes made by the download and not defaults of a new profile.
    saveText(file::kWeaponIds, "101;201;-1");
    saveText(file::kSelectedMode, "2");
    login(reply());

    EXPECT_EQ(toasts, (std::vector<std::string>{"Downloading"}));
    EXPECT_EQ(profile->_gold, 1234);
    EXPECT_EQ(profile->_action, 55);
    EXPECT_EQ(profile->_action_check_time, 1709250000);
    EXPECT_EQ(savedText(file::kActionCheckTime), "1709250000");
    EXPECT_EQ(profile->_games, 10);
    EXPECT_EQ(profile->_wins, 7);
    EXPECT_EQ(profile->getRoleString(), ";1000:10101:-1:-1:-1:3:0:0:0:1;1002:-1:-1:-1:-1:0:0:0:0:1;");
    EXPECT_EQ(profile->_role_index.at(1001), -1) << "a role the data leave out has no record";
    EXPECT_EQ(profile->getWeaponIdByName(101), 10102);
    // The kill records name 10102, the level the download gave family 101, so weapons and kills
    // have to agree after the intake.
    EXPECT_EQ(profile->getWeaponForKillString(), ";10102:9;20101:4;");
    EXPECT_EQ(profile->getItemString(), ";1000:2;1001:4;");
    EXPECT_EQ(profile->getMainTaskString(), ";1:3:0:0:|;2:5:1:0:|;");
    EXPECT_EQ(profile->getEnemyString(), ";11000:20;11001:3;");

    // A level the data leave out is locked and without stars.
    const LevelData first = profile->getLevelDataById(1000);
    EXPECT_TRUE(first.star1 && first.star2 && !first.star3 && first.unlocked);
    EXPECT_EQ(first.clears, 2);
    EXPECT_EQ(profile->getLevelDataById(1002), LevelData(1002, false, false, false, false, 0, false));
    EXPECT_EQ(reloaded()->getChapterLevelString(), profile->getChapterLevelString());

    // The event list is the account's, completed from the downloaded part.
    ASSERT_EQ(profile->_events.size(), 2u);
    // The arguments are id, total, reached and claimed. Total and reached come from the client
    // data, and claimed comes from the account's list.
    EXPECT_EQ(profile->_events[0], EventData(1000, 7, 1, 1));
    EXPECT_EQ(profile->_events[1], EventData(1001, 3, 0, -1));

    EXPECT_EQ(profile->_selected_character, 1002);
    EXPECT_EQ(savedText(file::kSelectedCharacter), "1002");
    EXPECT_EQ(profile->_selected_chapter, 1);
    EXPECT_EQ(savedText(file::kSelectedChapter), "1");
    EXPECT_EQ(savedText(file::kEliteNumber), "2");
    EXPECT_EQ(savedText(file::kEliteDay), "60") << "day 19783, 1 March 2024, as a day of the year";
    EXPECT_EQ(savedText(file::kWeaponIds), "-1;-1;-1");
    EXPECT_EQ(savedText(file::kSelectedMode), "0");
    EXPECT_EQ(profile->_guide_data.at(2), 3);
    EXPECT_EQ(reloaded()->getGuideString(), profile->getGuideString());
    // The checks above cover single parts; this one compares the profile with what a new load
    // gives, so a part changed but left unsaved shows up.
    expectReloadsSame();
}

// The server's elite day counts days since 1 January 1970; the home page
// keeps the day of the year (0 for 1 January) and resets the attempts when
// today's is later.
TEST_F(LoginIntake, TheServersEliteDayIsStoredAsItsDayOfTheYear) {
    struct Case {
        const char* date;
        int serverDay;
        const char* stored;
    };
    // 1 January 2024 is day 19723, so 19783 - 19723 gives 60 and 20088 - 19723 gives 365. Day -1
    // belongs to 1969 and must give 364, which needs a year search that also works below zero.
    for (const Case& c : {Case{"2024-03-01", 19783, "60"}, Case{"2024-01-01", 19723, "0"},
                          Case{"2024-12-31 (a leap year)", 20088, "365"}, Case{"2023-12-31", 19722, "364"},
                          Case{"1970-01-01", 0, "0"}, Case{"1969-12-31", -1, "364"}}) {
        SCOPED_TRACE(c.date);
        login(reply([&](rapidjson::Document& d) {
            // The text holds the elite number, then the day. noDownload is left out of this edit
            // because the value travels with the client data.
            putText(d, client(d), "elitenumber", "2:" + std::to_string(c.serverDay));
        }));
        EXPECT_EQ(savedText(file::kEliteDay), c.stored);
        EXPECT_EQ(savedText(file::kEliteNumber), "2");
    }
}

TEST_F(LoginIntake, DownloadedEventCountsAtTheirLimitStayInRange) {
    // Adding one to this value would overflow an int, so the largest count is sent in every field
    // to test the limit on the step reached.
    const int top = std::numeric_limits<int>::max();
    login(reply([](rapidjson::Document& d) {
        putText(d, client(d), "taskactivity",
                ";1000:2147483647:2147483647:2147483647;1001:2147483647:2147483647:2147483647;");
    }));
    // The account's list says how far each event was claimed; the step
    // reached goes no further than the one after that.
    ASSERT_EQ(profile->_events.size(), 2u);
    // Claimed is 1 here, so reached is cut to 2; for 1001 claimed is -1 and reached becomes 0. The
    // claimed values in the client data are not used, and the totals keep the maximum.
    EXPECT_EQ(profile->_events[0], EventData(1000, top, 2, 1));
    EXPECT_EQ(profile->_events[1], EventData(1001, top, 0, -1));
}

TEST_F(LoginIntake, LocalDataStayWhenNoDownloadIsDueOrTheReplyHasNoClientData) {
    struct Case {
        const char* name;
        Edit edit;
    };
    // The first case has no newer version to fetch. The other four leave the version as it is in
    // the fixture and make the client data missing or something other than an object, so that
    // alone has to prevent the replacement.
    const Case cases[] = {
        {"same version", noDownload},
        {"no userc", [](rapidjson::Document& d) { data(d).RemoveMember("userc"); }},
        {"userc a text", [](rapidjson::Document& d) { putText(d, data(d), "userc", "gold"); }},
        {"userc a number", [](rapidjson::Document& d) { putInt(d, data(d), "userc", 5); }},
        {"userc an array", [](rapidjson::Document& d) { client(d).SetArray(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Taken after the restart and before the login, so the comparison covers what the login
        // itself writes.
        const std::map<std::string, std::string> before = downloadedParts();
        const std::string roles = profile->getRoleString();
        login(reply(c.edit));
        EXPECT_EQ(profile->_login_type, 2) << "the account part is applied";
        EXPECT_TRUE(toasts.empty());
        EXPECT_EQ(profile->_gold, 500);
        EXPECT_EQ(profile->getRoleString(), roles);
        EXPECT_EQ(downloadedParts(), before);
        EXPECT_EQ(reloaded()->_gold, 500);
        EXPECT_EQ(reloaded()->getRoleString(), roles);
    }
}

TEST_F(LoginIntake, RepliesThatAreNoSuccessApplyNothingAndReconnect) {
    // The cases fail at different depths: text that is no JSON object, a cut-off object, trailing
    // characters, a missing or wrongly typed data or usersL, and a resultCode that is a string or
    // a number other than 1.
    const std::string cases[] = {
        "NONE",
        "",
        "[]",
        "{",
        reply() + "x",
        R"({"resultCode":1})",
        R"({"resultCode":1,"data":5})",
        R"({"resultCode":1,"data":{"usersL":"acc","token":"t"}})",
        reply([](rapidjson::Document& d) { putText(d, d, "resultCode", "1"); }),
        reply([](rapidjson::Document& d) { putInt(d, d, "resultCode", 0); }),
        reply([](rapidjson::Document& d) { putInt(d, d, "resultCode", 4); }),
        reply([](rapidjson::Document& d) { putInt(d, d, "resultCode", 10); }),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        restart();
        // A known old token shows whether any of the account part was applied before the reply was
        // turned down. The file comparison at the end does the same for the disk.
        profile->_token = "old-token";
        const std::map<std::string, std::string> before = allFiles();
        login(text);
        expectReconnectShown();
        EXPECT_EQ(profile->_token, "old-token");
        EXPECT_EQ(profile->_gold, 500);
        EXPECT_TRUE(profile->_mails.empty());
        EXPECT_TRUE(toasts.empty());
        EXPECT_EQ(allFiles(), before);
    }
}

TEST_F(LoginIntake, ShortItemsAndServerTextsWithSeparatorsCorruptNoPart) {
    // The name contains the characters that separate records and fields in the saved texts, plus a
    // line feed, and has to come through unchanged.
    const std::string nickname = "a;b:c\nd";
    login(reply([&](rapidjson::Document& d) {
        rapidjson::Value& u = users(d);
        putText(d, u, "nickname", nickname);
        // Flag and coin are present and the rest is missing: the cooldown then ends now and the
        // score is 0.
        putText(d, u, "endlessdata", "0:12");
        u.RemoveMember("farmdata");
        // Three mails of growing length: an id alone, an id with a title, and a full record whose
        // title contains a line feed. The time is in milliseconds, so 2000 becomes 2.
        putText(d, u, "emaildata", "7;8:Hi;9:Line\nfeed:1:2000");
        putText(d, u, "taskactivity", "1003;1001:1");
        putInt(d, u, "loginDays", 0);
        putText(d, u, "vip", "");
        rapidjson::Value& c = client(d);
        putText(d, c, "roledata", ";1000:1:2;1002:-1:-1:-1:-1:0:0:0:0:1;");
        putText(d, c, "itemdata", "1000;1001:5:9");
        putText(d, c, "gamedata", "5");
        // A level record needs exactly seven fields. The first has two and the second eight, so
        // neither is applied.
        putText(d, c, "checkpointdata", "1000:1;1001:1:1:1:1:3:0:9");
        putText(d, c, "selectedcharacter", "1002;x:\n");
        putText(d, c, "chapter", "2\n");
        putText(d, c, "guideid", "7;\n;x");
        putText(d, c, "elitenumber", "");
        // 1 << 40 is 1099511627776, far above the int maximum of 2147483647. It is read like a
        // missing member instead of being cut down to its low bits.
        putInt(d, c, "gold", int64_t{1} << 40);
    }));

    EXPECT_EQ(profile->_nickname, nickname);
    EXPECT_EQ(profile->_login_days, 0);
    EXPECT_EQ(profile->_vip_days, 0);
    EXPECT_EQ(profile->_endless_coin, 12);
    EXPECT_FALSE(profile->_endless_flag);
    EXPECT_EQ(profile->_endless_cooldown_end, now);
    EXPECT_EQ(profile->_endless_score, 0);
    EXPECT_EQ(profile->_farm_score, 0);
    EXPECT_EQ(profile->_farm_coin, 0);
    EXPECT_EQ(profile->_farm_data_time, 0);

    ASSERT_EQ(profile->_mails.size(), 3u);
    EXPECT_EQ(profile->_mails[0].id, 7);
    EXPECT_EQ(profile->_mails[0].title, "");
    EXPECT_EQ(profile->_mails[1].title, "Hi");
    EXPECT_EQ(profile->_mails[1].time, 0);
    EXPECT_EQ(profile->_mails[2].title, "Line\nfeed");
    EXPECT_TRUE(profile->_mails[2].read);
    EXPECT_EQ(profile->_mails[2].time, 2);
    ASSERT_EQ(profile->_events.size(), 2u);
    EXPECT_EQ(profile->_events[0].id, 1003);
    // Claimed follows the ones after the id: 1003 has none and gives -1, while 1001 has a single
    // one and gives 0.
    EXPECT_EQ(profile->_events[0].claimed, -1);
    EXPECT_EQ(profile->_events[1].claimed, 0);

    EXPECT_EQ(profile->_gold, 0) << "a gold beyond the int range reads as absent";
    EXPECT_EQ(profile->getRoleString(), ";1002:-1:-1:-1:-1:0:0:0:0:1;");
    EXPECT_EQ(profile->getItemString(), ";1001:5;") << "the short item is skipped, the long one read";
    EXPECT_EQ(profile->getEliteNumber(), 0);
    // The selections are saved as the numbers they were read as, line feed
    // or not.
    EXPECT_EQ(savedText(file::kSelectedCharacter), std::to_string(profile->_selected_character));
    EXPECT_EQ(savedText(file::kSelectedChapter), std::to_string(profile->_selected_chapter));

    const std::unique_ptr<UserInfo> fresh = reloaded();
    // The saved selections have to read back as the same numbers. A separator or line feed taken
    // over raw from the server could break the stored text.
    EXPECT_EQ(fresh->_selected_character, profile->_selected_character);
    EXPECT_EQ(fresh->_selected_chapter, profile->_selected_chapter);
    EXPECT_EQ(fresh->getGuideString(), profile->getGuideString());
    EXPECT_EQ(fresh->getChapterLevelString(), profile->getChapterLevelString());
    EXPECT_EQ(fresh->_games, profile->_games);
    expectReloadsSame();
}

TEST_F(LoginIntake, NoticesOfTypeOneGoToTheMailboxAndTheOthersToTheMarquee) {
    std::vector<SystemNotice> notices{{"News", "Read me", 1}, {"", "Tip one", 2}, {"", "Tip two", 2}};
    // Sizes are checked in both rounds, so a load that appended to the old lists would fail in the
    // second with two notices and four tips.
    for (int round = 0; round < 2; ++round) {  // a second load replaces the first
        profile->loadNotice(notices);
        ASSERT_EQ(profile->_notices.size(), 1u);
        EXPECT_EQ(profile->_notices[0].title, "News");
        EXPECT_EQ(profile->_notices[0].content, "Read me");
        ASSERT_EQ(profile->_tips.size(), 2u);
        EXPECT_EQ(profile->_tips[0].text, "Tip one");
        EXPECT_EQ(profile->_tips[1].text, "Tip two");
        EXPECT_EQ(profile->_tips[1].colour, engine::Color3B(165, 167, 138));
    }
}

TEST_F(LoginIntake, TheMarqueeShowsTheOfflineTextInRedWhileOffline) {
    engine::Label* label = engine::Label::create();
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    // A tip is available, so the offline text has to win over it and not merely fill an empty
    // marquee.
    profile->_tips = {{"Tip one", engine::Color3B(1, 2, 3)}};
    profile->_login_type = -1;
    profile->setTipView(label);
    EXPECT_EQ(label->getString(), "Offline");
    EXPECT_EQ(label->getColor(), engine::Color3B(255, 0, 0));

    profile->_login_type = 1;
    profile->_tips.clear();
    // An unusual colour is set first; if the profile touched the colour for an empty list, the
    // last check would notice.
    label->setColor(engine::Color3B(9, 9, 9));
    profile->setTipView(label);
    EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(label->getColor(), engine::Color3B(9, 9, 9)) << "an empty marquee keeps its colour";
}

TEST_F(LoginIntake, TheMarqueePicksEveryTipInItsOwnColour) {
    engine::Label* label = engine::Label::create();
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    profile->_login_type = 1;
    profile->_tips = {{"Tip one", engine::Color3B(1, 2, 3)}, {"Tip two", engine::Color3B(4, 5, 6)},
                      {"Tip three", engine::Color3B(7, 8, 9)}};
    // The seed makes the picks repeatable. With even picks, 60 draws would miss one of three tips
    // about 8 times in 100 billion runs, so three texts seen is a dependable result.
    engine::Random::seed(7);
    std::set<std::string> shown;
    for (int i = 0; i < 60; ++i) {
        profile->setTipView(label);
        bool known = false;
        // The tip is found again by its text, which works because the three texts differ; its
        // colour must then be the one on the label.
        for (const TipHolder& tip : profile->_tips)
            if (tip.text == label->getString()) {
                known = true;
                EXPECT_EQ(label->getColor(), tip.colour) << tip.text;
            }
        EXPECT_TRUE(known) << label->getString();
        shown.insert(label->getString());
    }
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(LoginIntake, TheFirstClearListIsReplacedWhole) {
    // The empty piece between the two commas is skipped and does not become a level 0. The later
    // calls show that earlier ids are dropped, down to an empty list.
    profile->setFirstcheckpoint("1000,1001,,1002");
    EXPECT_EQ(profile->_first_checkpoint, (std::vector<int>{1000, 1001, 1002}));
    profile->setFirstcheckpoint("1003");
    EXPECT_EQ(profile->_first_checkpoint, (std::vector<int>{1003}));
    profile->setFirstcheckpoint("");
    EXPECT_TRUE(profile->_first_checkpoint.empty());
}

TEST_F(LoginIntake, TheUserIdIsPaddedWithZerosToTheWidth) {
    struct Case {
        const char* id;
        int width;
        const char* padded;
    };
    // Zeros go in front up to the width, and an id that is already as long or longer is never cut.
    // A width of 0 or below adds nothing; -3 must not turn into a huge unsigned count.
    for (const Case c : {Case{"123", 6, "000123"}, Case{"1234567", 6, "1234567"}, Case{"123456", 6, "123456"},
                         Case{"", 2, "00"}, Case{"5", 0, "5"}, Case{"5", -3, "5"}}) {
        SCOPED_TRACE(c.id);
        profile->_user_id = c.id;
        EXPECT_EQ(profile->getUserId(c.width), c.padded);
    }
}

}  // namespace
}  // namespace profile_test
