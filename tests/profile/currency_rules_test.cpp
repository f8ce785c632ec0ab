// Gold, stamina and items: regeneration by wall-clock time (and a clock set
// back), spending with the boxes that say when there is too little, what the
// menu's counters are handed, and the battle items.

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "host/Bridge.h"
#include "engine/SpriteFrameCache.h"
#include "menu/BuyMoneyBox.h"
#include "menu/MenuScene.h"
#include "support/LogCapture.h"
#include "ui/TheMessageBox.h"

namespace profile_test {
namespace {

// Checks how the profile changes gold, stamina and items, and how it reports that through the menu
// hooks, toasts and message boxes. Time is the fixture's now value: a test sets stamina with its
// check time, moves now, and calls updateActionCooling(). The hooks append what they are handed to
// vectors, so the tests see both the values and the number of calls. Restarts are played by
// loading the saved parts into another UserInfo, which shows what survives outside memory.
class CurrencyRules : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The director is a singleton, so a scene left running by an earlier test would otherwise
        // still be there to receive this test's boxes.
        engine::Director::getInstance()->reset();
        engine::Clock::setMode(engine::Clock::Mode::Stepped);
        searchPaths = useTexts({{"10000", "Attention"},
                                {"10003", "Please confirm"},
                                {"10100", "Not enough gold"},
                                {"10105", "Not enough stamina"},
                                {"Time_Error", "Check the clock"}});
        catchToasts(toasts);
        bindHooks();
        loadAll(*profile);  // gold 500, stamina 30 of 120, checked now
    }
    // The menu hooks are static and hold lambdas that capture this fixture. They are emptied here
    // because a later call would reach into a destroyed object. The scene goes first, while the
    // hooks and texts it may use are still in place.
    void TearDown() override {
        engine::Director::getInstance()->reset();
        MenuScene::upDateGold = nullptr;
        MenuScene::upDateAction = nullptr;
        MenuScene::upDateDiamond = nullptr;
        host::Bridge::unregisterAll();
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
        ProfileFixture::TearDown();
    }

    void bindHooks() {
        MenuScene::upDateGold = [this](int value) { golds.push_back(value); };
        MenuScene::upDateAction = [this](int value) { actions.push_back(value); };
        MenuScene::upDateDiamond = [this](int value) { diamonds.push_back(value); };
    }

    // A running scene with a message box, and with a menu when asked.
    TheMessageBox* runBox(bool withMenu) {
        engine::Scene* scene = engine::Scene::create();
        if (withMenu) {
            scene->addChild(createMenu());
            // The menu binds the hooks to its counters; the test reads them.
            bindHooks();
        }
        TheMessageBox* box = TheMessageBox::create();
        EXPECT_NE(box, nullptr);
        scene->addChild(box, 10);
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop(1.f / 60.f);
        return box;
    }

    // Stamina and its check time as the last regeneration step left them,
    // saved.
    void stamina(int value, int max, int64_t checked) {
        profile->_action = value;
        profile->_action_max = max;
        profile->_action_check_time = checked;
        ASSERT_TRUE(profile->writeAction(value));
        saveText("userdata_action_last_checkTime", std::to_string(checked));
    }

    holdline_test::LogCapture log;
    std::vector<std::string> searchPaths;
    std::vector<std::string> toasts;
    std::vector<int> golds, actions, diamonds;
};

