// The list parts: their texts, and what the parsers make of such texts.

#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "data/DataController.h"

namespace profile_test {
namespace {

// Checks how a profile's lists turn into separator-delimited texts and back. A typical test saves
// a text under a part's name, calls the matching reader on the fixture's profile, then compares
// the parsed vector, its index and the text written again. Records end with a semicolon and their
// fields are split by colons. The rules for duplicates, unknown ids and short records differ from
// list to list, so each list has its own cases. Several readers also count red points in
// _tip_data, and kill records depend on weapons read before them.
class ListParts : public ProfileFixture {};

std::vector<int> roleIds(const UserInfo& p) {
    std::vector<int> ids;
    for (const RoleData& r : p._roles) ids.push_back(r.id);
    return ids;
}

// A list's text opens with the separator, so a list without records is that one character. Reading
// it back differs from having no saved part: a missing role part gives the initial roles, while a
// saved separator gives none.
TEST_F(ListParts, EmptyListsAreASingleSeparatorAndReadBackEmpty) {
    EXPECT_EQ(profile->getRoleString(), ";");
    EXPECT_EQ(profile->getItemString(), ";");
    EXPECT_EQ(profile->getEventTaskString(), ";");
    EXPECT_EQ(profile->getMainTaskString(), ";");
    EXPECT_EQ(profile->getWeaponForKillString(), ";");
    EXPECT_EQ(profile->getChapterLevelString(), ";");

    saveText("userdata_role", ";");
    profile->readRole();
    EXPECT_TRUE(profile->_roles.empty());
    // The index holds an entry for a character-table role even when the list has no record of it;
    // -1 marks that state.
    EXPECT_EQ(profile->_role_index.at(1000), -1);
}

TEST_F(ListParts, RolesWriteEveryFieldAndTheFirstRecordOfARoleWins) {
    saveText("userdata_role",
             ";1001:-1:-1:305:-1:1:2:3:4:1;"
             "1001:9:9:9:9:9:9:9:9:0;"  // a second record of 1001
             "4242:-1:-1:-1:-1:0:0:0:0:0;"  // not a character-table role
             "1002:-1:-1:-1:-1:0:0:0:0:0;");
    profile->readRole();
    EXPECT_EQ(roleIds(*profile), (std::vector<int>{1001, 1002}));
    // equip2 is the fourth field and kills3 the ninth, as both groups count from 0. The second
    // record of 1001 would have put 9 in both.
    EXPECT_EQ(profile->_roles[0].equip2, 305);
    EXPECT_EQ(profile->_roles[0].kills3, 4);
    EXPECT_TRUE(profile->_roles[0].owned);
    EXPECT_EQ(profile->_role_index.count(4242), 0u) << "an unknown role is not entered into the index";
    EXPECT_EQ(profile->_role_index.at(1000), -1);
    EXPECT_EQ(profile->_tip_data[0], 1) << "one role in the list is not owned";
    EXPECT_EQ(profile->getRoleString(), ";1001:-1:-1:305:-1:1:2:3:4:1;1002:-1:-1:-1:-1:0:0:0:0:0;");
}

TEST_F(ListParts, NewProfileTakesItsRolesFromTheInitialRow) {
    profile->readRole();
    // No role part is saved here, so the reader falls back to the initial row: 1000 is owned and
    // 1001 is listed but not owned, which gives the one red point checked below.
    EXPECT_EQ(profile->getRoleString(), ";1000:-1:-1:-1:-1:0:0:0:0:1;1001:-1:-1:-1:-1:0:0:0:0:0;");
    EXPECT_EQ(profile->_tip_data[0], 1);
}

TEST_F(ListParts, WeaponsSaveFamiliesFrom100To999InFamilyOrder) {
    profile->readWeapon();  // new profile: 10101 and 20101 from the initial row
    // The value is above 2147483647, so it would not fit a 32-bit time. Family 301 has no weapon
    // yet and is still written, with -1 in the weapon field.
    profile->_weapons.at(301).priceCutEnd = 4102444800;  // 2100-01-01
    // The family is the weapon id without its last two digits: 9901 / 100 is 99 and 100001 / 100
    // is 1000. Both fall just outside the saved range, so neither appears in the text.
    profile->pushNewWeapon(9901);    // family 99
    profile->pushNewWeapon(100001);  // family 1000
    EXPECT_EQ(profile->getWeaponString(), ";101:10101:0;201:20101:0;301:-1:4102444800;");
}

TEST_F(ListParts, WeaponParserKeepsOnlyTableFamiliesFrom100To999) {
    // Families 99 and 1000 are in the table but outside the range, and 555 is inside the range but
    // not in the table. Family 101 comes twice, so the result shows which record is kept.
    saveText("userdata_weapon", ";99:9901:0;1000:100001:0;555:55501:0;101:10100:7;101:10102:4102444800;301:30100:0;");
    profile->readWeapon();
    EXPECT_EQ(profile->_weapons.size(), 5u) << "one entry per table family, none added";
    EXPECT_EQ(profile->_weapons.at(99).weaponId, -1);
    EXPECT_EQ(profile->_weapons.at(1000).weaponId, -1);
    EXPECT_EQ(profile->_weapons.at(101).weaponId, 10102) << "the later record of a family wins";
    EXPECT_EQ(profile->_weapons.at(101).priceCutEnd, 4102444800) << "a time after 2038 survives";
    EXPECT_EQ(profile->_weapons.at(201).weaponId, -1);
    EXPECT_EQ(profile->_weapons.at(301).weaponId, 30100);
    EXPECT_EQ(profile->getVisibleWeapons(), (std::vector<int>{10102, 30100}));
}

TEST_F(ListParts, SeenWeaponsCoverTheLinkedFamiliesAndAddNone) {
    // The saved number is read as a flag, so 7 comes back as 1. Unlike the weapon text, this one
    // has no family range: 99 and 1000 are written too, while 555, absent from the table, is
    // dropped.
    saveText("userdata_checkedWeapons", ";101:1;555:1;301:7;");
    profile->readWeapon();
    EXPECT_EQ(profile->getCheckWeaponString(), ";99:0;101:1;201:0;301:1;1000:0;");
}

TEST_F(ListParts, MainTasksEndWithTheirCollectedValues) {
    profile->readMainTask();  // the initial row's tasks 1 and 2
    // Collected values form the last field, each closed by a bar, so an empty list is a single bar
    // and {3, 7} becomes |3|7|.
    profile->_main_tasks[1].collected = {3, 7};
    profile->_main_tasks[1].done = true;
    EXPECT_EQ(profile->getMainTaskString(), ";1:0:0:0:|;2:3:1:0:|3|7|;");
}

TEST_F(ListParts, MainTaskParserReadsCollectedValuesAndGroupsByType) {
    // Task 3 has one field too many. The surplus is ignored on reading and is gone from the text
    // written at the end.
    saveText("userdata_maintask", ";1:4:0:0:|;2:9:1:0:|3|7|;3:5:1:1:|5|:extra;");
    profile->readMainTask();
    ASSERT_EQ(profile->_main_tasks.size(), 3u);
    EXPECT_TRUE(profile->_main_tasks[0].collected.empty());
    EXPECT_EQ(profile->_main_tasks[1].collected, (std::vector<int>{3, 7}));
    EXPECT_EQ(profile->_main_tasks[2].collected, (std::vector<int>{5}));
    // The type lists hold positions in _main_tasks, not task ids: type 2 maps to position 0, which
    // is task 1. Reordering the vector would make these lists wrong.
    EXPECT_EQ(profile->_main_tasks_by_type.at(2), (std::vector<int>{0}));
    EXPECT_EQ(profile->_main_tasks_by_type.at(4), (std::vector<int>{1}));
    EXPECT_EQ(profile->_main_tasks_by_type.at(1), (std::vector<int>{2}));
    EXPECT_TRUE(profile->_main_tasks_by_type.at(9).empty());
    EXPECT_EQ(profile->_tip_data[6], 1) << "task 2 is done and not claimed";
    EXPECT_EQ(profile->getMainTaskString(), ";1:4:0:0:|;2:9:1:0:|3|7|;3:5:1:1:|5|;");
}

TEST_F(ListParts, DailyTasksStartWithTheDayNumber) {
    // The day comes first, so this text has no leading separator, unlike the other lists.
    EXPECT_EQ(profile->getDailyTaskString(), "19783;");
    // The saved day 19000 is not today's, yet the progress survives because _daily_reset is not
    // set. The writer then puts today's number, 19783, in front.
    saveText("userdata_dailytask", "19000;10:2:1:0;11:1:1:0;12:0:0:0;");
    profile->readDailyTask();
    EXPECT_EQ(profile->getDailyTaskString(), "19783;10:2:1:0;11:1:1:0;12:0:0:0;");
    EXPECT_EQ(profile->_tip_data[5], 1) << "task 11 is of type 15, which has no red point";
    EXPECT_EQ(profile->_daily_tasks_by_type.at(15), (std::vector<int>{1}));
}

TEST_F(ListParts, DailyTextWithOnlyTheDayGivesNoTask) {
    // A saved part without tasks stays without tasks; the table's tasks are not filled in. The
    // type lists are still built, so a lookup by type finds an empty list.
    for (const char* text : {"19000;", "", ";"}) {
        saveText("userdata_dailytask", text);
        profile->readDailyTask();
        EXPECT_TRUE(profile->_daily_tasks.empty()) << '"' << text << '"';
        EXPECT_EQ(profile->_daily_tasks_by_type.size(), 15u);
    }
}

TEST_F(ListParts, DailyResetGivesFreshTasksAndSavesAtOnce) {
    profile->_daily_reset = 1;
    saveText("userdata_dailytask", "19000;10:2:1:0;");
    profile->readDailyTask();
    // The read acts on the flag but leaves it set. The test calls no write function, so the text
    // found next was saved by readDailyTask itself.
    EXPECT_EQ(profile->_daily_reset, 1);
    EXPECT_EQ(savedText("userdata_dailytask"), "19783;10:0:0:0;11:0:0:0;12:0:0:0;");
}

TEST_F(ListParts, EventReachedIsHeldBetweenClaimedAndOneMore) {
    struct Case {
        int reached, claimed, expected;
    };
    // The fields are id, total, reached and claimed. With 2 claimed, reached may be 2 or 3: 5 is
    // lowered to 3, 0 is raised to 2, and 3 and 2 stay.
    const Case cases[] = {{5, 2, 3}, {0, 2, 2}, {3, 2, 3}, {2, 2, 2}};
    for (const Case& c : cases) {
        saveText("userdata_eventtask", ";1000:0:" + std::to_string(c.reached) + ":" + std::to_string(c.claimed) + ";");
        profile->readEventTask();
        ASSERT_EQ(profile->_events.size(), 1u);
        EXPECT_EQ(profile->_events[0].reached, c.expected) << "reached " << c.reached << ", claimed " << c.claimed;
    }
    EXPECT_EQ(profile->_saved_events.size(), 1u) << "a reload does not pile up saved records";
}

TEST_F(ListParts, EventsKeepTheirTotalsAndAreGroupedByType) {
    saveText("userdata_eventtask", ";1000:40:1:1;1001:7:0:0;");
    profile->readEventTask();
    EXPECT_EQ(profile->getEventTaskString(), ";1000:40:1:1;1001:7:0:0;");
    EXPECT_EQ(profile->_events_by_type.at(0), (std::vector<int>{0}));
    EXPECT_EQ(profile->_events_by_type.at(5), (std::vector<int>{1}));
    EXPECT_EQ(profile->_events_by_type.size(), 21u) << "types -1 to 19";
}

// Without a saved part the four items start at 0. Duplicates are neither merged nor dropped here,
// unlike roles, where the first wins, and weapons, where the last wins. The index leads to
// position 2, the later record of 1000.
TEST_F(ListParts, ItemsKeepDuplicatesAndTheIndexPointsAtTheLast) {
    profile->readItem();
    EXPECT_EQ(profile->getItemString(), ";1000:0;1001:0;1002:0;1003:0;");
    saveText("userdata_item", ";1000:4;1001:2;1000:9;");
    profile->readItem();
    EXPECT_EQ(profile->getItemString(), ";1000:4;1001:2;1000:9;");
    EXPECT_EQ(profile->_items[profile->_item_index.at(1000)].count, 9);
}

TEST_F(ListParts, EnemiesCoverTheTableAndAddKillPointsOnEveryText) {
    saveText("userdata_enemy", ";11001:3;77777:2;11001:4;");
    profile->readEnemy();
    EXPECT_EQ(profile->getEnemyString(), ";11000:0;11001:4;77777:2;");
    EXPECT_EQ(profile->_total_kills, 28) << "4 x 7 points; an enemy outside the table has no points";
    // getEnemyString is more than a getter: every call adds the kill points to _total_kills again,
    // so the second call takes 28 to 56.
    profile->getEnemyString();
    EXPECT_EQ(profile->_total_kills, 56);
}

TEST_F(ListParts, WeaponKillsOnlyForOwnedFamiliesAboveLevelZero) {
    // Weapons go first because a kill record is kept only if it names the current weapon of its
    // family.
    saveText("userdata_weapon", ";101:10102:0;201:20101:0;301:30100:0;");
    profile->readWeapon();
    // Of the two records of 10102 the first is kept. The text comes out in family order, so 10102
    // precedes 20101, and family 201 has position 1.
    saveText("userdata_weaponforkill", ";20101:5;10102:8;10102:1;30100:9;10101:3;");
    profile->readWeaponForKill();
    EXPECT_EQ(profile->getWeaponForKillString(), ";10102:8;20101:5;")
        << "family 301 holds a level-0 row; 10101 is no current weapon";
    EXPECT_EQ(profile->_weapon_kill_index.at(201), 1);
}

TEST_F(ListParts, LevelRecordsNeedExactlySevenFields) {
    // The levels must exist beforehand: the analysis changes known levels and adds none, which is
    // why 5555 is left out despite its seven fields.
    for (int id : {1000, 1001, 1002}) profile->pushNewLevel(LevelData(id, true, true, true, true, 1, false));
    profile->analysisChapterLevel(";1000:0:1:0:1:4:1;1001:0:0:0:0:0;1002:0:0:0:0:0:0:0;5555:0:0:0:0:0:0;");
    EXPECT_EQ(profile->getChapterLevelString(), ";1000:0:1:0:1:4:1;1001:1:1:1:1:1:0;1002:1:1:1:1:1:0;")
        << "six and eight fields, and a level without a record, change nothing";
    EXPECT_EQ(profile->_level_index.count(5555), 0u);
}

TEST_F(ListParts, ShortRecordsAreSkipped) {
    struct Case {
        const char* file;
        const char* text;
        void (UserInfo::*read)();
        size_t (*count)(const UserInfo&);
    };
    // Each text pairs one short record with one complete record, so a count of 1 means the short
    // one was dropped. The enemy list holds the table's 11000 and 11001 whatever the text says,
    // hence the 1 subtracted there; an added 99999 would make the result 2.
    const Case cases[] = {
        {"userdata_role", ";1001:1:2;1002:-1:-1:-1:-1:0:0:0:0:1;", &UserInfo::readRole,
         [](const UserInfo& p) { return p._roles.size(); }},
        {"userdata_maintask", ";1:2:1;2:3:0:0:|;", &UserInfo::readMainTask,
         [](const UserInfo& p) { return p._main_tasks.size(); }},
        {"userdata_dailytask", "19000;10:1;12:0:0:0;", &UserInfo::readDailyTask,
         [](const UserInfo& p) { return p._daily_tasks.size(); }},
        {"userdata_eventtask", ";1000:1:1;1001:0:0:0;", &UserInfo::readEventTask,
         [](const UserInfo& p) { return p._events.size(); }},
        {"userdata_item", ";1000;1001:2;", &UserInfo::readItem, [](const UserInfo& p) { return p._items.size(); }},
        {"userdata_enemy", ";99999;11000:2;", &UserInfo::readEnemy,
         [](const UserInfo& p) { return p._enemies.size() - 1; }},
    };
    for (const Case& c : cases) {
        saveText(c.file, c.text);
        (profile.get()->*c.read)();
        EXPECT_EQ(c.count(*profile), 1u) << c.file;
    }
    saveText("userdata_weapon", ";101;201:20101;301:30100:5;");
    profile->readWeapon();
    EXPECT_EQ(profile->getVisibleWeapons(), (std::vector<int>{30100}));
}

TEST_F(ListParts, WithEmptyTablesTheReadersKeepWhatTheyCanAndReadNothingOutOfRange) {
    saveText("userdata_role", ";1000:-1:-1:-1:-1:0:0:0:0:1;");
    saveText("userdata_weapon", ";101:10101:0;");
    saveText("userdata_enemy", ";11000:4;");
    saveText("userdata_maintask", ";1:2:1:0:|;");
    saveText("userdata_eventtask", ";1000:1:1:0;");
    // The texts are saved before this call and are still read after it. The framework runs
    // TearDown again when the test ends, so it has to tolerate a second call.
    TearDown();  // every table empty
    profile->readRole();
    profile->readWeapon();
    profile->readWeaponForKill();
    profile->readEnemy();
    profile->readMainTask();
    profile->readEventTask();
    profile->analysisChapterLevel(";1000:1:1:1:1:1:0;");
    EXPECT_TRUE(profile->_roles.empty()) << "no character table: no role is known";
    EXPECT_TRUE(profile->_weapons.empty());
    EXPECT_TRUE(profile->_weapon_kills.empty());
    EXPECT_EQ(profile->getEnemyString(), ";11000:4;");
    EXPECT_EQ(profile->_total_kills, 0);
    ASSERT_EQ(profile->_main_tasks.size(), 1u) << "a task without its row is kept";
    EXPECT_EQ(profile->_main_tasks_by_type.size(), 10u) << "and joins no type list";
    EXPECT_EQ(profile->_events.size(), 1u);
    EXPECT_TRUE(profile->_levels.empty());
    profile->readItem();
    profile->readDailyTask();
    // No item part was saved, so these are the four starting items; they do not depend on the
    // emptied tables.
    EXPECT_EQ(profile->_items.size(), 4u);
    EXPECT_TRUE(profile->_daily_tasks.empty());
}

}  // namespace
}  // namespace profile_test
