// A profile saved part by part loads back into a fresh profile object, also
// when a part's main file is damaged and only its twin holds the text.

#include <functional>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "host/CredentialStore.h"

namespace profile_test {
namespace {

class RoundTrip : public ProfileFixture {
protected:
    // Every part with a value no default has.
    void fill(UserInfo& p) {
        p._gold = 4321;
        p._action = 77;
        p._account = "player@example";
        p._password = "pw:with;separators";
        p._quick_account = "guest-77";
        p._roles = {RoleData(1000, 10101, -1, 305, -1, 1, 2, 3, 4, true), RoleData(1001), RoleData(1002)};
        p._roles[2].owned = true;
        p._weapons = {{101, WeaponInfoData(101, 10102, 4102444800)},
                      {201, WeaponInfoData(201, 20101, 0)},
                      {301, WeaponInfoData(301, 30100, 1709258400)},
                      {99, WeaponInfoData(99, -1, 0)},
                      {1000, WeaponInfoData(1000, -1, 0)}};
        p._checked_weapons = {{99, false}, {101, true}, {201, false}, {301, true}, {1000, true}};
        p._main_tasks = {TaskData(1, 4, false, false), TaskData(2, 9, true, false, {3, 7}), TaskData(3, 5, true, true)};
        p._daily_tasks = {TaskData(10, 2, true, false), TaskData(11, 1, true, false), TaskData(12, 0, false, false)};
        p._events = {EventData(1000, 40, 5, 2), EventData(1001, 7, 0, 0)};
        p._items = {ItemData(1000, 4), ItemData(1001, 2), ItemData(1000, 9)};
        p._enemies = {EnemyInfoData(11000, 3), EnemyInfoData(11001, 12), EnemyInfoData(77777, 2)};
        p._weapon_kills = {WeaponForKill(10102, 8), WeaponForKill(20101, 5), WeaponForKill(30100, 9)};
        p._levels = {LevelData(1000, true, false, true, true, 2, true), LevelData(1001, false, false, false, true, 0, false),
                     LevelData(1002, false, false, false, false, 0, false)};
        p._game_data_time = 4102444800;
        p._games = 12;
        p._wins = 7;
        p._farm_data_time = 55;
        p._farm_data_value = 6;
        p._guide_data = {{0, 1}, {3, 777}, {25, 5}, {30, 9}};
        p._save_version = 17;
        p._selected_character = 1002;
        p._selected_chapter = 3;
        p._tip_data = {{0, 9}, {5, 9}, {6, 9}, {8, 9}};
        // Not saved: these keep the loading object's values.
        p._diamond = 80;
        p._nickname = "Nick";
        p._token = "token";
        p._mails = {MailData(1, "hello", false, false, 0)};
        p._rankings = {RankingData(1, "a", 2)};
        p._total_kills = 99;
    }

    // The parts the rules save, and with withFarm the farm pair, which no
    // rule writes.
    void saveAll(UserInfo& p, bool withFarm = false) {
        ASSERT_TRUE(p.writeGold(p._gold));
        ASSERT_TRUE(p.writeAction(p._action));
        saveText("userdata_action_last_checkTime", "4102444801");  // the stamina rules write it
        ASSERT_TRUE(p.writeRole());
        ASSERT_TRUE(p.writeWeapon());
        ASSERT_TRUE(p.writeCheckWeapon());
        ASSERT_TRUE(p.writeMainTask());
        ASSERT_TRUE(p.writeDailyTask());
        ASSERT_TRUE(p.writeEventTask());
        ASSERT_TRUE(p.writeItem());
        ASSERT_TRUE(p.writeEnemy());
        ASSERT_TRUE(p.writeWeaponForKill());
        ASSERT_TRUE(p.writeChapterLevel());
        ASSERT_TRUE(p.writeGameData());
        ASSERT_TRUE(p.writeGuideData());
        ASSERT_TRUE(p.writeTipData());
        ASSERT_TRUE(p.saveLoginInfo());
        // Written by the login data and the set-ups.
        saveText("userdata_machinecode", "17");
        p.setSelectedCharacter(p._selected_character);
        saveText("userdata_selected_chapter", "3");
        saveText("userdata_weaponids", "201;-1;101;");
        p.setEliteNumber(1);
        saveText("userdata_elite_day", "20001");
        if (withFarm) {
            ASSERT_TRUE(p.writeFarmData());
        }
    }