TEST_F(CurrencyRules, RegenerationGivesAPointPerFull300SecondsUpToTheMaximum) {
    struct Case {
        int action, max;
        // Seconds, held in 64 bits: the last case is 300 * 40,000,000 = 12,000,000,000 s, more
        // than a 32-bit int can hold. The braces around 300 make the multiplication itself run in
        // 64 bits.
        int64_t elapsed;
        int after;
        bool stepped;  // the check time moved to now
    };
    const Case cases[] = {
        {100, 120, 1000, 103, true},  // the remaining 100 s are dropped
        {100, 120, 299, 100, false},
        {100, 120, 300, 101, true},
        {118, 120, 3000, 120, true},
        {130, 120, 3000, 130, true},  // a refund above the maximum is kept
        {120, 120, 600, 120, true},   // time at the maximum is not banked
        {0, 120, int64_t{300} * 40000000, 120, true},  // periods beyond the int range
    };
    for (const Case& c : cases) {
        // Full periods are elapsed / 300, rounded down: 1000 s gives 3 points and 299 s gives
        // none. The sum stops at the maximum, so 118 + 10 becomes 120, but a value already above
        // it is left alone.
        SCOPED_TRACE(c.elapsed);
        stamina(c.action, c.max, kNow - c.elapsed);
        // Cleared so that the vector holds what this step reported and nothing from the row
        // before.
        actions.clear();
        EXPECT_FALSE(profile->updateActionCooling()) << "not logged in: no time check";
        EXPECT_EQ(profile->_action, c.after);
        EXPECT_EQ(profile->_action_check_time, c.stepped ? kNow : kNow - c.elapsed);
        // The hook runs when the value changes, not when the check time does: at 120 or 130 of 120
        // the check time moves to now and the menu hears nothing.
        EXPECT_EQ(actions, c.after != c.action ? std::vector<int>{c.after} : std::vector<int>{});
        expectReloadsSame();
    }
}

// When logged in, the return value tells whether a time check was sent. That takes a full period:
// 100 s sends nothing, while 600 s adds two points and leaves a check pending.
TEST_F(CurrencyRules, ALoggedInStepSendsTheTimeCheck) {
    profile->_login_type = 1;
    stamina(50, 120, kNow - 100);
    EXPECT_FALSE(profile->updateActionCooling()) << "no full period: nothing sent";
    EXPECT_FALSE(profile->_time_check_pending);
    stamina(50, 120, kNow - 600);
    EXPECT_TRUE(profile->updateActionCooling());
    EXPECT_TRUE(profile->_time_check_pending);
    EXPECT_EQ(profile->_action, 52);
}

// The cost is the number of full periods the clock lies behind the check time, less those already
// charged. 900 s behind costs 3 and leaves 7; 1500 s behind makes 5, of which 2 are new, leaving
// 5.
TEST_F(CurrencyRules, AClockSetBackCostsItsPeriodsOnceAndSettingItRightGivesNothingBack) {
    stamina(10, 120, kNow);
    now = kNow - 900;
    EXPECT_FALSE(profile->updateActionCooling());
    EXPECT_EQ(profile->_action, 7);
    EXPECT_EQ(toasts, std::vector<std::string>{"Check the clock"});
    EXPECT_EQ(actions, std::vector<int>{7});
    expectReloadsSame();

    for (int tick = 1; tick <= 5; ++tick) {  // the menu's 1 s ticks while the clock stays behind
        // From 899 down to 895 s behind there are just 2 full periods, fewer than the 3 already
        // charged, so these ticks cost nothing and show no further toast.
        now = kNow - 900 + tick;
        profile->updateActionCooling();
    }
    EXPECT_EQ(profile->_action, 7);
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_EQ(profile->_action_check_time, kNow) << "the check time keeps its later value";

    now = kNow - 1500;  // set back further: two more periods
    profile->updateActionCooling();
    EXPECT_EQ(profile->_action, 5);

    now = kNow + 10;  // set right
    profile->updateActionCooling();
    EXPECT_EQ(profile->_action, 5) << "no refill for the time the clock was behind";
    // 600 s behind is 2 periods, fewer than the 5 charged earlier. It still costs 2 because the
    // correct clock in between ended the old charge; 5 points become 3.
    now = kNow - 600;  // a new clock-back is charged again
    profile->updateActionCooling();
    EXPECT_EQ(profile->_action, 3);
    EXPECT_EQ(toasts.size(), 3u);
}

// One hour behind is 12 periods, so 60 becomes 48. The restarts are 3570 and 3540 s behind, 11
// full periods each, which the saved charge of 12 covers. Without that saved count, each restart
// would take stamina again.
TEST_F(CurrencyRules, AClockSetBackIsChargedOnceAcrossRestarts) {
    stamina(60, 120, kNow);
    now = kNow - 3600;
    profile->updateActionCooling();
    ASSERT_EQ(profile->_action, 48);
    // Two restarts while the clock is still behind, a little later each time.
    for (int restart = 1; restart <= 2; ++restart) {
        SCOPED_TRACE(restart);
        now = kNow - 3600 + 30 * restart;
        UserInfo restarted;
        loadAll(restarted);
        restarted.updateActionCooling();
        EXPECT_EQ(restarted._action, 48);
        EXPECT_EQ(restarted._action_check_time, kNow);
    }
    EXPECT_EQ(toasts, std::vector<std::string>{"Check the clock"});
    EXPECT_EQ(actions, std::vector<int>{48});
}

