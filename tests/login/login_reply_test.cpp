// The login scene's login and registration replies, each arriving on the
// frame after its request as a server's would: what the profile holds and
// has saved afterwards, and where the screen goes (the menu, or an error
// box whose OK leads back to a panel). After every reply the profile read
// back from its files equals the one in memory in every part the reply
// saved.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "LoginFixture.h"
#include "data/DataController.h"
#include "host/CredentialStore.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "support/DeepJson.h"
#include "ui/ClickButton.h"

namespace login_test {
namespace {

using Texts = std::vector<std::string>;
using Via = holdline_test::ScriptedTransport::Via;
using When = holdline_test::ScriptedTransport::When;

// A login reply for the host's account "A100" whose client data are of the
// version 7 the device holds (no download).
const char* const kBase = R"({"resultCode":1,"resultMessage":"ok","data":{
  "token":"tok-9","dailyFlag":0,
  "usersL":{"userId":123,"account":"A100","nickname":"Nick","accounttype":2,"rmb":40,"vermax":7,"verend":7,
    "endlessdata":"0:12:0:1:300000:2:1:450","farmdata":"90:15:3:1:1709251200000:4:7200000",
    "taskmain":"1000:0;2000:0","taskdaily":"","taskactivity":"1000:1:1:0;1001:0:0",
    "emaildata":"501:Welcome:0:1709250000000;502:Gift:1:1709240000000","vip":"0",
    "firstcheckpoint":"1000,1001","endlessexchange":"","loginDays":3,"rechargeExchange":"1,2",
    "rechargeLast":"5","lastLoadingTime":"1709164800000"},
  "userc":{"gold":1234,"physical":55,"physicalmax":120,"physicaltime":1709250000,"datetime":1709251200,
    "totalscore":99,"farmdatac":"","gamedata":"1709000000:10:7",
    "roledata":";1000:10101:-1:-1:-1:3:0:0:0:1;1002:-1:-1:-1:-1:0:0:0:0:1;",
    "equipdata":";101:10102:0;102:10200:0;",
    "checkpointdata":";1000:1:1:0:1:2:0;1001:0:0:0:1:0:0;",
    "taskmain":";1000:3:0:0:|;2000:5:1:0:|;","taskdaily":"19783;1:1:0:0;2:0:0:0;",
    "taskactivity":";1000:7:0:0;1001:3:1:1;","itemdata":";1:2;2:4;","vipdata":"",
    "enemy":";11000:20;11001:3;","weaponforkill":";10102:9;10200:4;","selectedcharacter":"1002",
    "chapter":"1","guideid":";1;2;3;","elitenumber":"2:19783"}}})";