    // The saved members the readers restore, with the exceptions of the
    // load: event reached is clamped, and weapon kills exist only for owned
    // families above level 0. Also the parts read where they are used: the
    // equipped list, the elite attempts and their day.
    static void expectRestored(const UserInfo& saved, UserInfo& loaded, bool withFarm = false) {
        EXPECT_EQ(loaded._gold, saved._gold);
        EXPECT_EQ(loaded._action, saved._action);
        EXPECT_EQ(loaded._action_check_time, 4102444801);
        EXPECT_EQ(loaded._account, saved._account);
        EXPECT_EQ(loaded._password, saved._password);
        EXPECT_EQ(loaded._quick_account, saved._quick_account);
        EXPECT_EQ(loaded._roles, saved._roles);
        EXPECT_EQ(loaded._weapons, saved._weapons);
        EXPECT_EQ(loaded._checked_weapons, saved._checked_weapons);
        EXPECT_EQ(loaded._main_tasks, saved._main_tasks);
        EXPECT_EQ(loaded._daily_tasks, saved._daily_tasks);
        EXPECT_EQ(loaded._events, (std::vector<EventData>{EventData(1000, 40, 3, 2), saved._events[1]}));
        EXPECT_EQ(loaded._items, saved._items);
        EXPECT_EQ(loaded._enemies, saved._enemies);
        EXPECT_EQ(loaded._weapon_kills, (std::vector<WeaponForKill>{saved._weapon_kills[0], saved._weapon_kills[1]}));
        EXPECT_EQ(loaded._levels, saved._levels);
        EXPECT_EQ(loaded._game_data_time, saved._game_data_time);
        EXPECT_EQ(loaded._games, saved._games);
        EXPECT_EQ(loaded._wins, saved._wins);
        EXPECT_EQ(loaded._guide_data, saved._guide_data);  // saving entered the gap keys with 0
        EXPECT_EQ(loaded._save_version, 17);
        EXPECT_EQ(loaded._selected_character, 1002);
        EXPECT_EQ(loaded._selected_chapter, 3);
        EXPECT_EQ(loaded.getWeaponIds(), (std::vector<int>{201, -1, 101}));
        EXPECT_EQ(loaded.getEliteNumber(), 1);
        UserInfo uploading;  // the upload reads the day from its part; it sums the kill points anew
        EXPECT_NE(uploading.getUpDate(0).find("elitenumber=1:20001"), std::string::npos);
        if (withFarm) {
            EXPECT_EQ(loaded._farm_data_time, saved._farm_data_time);
            EXPECT_EQ(loaded._farm_data_value, saved._farm_data_value);
        }
    }
};

TEST_F(RoundTrip, EverySavedPartLoadsIntoAFreshProfile) {
    fill(*profile);
    saveAll(*profile);
    UserInfo fresh;
    loadAll(fresh);
    expectRestored(*profile, fresh);

    // Red points are recounted from the loaded records, not read back.
    EXPECT_EQ(fresh._tip_data.at(0), 1) << "role 1001 is not owned";
    EXPECT_EQ(fresh._tip_data.at(5), 1) << "daily task 10; task 11 is of a type without red point";
    EXPECT_EQ(fresh._tip_data.at(6), 1) << "main task 2";
    EXPECT_EQ(fresh._tip_data.at(8), 0);
    // The farm part is not written: the load takes its default.
    EXPECT_EQ(fresh._farm_data_time, kNow);
    EXPECT_EQ(fresh._farm_data_value, 0);
    // The diamonds are unknown until a server reply gives them; members
    // that are not saved keep the loading object's values.
    EXPECT_EQ(fresh._diamond, -1);
    EXPECT_EQ(fresh._nickname, "");
    EXPECT_EQ(fresh._token, "");
    EXPECT_TRUE(fresh._mails.empty());
    EXPECT_TRUE(fresh._rankings.empty());
    EXPECT_EQ(fresh._total_kills, 0);

    // The indexes point at the loaded records.
    EXPECT_EQ(fresh._item_index.at(1000), 2);
    EXPECT_EQ(fresh._role_index.at(1001), 1);
    EXPECT_EQ(fresh._weapon_kill_index.at(201), 1);
    EXPECT_EQ(fresh._level_index.at(1002), 2);
    EXPECT_EQ(fresh._main_tasks_by_type.at(4), std::vector<int>{1});
    EXPECT_EQ(fresh._daily_tasks_by_type.at(3), std::vector<int>{2});
    EXPECT_EQ(fresh._events_by_type.at(5), std::vector<int>{1});
}

TEST_F(RoundTrip, ADamagedMainFileOfAnyPartLoadsFromItsTwin) {
    const char* parts[] = {
        "userdata_gold",     "userdata_action",    "userdata_action_last_checkTime", "userdata_role",
        "userdata_weapon",   "userdata_checkedWeapons", "userdata_maintask",         "userdata_dailytask",
        "userdata_eventtask", "userdata_item",     "userdata_enemy",                 "userdata_weaponforkill",
        "userdata_chapterlevel", "userdata_gamedata", "userdata_guidedata",          "userdata_account",
        "userdata_qaccount",  "userdata_machinecode", "userdata_selected_character", "userdata_selected_chapter",
        "userdata_farmdata",  "userdata_weaponids", "userdata_elite_number",        "userdata_elite_day",
    };
    const std::function<std::string(const std::string&)> damages[] = {
        [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); },  // cut short
        [](const std::string& bytes) { return bytes.substr(0, bytes.size() - 1); },  // no line feed
    };
    fill(*profile);
    for (const char* part : parts) {
        for (const auto& damage : damages) {
            saveAll(*profile, true);
            writeRaw(part, damage(rawFile(part)));
            UserInfo fresh;
            loadAll(fresh);
            SCOPED_TRACE(part);
            expectRestored(*profile, fresh, true);
        }
    }
}

TEST_F(RoundTrip, ASequenceOfRulesReloadsToTheSameProfile) {
    loadAll(*profile);
    profile->buyRoleById(1002);
    profile->setRoleEquipById(1000, 10101, -1, 20101, -1);
    profile->unloadRoleEquipById(1000, 1);
    ASSERT_TRUE(profile->useGold(120));
    ASSERT_TRUE(profile->useAction(5));
    profile->addItem(1002, 4);
    profile->addItem(5000, 1);
    profile->cutWeaponPrice(30100);
    profile->upgradeWeaponByName(101, 10102);
    profile->updateDailyTaskByType(1, 5);
    profile->updateDailyTask(10);
    profile->updateMainTaskByType(2, 7);
    profile->updateMainTask(1);
    now = kNow + 1000;
    profile->updateActionCooling();
    expectReloadsSame();
}

}  // namespace
}  // namespace profile_test