TEST_F(CurrencyRules, WhatARestartFindsOfTheChargedClockBack) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        // 48 means the saved charge was recognised and nothing more was taken; 36 means it was
        // not, and the same 12 periods were charged a second time.
        int after;  // stamina after the restart's step
    };
    // The part holds the check time and the periods charged against it, joined by a colon. A
    // charge counts only for the check time it names, so a different one leaves the 12 periods
    // open.
    const std::string part = "userdata_action_clockback";
    // Both files have to go: with the twin left in place, the load would restore the charge from
    // it, as the first case relies on.
    const auto removePart = [&] {
        std::filesystem::remove(dir / part);
        std::filesystem::remove(dir / (part + ".backup"));
    };
    const Case cases[] = {
        {"main file cut short: the twin holds it", [&] { writeRaw(part, rawFile(part).substr(0, 2)); }, 48},
        {"charged against an older check time", [&] { saveText(part, std::to_string(kNow - 600) + ":12"); }, 36},
        {"missing: nothing charged yet", removePart, 36},
        {"the most a count holds already charged",
         [&] { saveText(part, std::to_string(kNow) + ":9223372036854775807"); }, 48},
        {"a check time that is not a number", [&] { saveText(part, "abc:12"); }, 36},
        {"a third field", [&] { saveText(part, std::to_string(kNow) + ":12:5"); }, 36},
        {"a negative charge", [&] { saveText(part, std::to_string(kNow) + ":-12"); }, 36},
        {"unreadable: nothing charged yet",
         [&] {
             writeRaw(part, "x");
             writeRaw(part + ".backup", "x");
         },
         36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row begins without a saved charge and with a new profile, since the old one also
        // remembers its charge in memory. The clock is put right before loading, so that the
        // charge of 12 periods arises from the set-back further down.
        removePart();
        now = kNow;
        profile = std::make_unique<UserInfo>();
        loadAll(*profile);
        stamina(60, 120, kNow);
        now = kNow - 3600;
        profile->updateActionCooling();
        ASSERT_EQ(profile->_action, 48);
        toasts.clear();
        // The damage comes after the charge was saved and before the restart reads it. The toasts
        // were emptied just before, so a toast counted below belongs to the restart.
        c.damage();
        UserInfo restarted;
        loadAll(restarted);
        restarted.updateActionCooling();
        EXPECT_EQ(restarted._action, c.after);
        EXPECT_EQ(toasts.size(), c.after == 48 ? 0u : 1u);
    }
}

// The check time comes from a saved part or from a downloaded profile
// ("physicaltime"): any 64-bit count, so the time since it may not fit one.
TEST_F(CurrencyRules, ACheckTimeAtEitherEndOfItsRangeStepsLikeAFarPastOrFuture) {
    // Subtracting the least 64-bit value from a positive time overflows, which is undefined for
    // signed integers, so the step has to bound the difference first. The far past then fills 60
    // up to 120 without a toast, and the far future takes 60 down to 0 and keeps its check time.
    const int64_t least = std::numeric_limits<int64_t>::min();
    const int64_t most = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* what;
        int64_t checked;
        int after;
        int64_t checkTimeAfter;
        size_t toasts;
    };
    const Case cases[] = {
        {"the least a count holds: a refill to the maximum", least, 120, kNow, 0},
        {"the most a count holds: a clock far behind", most, 0, most, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toasts.clear();
        // Written as text rather than through stamina(), so that reading the extreme counts is
        // part of the test.
        saveText("userdata_action", "60");
        saveText("userdata_action_last_checkTime", std::to_string(c.checked));
        // Removes the charge saved by the row before, together with its twin, so that each row
        // starts with nothing charged.
        std::filesystem::remove(dir / "userdata_action_clockback");
        std::filesystem::remove(dir / "userdata_action_clockback.backup");
        UserInfo loaded;
        loadAll(loaded);
        ASSERT_EQ(loaded._action_check_time, c.checked);
        loaded.updateActionCooling();
        EXPECT_EQ(loaded._action, c.after);
        EXPECT_EQ(loaded._action_check_time, c.checkTimeAfter);
        EXPECT_EQ(toasts.size(), c.toasts);

        // A restart charges nothing twice and refills nothing more.
        UserInfo restarted;
        loadAll(restarted);
        restarted.updateActionCooling();
        EXPECT_EQ(restarted._action, c.after);
        EXPECT_EQ(toasts.size(), c.toasts);
    }
}