// The base reply with members replaced: each edit is a dotted path and a
// JSON value text, or null to remove the member.
using Edits = std::vector<std::pair<const char*, const char*>>;
// Parses kBase anew on each call, so no row sees the edits of another. The parents in a path must
// exist, since rapidjson's operator[] does not accept a missing member.
std::string edited(const Edits& edits) {
    rapidjson::Document d;
    d.Parse(kBase);
    for (const auto& [path, value] : edits) {
        rapidjson::Value* at = &d;
        std::string rest = path;
        // Eats the path up to its last dot. For "data.usersL.verend" it steps into data, then into
        // usersL, and leaves "verend" in rest as the member to change.
        for (size_t dot; (dot = rest.find('.')) != std::string::npos; rest.erase(0, dot + 1))
            at = &(*at)[rest.substr(0, dot).c_str()];
        // Removed first because AddMember does not look for an existing name and would leave two
        // members called the same. Removing an absent one does nothing.
        at->RemoveMember(rest.c_str());
        if (!value) continue;
        // The value is parsed with the allocator of d, so its memory lasts as long as the
        // document. As it is JSON text, a string has to bring its own quotes, as in R"("G300")".
        rapidjson::Document v(&d.GetAllocator());
        v.Parse(value);
        // The name is copied into the document, since rest ends with this round of the loop. The
        // changed member lands at the end of its object, so the order differs from kBase.
        at->AddMember(rapidjson::Value(rest.c_str(), d.GetAllocator()), rapidjson::Value(v, d.GetAllocator()),
                      d.GetAllocator());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    d.Accept(writer);
    return buffer.GetString();
}

std::string saved(const char* name) {
    std::string text;
    return DataController::readDataFromCodedFile(name, text) ? text : "<none>";
}

// Which request the reply answers.
enum class Request { PlatformLogin, GuestLogin, PlatformRegister, GuestRegister };

// Where the screen goes: the menu, or a box whose OK shows a panel (None:
// OK does nothing, the login panel stays with usable buttons).
struct Outcome {
    bool menu = false;
    // Text and title are ids in the string table; the test looks both up before it compares them
    // with the box.
    const char* text = nullptr;
    const char* title = nullptr;
    Panel afterOk = Panel::None;
};
// Only menu is set. The ids stay null and are not looked up, since the test takes its box branch
// only when menu is false.
const Outcome kMenu{true};
Outcome box(const char* text, const char* title, Panel afterOk) { return Outcome{false, text, title, afterOk}; }

// One row of the table, filled by position. The members from storedAccount on have defaults, so a
// row names them only up to the last one it changes.
struct ReplyCase {
    // Becomes the last part of the test's name, so it has to be unique within its suite and made
    // of letters, digits and underscores.
    const char* name;
    Request request;
    std::string reply;
    Outcome outcome;
    // Fields and files after the reply, given the host's tips.
    std::function<void(const UserInfo&, const Texts& tips)> check;
    const char* storedAccount = "A100";  // "userdata_account" before the request (null: none)
    int storedVersion = 7;               // "userdata_machinecode" (-1: none)
    // Run on the loaded profile before the request.
    std::function<void()> prepare = nullptr;
    // An empty event list saves no event part: a restart shows the saved
    // records' events again.
    bool eventPartSaved = true;
};
// gtest finds this function through the namespace of ReplyCase, so it has to stay beside the type.
// Without it a failure would print the row as raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

// Decides three things in the test: which path is answered, whether a sign-in is reported, and
// whether a failure logs the host account out.
bool isLogin(Request r) { return r == Request::PlatformLogin || r == Request::GuestLogin; }

// One test body serves both tables. Each row gets a fixture of its own.
class LoginReply : public LoginFixture, public ::testing::WithParamInterface<ReplyCase> {
protected:
    UserInfo& profile() const { return *UserInfo::getInstance(); }

    void send(Request request) {
        switch (request) {
        case Request::PlatformLogin: scene()->doLoginWithPlatformID(true); break;
        // "G300" is not the "A100" stored by default, so after a failed guest login rereadAccount
        // can tell the request's text from the account read back.
        case Request::GuestLogin: scene()->doQuickLogin("G300"); break;
        case Request::PlatformRegister: scene()->doRegisterWithPlatformID(false); break;
        case Request::GuestRegister: scene()->doQuickRegister(); break;
        }
    }

    // The profile read back from its files holds what the reply saved; the
    // account texts only where the reply was taken (an error box leaves the
    // request's texts in memory, unsaved).
    void expectReloadsSame(bool taken, bool eventPartSaved) {
        // A second profile loaded from the files alone. Whatever the reply changed in memory
        // without saving shows as a difference.
        UserInfo fresh;
        fresh.preloadData();
        const UserInfo& p = profile();
        if (taken) {
            EXPECT_EQ(fresh._account, p._account);
            EXPECT_EQ(fresh._password, p._password);
            EXPECT_EQ(fresh._quick_account, p._quick_account);
            EXPECT_EQ(fresh._save_version, p._save_version);
        }
        EXPECT_EQ(fresh._gold, p._gold);
        EXPECT_EQ(fresh._action, p._action);
        // Without its file the stamina clock starts at the second of the
        // load, so only a saved one can be compared.
        if (saved("userdata_action_last_checkTime") != "<none>") {
            EXPECT_EQ(fresh._action_check_time, p._action_check_time);
        }
        EXPECT_EQ(fresh._games, p._games);
        EXPECT_EQ(fresh._wins, p._wins);
        // The lists are compared in their text form, so every entry and its order count.
        EXPECT_EQ(fresh.getRoleString(), profile().getRoleString());
        EXPECT_EQ(fresh.getWeaponString(), profile().getWeaponString());
        EXPECT_EQ(fresh.getWeaponForKillString(), profile().getWeaponForKillString());
        EXPECT_EQ(fresh.getItemString(), profile().getItemString());
        EXPECT_EQ(fresh.getMainTaskString(), profile().getMainTaskString());
        EXPECT_EQ(fresh.getDailyTaskString(), profile().getDailyTaskString());
        if (eventPartSaved) {
            EXPECT_EQ(fresh.getEventTaskString(), profile().getEventTaskString());
        }
        EXPECT_EQ(fresh.getChapterLevelString(), profile().getChapterLevelString());
        EXPECT_EQ(fresh.getGuideString(), profile().getGuideString());
        EXPECT_EQ(fresh.getEnemyString(), profile().getEnemyString());
        EXPECT_EQ(fresh._selected_character, p._selected_character);
        EXPECT_EQ(fresh._selected_chapter, p._selected_chapter);
        // Login type and diamonds are not restored from the files: a freshly loaded profile has -1
        // in both until a reply sets them.
        EXPECT_EQ(fresh._login_type, -1);
        EXPECT_EQ(fresh._diamond, -1);
    }
};

TEST_P(LoginReply, TheReplyIsTakenIntoTheProfileAndLeadsOn) {
    const ReplyCase& c = GetParam();
    // The files have to be written before toLoginPanel, which loads the profile. With a null
    // account no file is written, as on a device without an earlier login.
    if (c.storedAccount) {
        ASSERT_TRUE(DataController::writeCodedDataToFile("userdata_account", c.storedAccount));
    }
    if (c.storedVersion >= 0) {
        ASSERT_TRUE(DataController::writeCodedDataToFile("userdata_machinecode", std::to_string(c.storedVersion)));
    }
    // 500 differs from the 1234 in the reply's client data, so the gold afterwards tells whether a
    // download was applied.
    ASSERT_TRUE(DataController::writeCodedDataToFile("userdata_gold", "500"));
    // With this file present the stamina clock can be compared after the reload, and its time lies
    // before the reply's 1709250000.
    ASSERT_TRUE(DataController::writeCodedDataToFile("userdata_action_last_checkTime", "1709000000"));
    // Event records of an earlier session, which the reply's event list
    // completes.
    ASSERT_TRUE(DataController::writeCodedDataToFile("userdata_eventtask", ";1000:7:1:0;1001:3:0:-1;"));
    toLoginPanel();
    ASSERT_EQ(panelShown(), Panel::Login);
    // A marker in memory: it must still be there after a refused reply, and applied() expects
    // "tok-9" in its place after an accepted one.
    profile()._token = "old-token";
    // Drops what was recorded on the way to the panel, so the counts and tips below belong to this
    // request alone.
    hostAccount.clearCalls();
    if (c.prepare) c.prepare();

    const char* path = isLogin(c.request) ? "/login.json" : "/register.json";
    // The reply waits for the next frame, which leaves a moment to see the request counted and the
    // overlay blocking.
    transport.answer(path, c.reply, Via::Success, When::NextFrame);
    send(c.request);
    ASSERT_EQ(transport.count(path), 1u);
    EXPECT_TRUE(overlayBlocking());
    step(1);  // the reply
    // The condition covers both parts before the question mark: 1 is expected only when the reply
    // failed and the request was a registration.
    EXPECT_EQ(hostAccount.count("doLogoutPlatform"), !c.outcome.menu && !isLogin(c.request) ? 1u : 0u)
        << "a failed registration logs the host account out";
    const Texts signIns = [&] {
        Texts out;
        for (const std::string& a : hostAccount.analytics())
            if (a.rfind("signIn ", 0) == 0) out.push_back(a);
        return out;
    }();
    if (c.outcome.menu) {
        // An accepted login reports exactly one sign-in with the new user id, and an accepted
        // registration reports none.
        EXPECT_EQ(signIns, isLogin(c.request) ? Texts{"signIn " + profile()._user_id} : Texts{});
        // The reply came with the step before; the menu is the running scene one frame later.
        step(1);
        EXPECT_EQ(runningSceneName(), "MenuScene");
    } else {
        EXPECT_TRUE(signIns.empty());
        EXPECT_EQ(profile()._token, "old-token") << "nothing of the reply applied";
        step(15);
        ASSERT_TRUE(boxShown());
        EXPECT_EQ(boxText(), DataController::readStrFromId(c.outcome.text));
        EXPECT_EQ(boxTitle(), DataController::readStrFromId(c.outcome.title));
        EXPECT_FALSE(overlayBlocking());
        pressBoxOk();
        settle();
        // None means that OK shows nothing new, so the login panel is expected to be still there.
        EXPECT_EQ(panelShown(), c.outcome.afterOk == Panel::None ? Panel::Login : c.outcome.afterOk);
        if (c.outcome.afterOk != Panel::Error) {
            EXPECT_TRUE(unlocked(scene()->getLoginButtons())) << "the login buttons are usable";
        }
    }
    // Runs after the menu has come up or OK has been pressed, so the row also sees what the menu
    // itself changed and saved, such as the elite day.
    if (c.check) c.check(profile(), hostAccount.tips());
    expectReloadsSame(c.outcome.menu, c.eventPartSaved);
}

// --- what the rows check ----------------------------------------------------------------

// Nothing of the reply was applied: the files hold what they held.
void keptAccount(const UserInfo& p, const Texts&) {
    // The file still names the account of before the request, and gold 500 shows that no client
    // data were taken.
    EXPECT_EQ(saved("userdata_account"), "A100");
    EXPECT_EQ(p._gold, 500);
}

// A code outside the table also reads the account texts back: the guest
// request's texts give way to the stored account.
void rereadAccount(const UserInfo& p, const Texts& tips) {
    keptAccount(p, tips);
    EXPECT_EQ(p._account, "A100");
}

// What the accepted platform logins have in common, whether or not client data were downloaded.
// Gold and the other client parts are left to noDownload and downloaded.
void applied(const UserInfo& p) {
    EXPECT_EQ(p._token, "tok-9");
    EXPECT_EQ(p._user_id, "123");
    EXPECT_EQ(p._account, "A100");
    EXPECT_EQ(p._nickname, "Nick");
    EXPECT_EQ(p._login_type, 2);
    EXPECT_EQ(p._diamond, 40);
    EXPECT_EQ(p._login_days, 3);
    // The reply gives milliseconds, 1709164800000, and the profile keeps seconds.
    EXPECT_EQ(p._last_login_time, 1709164800);
    // The second field of endlessdata "0:12:..."; the farm coins likewise are the 15 in farmdata
    // "90:15:...".
    EXPECT_EQ(p._endless_coin, 12);
    EXPECT_EQ(p._farm_coin, 15);
    EXPECT_EQ(p._mails.size(), 2u);
    EXPECT_EQ(p._events.size(), 2u);
    EXPECT_EQ(p._first_checkpoint, (std::vector<int>{1000, 1001}));
    EXPECT_EQ(saved("userdata_account"), "A100");
    // Compared with the profile instead of a fixed number, since rows end with different versions.
    EXPECT_EQ(saved("userdata_machinecode"), std::to_string(p._save_version));
}

void noDownload(const UserInfo& p) {
    EXPECT_EQ(p._gold, 500);
    // Nothing wrote the weapon file, whereas a download leaves "-1;-1;-1" in it.
    EXPECT_EQ(saved("userdata_weaponids"), "<none>");
}

void downloaded(const UserInfo& p) {
    EXPECT_EQ(p._gold, 1234);
    EXPECT_EQ(p._action, 55);
    EXPECT_EQ(p._action_check_time, 1709250000);
    // The second field of gamedata "1709000000:10:7".
    EXPECT_EQ(p._games, 10);
    EXPECT_EQ(p._selected_character, 1002);
    EXPECT_EQ(saved("userdata_selected_chapter"), "1");
    // Day 19783 (1 March 2024) is stored as its day of the year, 60; the
    // home page the menu opens with moves it on to today's when today's is
    // later (EliteDayReply checks that).
    const std::time_t clock = static_cast<std::time_t>(DataController::GetCurrentS());
    std::tm today{};
    ASSERT_NE(localtime_r(&clock, &today), nullptr);
    const std::string day = saved("userdata_elite_day");
    // tm_yday counts from 0, so after January's 31 and February's 29 days 1 March 2024 is day 60.
    // Either value passes, as the menu may already have moved the day on.
    EXPECT_TRUE(day == "60" || day == std::to_string(today.tm_yday)) << day;
    EXPECT_EQ(saved("userdata_weaponids"), "-1;-1;-1");
    EXPECT_EQ(saved("userdata_selected_mode"), "0");
}

const Texts kDownloadTip{"Downloading your game data from the server."};
const Texts kRedataTip{"Your account data was reloaded."};

const char* const kTrailing = R"({"resultCode":1,"data":{}} {})";

// A reply cut off halfway, as a dropped connection leaves it.
std::string halfOf(const std::string& reply) { return reply.substr(0, reply.size() / 2); }
// A success whose account object is arrays nested far deeper than any
// stack takes, closed again or not.
std::string nestedAccount(bool closed) {
    // The "}}" closes data and the outermost object after the nested arrays, so the closed form is
    // well-formed JSON and fails by its depth or by not being an object.
    return holdline_test::deeplyNested(R"({"resultCode":1,"data":{"token":"tok","usersL":)", closed, "}}");
}

std::vector<ReplyCase> loginRows() {
    const auto login = Request::PlatformLogin;
    const auto guestLogin = Request::GuestLogin;
    // The box for codes outside the login table and for replies that cannot be used. Those rows
    // send a guest login, so the account read back differs from the one sent.
    const Outcome other = box("10165", "10009", Panel::Error);
    return {
        {"Success", login, kBase, kMenu,
         [](const UserInfo& p, const Texts& tips) {
             applied(p);
             noDownload(p);
             EXPECT_EQ(p._save_version, 7);
             EXPECT_EQ(p._password, "2") << "the host's account type";
             EXPECT_EQ(host::CredentialStore::get("userdata_password").value_or(""), "2");
             EXPECT_EQ(saved("userdata_qaccount"), "") << "no guest account: stored empty";
             // A fatal check, because the lines below index into the list.
             ASSERT_EQ(p._events.size(), 2u);
             // The stored record ";1000:7:1:0" comes out as 8, 2, 1, while 1001 keeps its stored
             // 3, 0, -1.
             EXPECT_EQ(p._events[0], EventData(1000, 8, 2, 1)) << "completed from the saved records, the login counted";
             EXPECT_EQ(p._events[1], EventData(1001, 3, 0, -1));
             EXPECT_TRUE(tips.empty());
         }},
        {"GuestLoginCopiesTheAccountToTheGuestAccount", Request::GuestLogin,
         edited({{"data.usersL.account", R"("G300")"}, {"data.usersL.accounttype", "1"}}), kMenu,
         [](const UserInfo& p, const Texts&) {
             EXPECT_EQ(p._account, "G300");
             // Account type 1 is a guest, so the account is stored a second time as the guest
             // account.
             EXPECT_EQ(p._quick_account, "G300");
             EXPECT_EQ(saved("userdata_qaccount"), "G300");
             // The credential store has no entry at all for a guest, which is not the same as an
             // empty password.
             EXPECT_EQ(host::CredentialStore::get("userdata_password"), std::nullopt);
         },
         "G300"},
        {"VerendDiffersDownloads", login, edited({{"data.usersL.verend", "6"}}), kMenu,
         [](const UserInfo& p, const Texts& tips) {
             applied(p);
             // The device holds version 7 and the reply's verend is 6, so the client data are
             // taken.
             downloaded(p);
             EXPECT_EQ(tips, kDownloadTip);
         }},
        {"FirstLoginTakesVermaxNoDownload", login, kBase, kMenu,
         [](const UserInfo& p, const Texts&) {
             // With no stored version the profile takes vermax, 7. That equals verend, so no
             // download follows.
             EXPECT_EQ(p._save_version, 7);
             noDownload(p);
         },
         nullptr, -1},
        {"FirstLoginTakesVermaxAndDownloadsAnOlderVerend", login, edited({{"data.usersL.verend", "6"}}), kMenu,
         [](const UserInfo& p, const Texts&) {
             EXPECT_EQ(p._save_version, 7);
             // The version becomes vermax 7 first and is then compared with verend 6, so a first
             // login can download as well.
             downloaded(p);
         },
         nullptr, -1},
        {"VermaxAbsentLeavesVersionZeroAndDownloads", login, edited({{"data.usersL.vermax", nullptr}}), kMenu,
         [](const UserInfo& p, const Texts&) {
             // Without vermax the version stays 0, which differs from verend 7, so the data are
             // downloaded.
             EXPECT_EQ(p._save_version, 0);
             EXPECT_EQ(saved("userdata_machinecode"), "0");
             downloaded(p);
         },
         nullptr, -1},
        {"ADueDownloadWithoutClientDataKeepsTheLocalParts", login,
         edited({{"data.usersL.verend", "6"}, {"data.userc", R"("gold")"}}), kMenu,
         [](const UserInfo& p, const Texts& tips) {
             applied(p);
             // Verend 6 makes a download due, but userc is a text here. The account part is
             // applied all the same, and the local gold stays.
             noDownload(p);
             EXPECT_TRUE(tips.empty()) << "no download toast";
         }},
        {"KindsOfAnotherTypeTakeTheirDefaults", login,
         edited({{"data.usersL.loginDays", R"("4")"},
                 {"data.usersL.accounttype", R"("2")"},
                 {"data.usersL.userId", nullptr},
                 {"data.usersL.nickname", "5"},
                 {"data.dailyFlag", R"("1")"},
                 {"data.usersL.verend", "6"},
                 {"data.userc.gold", "4294967296"},
                 {"data.userc.physicaltime", "8589934592"},
                 {"data.userc.elitenumber", R"("2")"}}),
         kMenu,
         [](const UserInfo& p, const Texts&) {
             // A login day count sent as text is not converted: "4" gives the default 1, just as
             // the account type "2" gives 0.
             EXPECT_EQ(p._login_days, 1);
             EXPECT_EQ(p._login_type, 0);
             EXPECT_EQ(p._quick_account, "A100") << "login type 0: the account is also the guest account";
             EXPECT_EQ(saved("userdata_qaccount"), "A100");
             EXPECT_EQ(p._user_id, "0");
             EXPECT_EQ(p._nickname, "") << "the profile's own: the login request sent none";
             EXPECT_EQ(p._daily_reset, 0);
             EXPECT_EQ(p._gold, 0) << "beyond 32 bits reads as absent";
             // 8589934592 is 2^33. It would not survive 32 bits, whereas the gold of 2^32 above is
             // refused.
             EXPECT_EQ(p._action_check_time, 8589934592) << "64 bits";
             // The intake stores day 0 and 2 attempts; the home page the
             // menu opens with then resets the attempts for today, unless
             // today is 1 January.
             const std::time_t clock = static_cast<std::time_t>(DataController::GetCurrentS());
             std::tm today{};
             ASSERT_NE(localtime_r(&clock, &today), nullptr);
             EXPECT_EQ(saved("userdata_elite_day"), std::to_string(today.tm_yday));
             EXPECT_EQ(saved("userdata_elite_number"), today.tm_yday == 0 ? "2" : "3");
         }},
        {"DailyListWithItemZeroOnlyReloadsTheDailyTasks", login,
         edited({{"data.usersL.taskdaily", R"("1709251200000")"}}), kMenu,
         [](const UserInfo& p, const Texts&) {
             ASSERT_EQ(p._daily_tasks.size(), 1u) << "the daily part read again";
             // prepare writes this file after the profile was loaded, so a progress of 7 can only
             // come from reading it again.
             EXPECT_EQ(p._daily_tasks[0].progress, 7);
         },
         "A100", 7, [] { DataController::writeCodedDataToFile("userdata_dailytask", "19783;1:7:0:0;"); }},
        {"EmptyMailAndEventListsEmptyTheLists", login,
         edited({{"data.usersL.emaildata", R"("")"}, {"data.usersL.taskactivity", R"("")"}}), kMenu,
         [](const UserInfo& p, const Texts&) {
             EXPECT_TRUE(p._mails.empty());
             // This row passes false for eventPartSaved, as a reload would bring back the records
             // stored before the login.
             EXPECT_TRUE(p._events.empty());
         },
         "A100", 7, nullptr, false},
        {"Code4", login, edited({{"resultCode", "4"}}), box("10151", "10009", Panel::Login), keptAccount},
        {"Code5", login, edited({{"resultCode", "5"}}), box("10168", "10009", Panel::Login), keptAccount},
        {"Code6", login, edited({{"resultCode", "6"}}), box("10111", "10009", Panel::Login), keptAccount},
        {"Code10", login, edited({{"resultCode", "10"}}), box("10163", "10009", Panel::Error), keptAccount},
        {"Code0", guestLogin, edited({{"resultCode", "0"}}), other, rereadAccount},
        {"CodeAsText", guestLogin, edited({{"resultCode", R"("1")"}}), other, rereadAccount},
        {"Empty", guestLogin, "", other, rereadAccount},
        {"NotJson", guestLogin, "NONE", other, rereadAccount},
        {"TrailingText", guestLogin, kBase + std::string(" x"), other, rereadAccount},
        {"TopLevelArray", guestLogin, "[1]", other, rereadAccount},
        {"DataNotAnObject", guestLogin, R"({"resultCode":1,"data":"x"})", other, rereadAccount},
        {"AccountObjectNotAnObject", guestLogin, edited({{"data.usersL", R"("A100")"}}), other, rereadAccount},
        {"TokenNotAText", guestLogin, edited({{"data.token", "9"}}), other, rereadAccount},
        {"AccountNotAText", guestLogin, edited({{"data.usersL.account", "100"}}), other, rereadAccount},
        {"AccountAbsent", guestLogin, edited({{"data.usersL.account", nullptr}}), other, rereadAccount},
        {"TwoValues", guestLogin, kTrailing, other, rereadAccount},
        {"Code3", guestLogin, edited({{"resultCode", "3"}}), other, rereadAccount},
        {"CutShort", guestLogin, halfOf(kBase), other, rereadAccount},
        {"NestedDeepWhereTheAccountGoes", guestLogin, nestedAccount(true), other, rereadAccount},
        {"NestedDeepAndCutShort", guestLogin, nestedAccount(false), other, rereadAccount},
    };
}

std::vector<ReplyCase> registerRows() {
    const auto reg = Request::PlatformRegister;
    const auto guestReg = Request::GuestRegister;
    // The counterpart of the login table's fallback, with the texts for registration. These rows
    // send a guest registration and expect the stored account back.
    const Outcome other = box("10164", "10014", Panel::Error);
    return {
        {"RegisterWithoutAStoredAccount", Request::GuestRegister,
         edited({{"data.usersL.account", R"("G301")"}, {"data.usersL.accounttype", "1"},
                 {"data.usersL.verend", "6"}}),
         kMenu,
         [](const UserInfo& p, const Texts& tips) {
             EXPECT_EQ(p._account, "G301");
             EXPECT_EQ(p._quick_account, "G301");
             EXPECT_EQ(saved("userdata_qaccount"), "G301");
             // Verend 6 differs from vermax 7 and would start a download after a login, but a
             // registration leaves the gold alone.
             EXPECT_EQ(p._gold, 500) << "never a download";
             EXPECT_TRUE(tips.empty()) << "no wipe";
         },
         nullptr},
        {"RegisterOverAOneCharacterAccountKeepsTheProfile", reg, kBase, kMenu,
         [](const UserInfo& p, const Texts& tips) {
             // The stored account is the single character "A". Unlike "B200" in the next row it
             // does not cause a wipe, so the gold stays 500 although the account changes.
             EXPECT_EQ(p._gold, 500);
             EXPECT_TRUE(tips.empty());
             EXPECT_EQ(saved("userdata_account"), "A100");
         },
         "A"},
        {"RegisterOverAStoredAccountWipesFirst", reg,
         edited({{"data.usersL.nickname", nullptr}, {"data.usersL.taskactivity", R"("")"}}), kMenu,
         [](const UserInfo& p, const Texts& tips) {
             // The list holds just this one tip, so the wipe is announced once and no download
             // toast joins it.
             EXPECT_EQ(tips, kRedataTip);
             // The menu it enters saves gold and stamina again; the event
             // part, written before and sent empty, shows the wipe.
             EXPECT_EQ(saved("userdata_eventtask"), "<none>") << "every part emptied";
             EXPECT_NE(p._gold, 500) << "the profile starts afresh";
             EXPECT_EQ(p._account, "A100");
             // The wipe reloads the profile in the middle of the reply, so the password that was
             // sent has to be carried across it.
             EXPECT_EQ(p._password, "2") << "the request's password stored, not the reloaded one";
             EXPECT_EQ(host::CredentialStore::get("userdata_password").value_or(""), "2");
             EXPECT_EQ(p._nickname, "Tester") << "nickname absent: the one the request sent";
             EXPECT_EQ(p._login_type, 2);
             EXPECT_EQ(p._save_version, 7) << "the wiped version 0 takes vermax";
         },
         "B200"},
        {"RegisterCode2", reg, edited({{"resultCode", "2"}}), box("10129", "10014", Panel::Login), keptAccount},
        {"RegisterCode3", reg, edited({{"resultCode", "3"}}), box("10128", "10014", Panel::Login), keptAccount},
        {"RegisterCode4LeavesUsableButtons", Request::GuestRegister, edited({{"resultCode", "4"}}),
         box("10152", "10014", Panel::None), keptAccount},
        {"RegisterCode5LeavesUsableButtons", Request::GuestRegister, edited({{"resultCode", "5"}}),
         box("10188", "10014", Panel::None), keptAccount},
        {"RegisterCode10", reg, edited({{"resultCode", "10"}}), box("10163", "10014", Panel::Error), keptAccount},
        {"RegisterCode0", guestReg, edited({{"resultCode", "0"}}), other, rereadAccount},
        {"RegisterEmpty", guestReg, "", other, rereadAccount},
        {"RegisterNotJson", guestReg, "<html>", other, rereadAccount},
        {"RegisterTrailingText", guestReg, kBase + std::string("}"), other, rereadAccount},
        {"RegisterAccountObjectMissing", guestReg, edited({{"data.usersL", nullptr}}), other, rereadAccount},
        {"RegisterTokenAbsent", guestReg, edited({{"data.token", nullptr}}), other, rereadAccount},
        {"RegisterAccountNotAText", guestReg, edited({{"data.usersL.account", "[]"}}), other, rereadAccount},
        {"RegisterCutShort", guestReg, halfOf(kBase), other, rereadAccount},
        {"RegisterNestedDeepWhereTheAccountGoes", guestReg, nestedAccount(true), other, rereadAccount},
    };
}

// The rows are built once, when gtest registers the tests. The lambda names each test after its
// row instead of its index.
INSTANTIATE_TEST_SUITE_P(Login, LoginReply, ::testing::ValuesIn(loginRows()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Register, LoginReply, ::testing::ValuesIn(registerRows()),
                         [](const auto& info) { return std::string(info.param.name); });

// The downloaded elite day is the server's count of days since 1 January
// 1970: the home page the login leads to gives the attempts back when that
// day is before today, and keeps what is left when it is today.
class EliteDayReply : public LoginFixture {
protected:
    // Today's local calendar date as the server counts days.
    static int todayOnTheServer() {
        const std::time_t clock = static_cast<std::time_t>(DataController::GetCurrentS());
        std::tm today{};
        if (!localtime_r(&clock, &today)) return 0;
        // Only the local date is copied and the time stays 0. timegm reads it as UTC, so the
        // division by 86400 is exact: 1 March 2024 gives 1709251200 / 86400 = 19783. Dividing the
        // clock itself would give the UTC date, which can be a day off near midnight.
        std::tm midnight{};
        midnight.tm_year = today.tm_year;
        midnight.tm_mon = today.tm_mon;
        midnight.tm_mday = today.tm_mday;
        return static_cast<int>(timegm(&midnight) / 86400);
    }
    static int todayOfTheYear() {
        const std::time_t clock = static_cast<std::time_t>(DataController::GetCurrentS());
        std::tm today{};
        // Counts from 0, as the saved elite day does. -1 means that the conversion failed and
        // matches no day.
        return localtime_r(&clock, &today) ? today.tm_yday : -1;
    }
    // A login whose download holds 2 attempts left on that day, into the menu.
    void loginWithEliteDay(int serverDay) {
        ASSERT_TRUE(DataController::writeCodedDataToFile("userdata_account", "A100"));
        // The stored version 7 against verend 6 below makes the download due; without it
        // elitenumber would not be read.
        ASSERT_TRUE(DataController::writeCodedDataToFile("userdata_machinecode", "7"));
        toLoginPanel();
        ASSERT_EQ(panelShown(), Panel::Login);
        // The quotes are part of the value because edited expects JSON text. Day 19783 gives
        // "2:19783" in quotes, attempts first and then the day.
        const std::string elite = "\"2:" + std::to_string(serverDay) + "\"";
        transport.answer("/login.json", edited({{"data.usersL.verend", "6"}, {"data.userc.elitenumber", elite.c_str()}}),
                         Via::Success, When::NextFrame);
        scene()->doLoginWithPlatformID(true);
        step(2);  // the reply, then the menu
        // A failure here ends only this helper, and the checks in the calling test still run.
        ASSERT_EQ(runningSceneName(), "MenuScene");
    }
};

TEST_F(EliteDayReply, ADayBeforeTodayGivesTheAttemptsBack) {
    loginWithEliteDay(todayOnTheServer() - 1);
    // The download brought 2 attempts, so 3 is the number given back for a new day.
    EXPECT_EQ(saved("userdata_elite_number"), "3");
    EXPECT_EQ(saved("userdata_elite_day"), std::to_string(todayOfTheYear()));
}

TEST_F(EliteDayReply, TodayKeepsTheAttemptsLeft) {
    loginWithEliteDay(todayOnTheServer());
    EXPECT_EQ(saved("userdata_elite_number"), "2");
    // The server's day count has become a day of the year, the same form as after a reset. Only
    // the attempts tell the two cases apart.
    EXPECT_EQ(saved("userdata_elite_day"), std::to_string(todayOfTheYear()));
}

// Adds nothing to LoginFixture and serves to give its test a suite name of its own.
class ReplyBox : public LoginFixture {};

TEST_F(ReplyBox, ABoxWithoutAnActionLeavesAGuestButtonThatSendsAgain) {
    toLoginPanel();
    transport.answer("/register.json", R"({"resultCode":4})", Via::Success, When::NextFrame);
    // The third login button sends the guest registration, as the count of /register.json shows.
    press(scene()->getLoginButtons()[2]);
    ASSERT_EQ(transport.count("/register.json"), 1u);
    step(1);
    pressBoxOk();
    settle();
    press(scene()->getLoginButtons()[2]);
    // A button still locked after the box would leave the count at 1.
    EXPECT_EQ(transport.count("/register.json"), 2u);
}

}  // namespace
}  // namespace login_test