// 900 s behind costs 3 periods but just 2 points are there, and the result stops at 0.
TEST_F(CurrencyRules, AClockSetBackNeverTakesStaminaBelowZero) {
    stamina(2, 120, kNow);
    now = kNow - 900;
    profile->updateActionCooling();
    EXPECT_EQ(profile->_action, 0);
    EXPECT_EQ(toasts.size(), 1u);
    stamina(0, 120, kNow);
    // Further back than the first time on purpose: the 3 periods charged against this check time
    // are still remembered, so another 900 s would be covered and show no toast. 3000 s makes 10
    // periods, 7 of them new.
    now = kNow - 3000;
    profile->updateActionCooling();
    EXPECT_EQ(profile->_action, 0);
    EXPECT_EQ(toasts.size(), 2u) << "the toast shows without stamina too";
}

TEST_F(CurrencyRules, SpendingGoldSavesShowsAndReportsProgress) {
    loadTable<TaskMissionInfo>({line(TaskMissionInfo::kCells, {{0, "2"}, {2, "t"}, {4, "4"}, {6, "1000"}})});
    loadTable<TaskDailyInfo>({line(TaskDailyInfo::kCells, {{0, "12"}, {2, "t"}, {4, "12"}, {6, "1000"}})});
    // SetUp loaded the profile before these tables were filled, so the tasks are read again to
    // pick up their rows.
    profile->readMainTask();
    profile->readDailyTask();
    EXPECT_TRUE(profile->useGold(120));
    EXPECT_EQ(profile->_gold, 380);
    EXPECT_EQ(golds, std::vector<int>{380});
    EXPECT_EQ(profile->_main_tasks.at(1).progress, 3 + 120) << "initial main task 2 starts at 3";
    EXPECT_EQ(profile->_daily_tasks.at(0).progress, 120);
    expectReloadsSame();

    // A negative amount adds gold through the same call, and it must not turn back the progress
    // that spending earned.
    EXPECT_TRUE(profile->useGold(-50));
    EXPECT_EQ(profile->_gold, 430);
    EXPECT_EQ(profile->_main_tasks.at(1).progress, 123) << "gold added advances no task";
    EXPECT_EQ(profile->_daily_tasks.at(0).progress, 120);
    expectReloadsSame();

    // Spending the exact balance is allowed; the refusal starts one above it, as the 501 against
    // 500 in the next test shows.
    EXPECT_TRUE(profile->useGold(430));
    EXPECT_EQ(profile->_gold, 0);
}

// The refusal happens before anything is written: no hook runs and no gold part appears on disk.
// The exchange box belongs to the menu and stays hidden until the player confirms; its gold icon
// shows that it was opened for gold.
TEST_F(CurrencyRules, TooLittleGoldAsksToBuySomeAndChangesNothing) {
    TheMessageBox* box = runBox(true);
    EXPECT_FALSE(profile->useGold(501));
    EXPECT_EQ(profile->_gold, 500);
    EXPECT_TRUE(golds.empty());
    EXPECT_FALSE(exists("userdata_gold"));
    EXPECT_EQ(box->getMessageLabel()->getString(), "Not enough gold");
    EXPECT_EQ(box->getTitleLabel()->getString(), "Please confirm");
    BuyMoneyBox* exchange = MenuScene::getInstance()->_buy_money_box;
    ASSERT_NE(exchange, nullptr);
    EXPECT_FALSE(exchange->isVisible());
    box->onConfirm();
    EXPECT_TRUE(exchange->isVisible() && exchange->isListening()) << "confirm opens the menu's gold exchange";
    EXPECT_TRUE(exchange->_icon->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("add_ui_icon_gold.png")));
}

// The confirm action must look for the menu when it is pressed and do nothing without one. The log
// is searched for the menu tag, as an attempt to use the menu could leave a line there.
TEST_F(CurrencyRules, TheGoldBoxConfirmWithoutAMenuDoesNothing) {
    TheMessageBox* box = runBox(false);
    EXPECT_FALSE(profile->useGold(501));
    EXPECT_EQ(box->getMessageLabel()->getString(), "Not enough gold");
    box->onConfirm();
    for (const auto& line : log.all()) EXPECT_NE(line.tag, "menu");
}

// The event counts stamina spent, and 12 points bring its total to 12. The refund of 110 goes from
// 18 to 128, past the maximum of 120, and leaves the total alone.
TEST_F(CurrencyRules, StaminaSpentSavesShowsAndRefundsMayPassTheMaximum) {
    loadTable<TaskEventInfo>({line(TaskEventInfo::kCells, {{0, "1001"}, {5, "4"}, {6, "1:-1:100;"}, {7, "0:0:1;"},
                                                           {8, "0:0:1;"}, {11, "on"}})});
    saveText("userdata_eventtask", ";1001:0:-1:-1;");
    // The event part was saved after SetUp had loaded the profile, so it has to be read again
    // before spending can advance it.
    profile->readEventTask();
    EXPECT_TRUE(profile->useAction(12));
    EXPECT_EQ(profile->_action, 18);
    EXPECT_EQ(actions, std::vector<int>{18});
    EXPECT_EQ(profile->_events.at(0).total, 12);
    EXPECT_TRUE(profile->useAction(-110));
    EXPECT_EQ(profile->_action, 128);
    EXPECT_EQ(profile->_events.at(0).total, 12) << "a refund is no stamina spent";
    expectReloadsSame();
}

// One point more than the 30 there are. Unlike the gold box this one offers no purchase, which its
// title shows: "Attention" instead of "Please confirm".
TEST_F(CurrencyRules, TooLittleStaminaSaysSoAndChangesNothing) {
    TheMessageBox* box = runBox(false);
    EXPECT_FALSE(profile->useAction(31));
    EXPECT_EQ(profile->_action, 30);
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(box->getMessageLabel()->getString(), "Not enough stamina");
    EXPECT_EQ(box->getTitleLabel()->getString(), "Attention");
}

// The hook is handed the amount as it stands, -1 included; no lower bound is applied on the way.
TEST_F(CurrencyRules, DiamondsAreOnlyShown) {
    profile->_diamond = -1;
    profile->viewDiamond();
    profile->_diamond = 40;
    profile->viewDiamond();
    EXPECT_EQ(diamonds, (std::vector<int>{-1, 40}));
}

TEST_F(CurrencyRules, ItemsAreUsedAddedAndGrantedToUnknownIds) {
    EXPECT_FALSE(profile->useItem(1001, 1)) << "count 0";
    EXPECT_EQ(profile->getItemNumber(1001), 0);
    profile->addItem(1001, 3);
    EXPECT_EQ(profile->getItemNumber(1001), 3);
    expectReloadsSame();
    EXPECT_TRUE(profile->useItem(1001, 3));
    EXPECT_EQ(profile->getItemNumber(1001), 0);
    // The used-up count lives in memory until something saves the items, so the part still says 3
    // and no reload comparison can follow here.
    EXPECT_EQ(savedText("userdata_item"), ";1000:0;1001:3;1002:0;1003:0;") << "using saves nothing";

    profile->addItem(1000, 2);
    // Refused even for an amount of 0, because the missing record decides and not the count.
    // Reading the same id falls back to the first record, item 1000, and so gives 2.
    EXPECT_FALSE(profile->useItem(4040, 0)) << "no record";
    EXPECT_EQ(profile->getItemNumber(4040), 2) << "an unknown id reads as the first record";
    EXPECT_EQ(profile->getItemNumber(1000), 2);
    EXPECT_FALSE(profile->useItem(4040, 1)) << "and is never used up in its place";
    EXPECT_EQ(profile->getItemNumber(1000), 2);
    // Adding to an unknown id creates a record of its own, starting from 0: the count is 5, not
    // the 7 that adding to the fallback would give, and item 1000 keeps its 2.
    profile->addItem(4040, 5);
    EXPECT_EQ(profile->getItemNumber(4040), 5);
    EXPECT_EQ(profile->getItemNumber(1000), 2);
    expectReloadsSame();
}

}  // namespace
}  // namespace profile_test
