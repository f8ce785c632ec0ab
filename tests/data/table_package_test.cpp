// The sample package the build made: installed and loaded the way the login
// worker does it, every table holds what the game looks up, and every id a
// row names (texts, levels, stars, weapons, roles, level files) exists.

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "data/ChapterInfo.h"
#include "data/CharacterInfo.h"
#include "data/DataFixture.h"
#include "data/EndlessExchangeInfo.h"
#include "data/EndlessInfo.h"
#include "data/EnemyInfo.h"
#include "data/FarmExchangeInfo.h"
#include "data/FarmInfo.h"
#include "data/GuideInfo.h"
#include "data/ItemShopInfo.h"
#include "data/LevelInfo.h"
#include "data/LevelStarInfo.h"
#include "data/PayRewardInfo.h"
#include "data/RoleSkillInfo.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"
#include "data/TreasureBoxInfo.h"
#include "profile/UserInfo.h"
#include "data/UpdateInfo.h"
#include "data/UserInitializationInfo.h"
#include "data/VipBuyInfo.h"
#include "data/VipInfo.h"
#include "data/WeaponInfo.h"
#include "engine/FileUtils.h"

namespace {

namespace fs = std::filesystem;

// Asks the id index directly, so a gap in the table shows as false. A getInfoBy lookup would
// return a default record instead, whose fields could pass for real ones.
template <typename Table>
bool has(int id) {
    return Table::searchMap.count(id) == 1;
}

// Prepares each test in a fixed order: the base fixture first, then the search path to the built
// package, then the installation of its tables, and last the load into the static lists the tests
// read. A skip or a failed assertion here ends the setup, and the test body does not run.
class SamplePackage : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        const char* build = std::getenv("HOLDLINE_BUILD_DIR");
        if (!build) GTEST_SKIP() << "run through ctest to check the built package";
        const fs::path package = fs::path(build) / "assets";
        ASSERT_TRUE(fs::exists(package / "Tables")) << "build the assets target";
        // This has to come before the two calls below, because the tables are installed and loaded
        // from the package it points at.
        engine::FileUtils::getInstance()->setSearchPaths({package.string()});
        ASSERT_TRUE(DataController::tableTranslation());
        UserInfo::preloaStatic();
    }
};

TEST_F(SamplePackage, LoadsWithoutComplaintAndHoldsAFewKnownValues) {
    // The log is checked before the lookups below, and each line becomes a failure of its own, so
    // the output names the rows that were complained about.
    if (problemsMentioning("") != 0)
        for (const std::string& line : logLines()) ADD_FAILURE() << line;

    // Has to be an ASSERT: the next line takes element 0, which an empty list does not have.
    ASSERT_EQ(UserInitializationInfo::infoList.size(), 1u);
    const UserInitializationInfo& start = UserInitializationInfo::infoList[0];
    EXPECT_GT(start.gold, 0);
    EXPECT_GT(start.action, 0);
    // rfind with position 0 can match only at the very start, so this is a test for a prefix. Each
    // record sits between semicolons, with its fields parted by colons.
    EXPECT_EQ(start.roleData.rfind(";1000:-1:-1:-1:-1:0:0:0:0:1;", 0), 0u);
    EXPECT_GT(start.goldPrice.amount, 0);

    const CharacterInfo role = CharacterInfo::getInfoById(1001);
    EXPECT_EQ(role.id, 1001);
    EXPECT_EQ(role.skillMachine.id, 110);  // embedded: the skills were loaded first
    EXPECT_GT(role.skillMachine.pMax, role.skillMachine.proportional);
    EXPECT_GT(CharacterInfo::getInfoById(1000).life, 0);

    const WeaponInfo m4 = WeaponInfo::getInfoById(10101);
    EXPECT_EQ(m4.name, 101);
    EXPECT_EQ(m4.level, 1);
    EXPECT_EQ(m4.levelMax, 3);
    EXPECT_FLOAT_EQ(m4.hotCd, 0.5f);
    for (const auto* family : {&WeaponInfo::weaponlinker_m, &WeaponInfo::weaponlinker_s, &WeaponInfo::weaponlinker_r,
                               &WeaponInfo::weaponlinker_b})
        EXPECT_FALSE(family->empty());

    EXPECT_EQ(ChapterInfo::getInfoById(1).levelNormal.front(), 1000);
    EXPECT_EQ(LevelInfo::getInfoById(1000).levelFile, "level_1_1");
    EXPECT_EQ(LevelInfo::getInfoById(1100).type, 1);
    EXPECT_EQ(LevelStarInfo::getInfoById(1).type, 0);
    EXPECT_EQ(EnemyInfo::getInfoById(61056).type, -1);
    EXPECT_EQ(TaskMissionInfo::getInfoById(1000).nextId, 1001);
    EXPECT_EQ(TaskDailyInfo::getInfoById(1).missionType, 1);
    EXPECT_EQ(TaskEventInfo::getInfoById(1000).reward.size(), 7u);
    EXPECT_EQ(TaskEventInfo::getInfoById(1000).condition.size(), 7u);
    EXPECT_LT(TaskEventInfo::getInfoById(1000).startTime, TaskEventInfo::getInfoById(1000).endTime);
    EXPECT_FLOAT_EQ(EndlessInfo::getInfoById(100).atkParameter, 10000.0f);
    EXPECT_GT(FarmInfo::getInfoByType(4).maxMonster, FarmInfo::getInfoByType(2).maxMonster);
    EXPECT_EQ(EndlessExchangeInfo::getInfoById(4).itemType, 4);
    EXPECT_EQ(FarmExchangeInfo::getInfoById(1).nextId, 2);
    EXPECT_FALSE(ItemShopInfo::infoList.front().content.empty());
    EXPECT_FLOAT_EQ(VipBuyInfo::infoList.front().column4, 0.7f);
    EXPECT_FALSE(VipInfo::infoList.empty());
    EXPECT_GT(TreasureBoxInfo::getInfoById(1).goldnumber, 0);
    EXPECT_EQ(PayRewardInfo::getInfoById(1000).type, 0);
    EXPECT_EQ(UpdateInfo::getUpdateString().rfind("weapon=1&roleSkill=1&role=1", 0), 0u);
    EXPECT_FALSE(GuideInfo::guideMap.empty());
}

// Checks ids that the code asks for by number, without any row pointing to them. A range is its
// first id and a count, so {61056, 5} stands for 61056 to 61060.
TEST_F(SamplePackage, HoldsEveryRowTheGameLooksUpByFixedId) {
    struct Range {
        int first, count;
    };
    // Walkers, tall walkers, runners, titans, commanders, throwers,
    // defenders, standers, the final boss, the throwers' items, its item,
    // civilians.
    const Range ranges[] = {{11000, 21}, {21020, 5}, {31025, 6}, {41030, 5}, {41035, 5}, {41041, 4},
                            {41045, 2},  {41047, 2}, {41049, 1}, {51051, 4}, {51055, 1}, {61056, 5}};
    for (const Range& r : ranges)
        for (int id = r.first; id < r.first + r.count; ++id) EXPECT_TRUE(has<EnemyInfo>(id)) << id;
    // Boss n has the id 92000 + 10 * n: boss 1 is 92010 and boss 21 is 92210. Number 4 is left
    // out, so no row 92040 is demanded.
    for (int boss = 1; boss <= 21; ++boss)
        if (boss != 4) {
            EXPECT_TRUE(has<EnemyInfo>(92000 + 10 * boss)) << "boss " << boss;
        }

    for (int id : {1000, 1001}) EXPECT_TRUE(has<LevelInfo>(id)) << id;
    for (int id : {1000, 1001}) EXPECT_TRUE(has<CharacterInfo>(id)) << id;
    EXPECT_TRUE(has<TaskEventInfo>(1000));
    for (int type = 2; type <= 4; ++type) {
        // The endless mode needs a row for each type and day, nine in all, while the farm mode is
        // found by type alone. Comparing the type that comes back shows whether the right row was
        // found.
        for (int day = 0; day <= 2; ++day) EXPECT_EQ(EndlessInfo::getInfoByTypeAndDay(type, day).type, type) << day;
        EXPECT_EQ(FarmInfo::getInfoByType(type).type, type);
    }
    std::set<int> gunTypes;
    for (const WeaponInfo& w : WeaponInfo::infoList) {
        gunTypes.insert(w.type);
        EXPECT_TRUE(w.name >= 100 && w.name <= 999) << w.id;  // the profile shows families 100 to 999
        // maxId must lead to a row for every weapon, even one at its last level. nextId counts
        // only above 0; anything else ends the chain of upgrades.
        EXPECT_TRUE(has<WeaponInfo>(w.maxId)) << w.id;
        if (w.nextId > 0) {
            // An upgrade stays within its family, so the name may not change from one level to the
            // next.
            EXPECT_EQ(WeaponInfo::getInfoById(w.nextId).name, w.name) << w.id;
        }
    }
    // Equality works both ways: each of the four types must occur at least once, and no weapon may
    // have another.
    EXPECT_EQ(gunTypes, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(SamplePackage, EveryIdARowNamesExists) {
    // at(0) throws on an empty list, which ends the test as a failure instead of reading past the
    // end.
    const UserInitializationInfo& start = UserInitializationInfo::infoList.at(0);
    for (int id : table::integersOf(start.weaponIds, ';')) EXPECT_TRUE(has<WeaponInfo>(id)) << id;
    std::vector<std::string> tasks;
    DataController::cutStringByFlag(start.mainTask, tasks, ';');
    // Each task record has several fields parted by colons, and only the first, the mission's id,
    // is looked up.
    for (const std::string& task : tasks)
        EXPECT_TRUE(has<TaskMissionInfo>(table::partsOf(task, ':', 1)[0])) << task;
    for (const TaskMissionInfo& t : TaskMissionInfo::infoList)
        if (t.nextId > 0) {
            EXPECT_TRUE(has<TaskMissionInfo>(t.nextId)) << t.id;
        }

    // Remembers whether any chapter has elite levels. Without it the loop over those lists would
    // pass on a package that has none.
    bool elite = false;
    for (const ChapterInfo& chapter : ChapterInfo::infoList) {
        for (const auto* list : {&chapter.levelNormal, &chapter.levelElite})
            for (int id : *list) EXPECT_TRUE(has<LevelInfo>(id)) << id;
        for (const auto* box : {&chapter.elite0, &chapter.elite1}) {
            // An elite box is a level, an enemy and a text id, as in 1100;92010;20003. The size
            // must be certain before the entries are indexed; the third entry is checked with the
            // other texts in the next test.
            ASSERT_EQ(box->size(), 3u) << chapter.id;
            EXPECT_TRUE(has<LevelInfo>((*box)[0]));
            EXPECT_TRUE(has<EnemyInfo>((*box)[1]));
        }
        elite = elite || !chapter.levelElite.empty();
    }
    EXPECT_TRUE(elite);

    // Levels, endless rows and farm rows may share a file; the set makes each one be read and
    // parsed once.
    std::set<std::string> levelFiles;
    for (const LevelInfo& level : LevelInfo::infoList) {
        for (int star : {level.starId0, level.starId1, level.starId2})
            EXPECT_TRUE(has<LevelStarInfo>(star)) << level.id;
        for (int next : level.nextLevel) EXPECT_TRUE(has<LevelInfo>(next)) << level.id;
        for (int weapon : level.weaponunlock) EXPECT_TRUE(has<WeaponInfo>(weapon)) << level.id;
        // 0 means that the level unlocks no character, so it is not looked up. The weapon list
        // needs no such case, as an empty one skips its loop.
        if (level.characterunlock != 0) {
            EXPECT_TRUE(has<CharacterInfo>(level.characterunlock)) << level.id;
        }
        EXPECT_TRUE(has<TreasureBoxInfo>(level.treasurebox)) << level.id;
        levelFiles.insert(level.levelFile);
    }
    for (const EndlessInfo& row : EndlessInfo::infoList) levelFiles.insert(row.levelFile);
    for (const FarmInfo& row : FarmInfo::infoList) levelFiles.insert(row.levelFile);
    for (const std::string& name : levelFiles) {
        std::string text;
        DataController::readLevelString(name, text);
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        // The order of the conditions matters, because RapidJSON allows HasMember only on an
        // object. An empty text is a parse error, so a level file that yields nothing fails here
        // as well.
        EXPECT_TRUE(!doc.HasParseError() && doc.IsObject() && doc.HasMember("Waves")) << name;
    }

    for (const TreasureBoxInfo& box : TreasureBoxInfo::infoList) {
        // A box has to give at least one thing, be it gold, an item or a weapon.
        EXPECT_GE(box.gold + box.item + box.weapon, 1) << box.id;
        // A box that promises weapons needs ids to choose from. The ids are checked below even
        // when the weapon count is 0.
        if (box.weapon > 0) {
            EXPECT_FALSE(box.weaponids.empty()) << box.id;
        }
        for (int id : box.weaponids) EXPECT_TRUE(has<WeaponInfo>(id)) << box.id;
    }
    for (const ItemShopInfo& pack : ItemShopInfo::infoList)
        for (const ItemShopContent& c : pack.content) EXPECT_TRUE(c.itemId >= 1000 && c.itemId <= 1003) << pack.id;
    for (const EndlessExchangeInfo& e : EndlessExchangeInfo::infoList) {
        // The item type decides which table the id belongs to: 4 is a weapon and 5 a character.
        // Other types are not looked up here.
        if (e.itemType == 4) {
            EXPECT_TRUE(has<WeaponInfo>(e.itemId)) << e.id;
        }
        if (e.itemType == 5) {
            EXPECT_TRUE(has<CharacterInfo>(e.itemId)) << e.id;
        }
    }
    for (const PayRewardInfo& tier : PayRewardInfo::infoList)
        for (const auto& r : tier.reward) {
            // A reward starts with its kind, followed by an id. Kinds 4 and 7 name a weapon and 8
            // an item pack; other kinds are passed over.
            if (r[0] == 4 || r[0] == 7) {
                EXPECT_TRUE(has<WeaponInfo>(r[1])) << tier.id;
            }
            if (r[0] == 8) {
                EXPECT_TRUE(has<ItemShopInfo>(r[1])) << tier.id;
            }
        }
}

// Starts from the text ids that are listed by hand and adds those the rows name. The set holds
// strings, because some keys are words and not numbers, and it drops repeats, so a text shared by
// many rows is reported once.
TEST_F(SamplePackage, EveryTextIdARowNamesHasAText) {
    std::set<std::string> ids = {"Game_Title", "10000", "10003", "10010", "10100", "10101", "10105", "10127",
                                 "10128",      "10136", "10143", "10149", "10150", "10160", "10161", "10169",
                                 "10170",      "10185", "10188", "50003", "50006", "50007", "50008", "Time_Error",
                                 "Offline_Tag", "Redata_Tag", "Download_Tag"};
    auto add = [&ids](int id) { ids.insert(std::to_string(id)); };
    // Skill n has its text at 32100 + n, so this covers 32100 to 32104. The next line uses the
    // same rule for the special skill of each character.
    for (int skill = 0; skill <= 4; ++skill) add(32100 + skill);
    for (const CharacterInfo& r : CharacterInfo::infoList) add(r.name), add(r.textId), add(32100 + r.specialskill);
    for (const WeaponInfo& r : WeaponInfo::infoList) add(r.name), add(r.textId);
    // A chapter's name is shown as its number, not looked up as a text.
    int chapterNumber = 0;
    // The names must run 1, 2, 3 in list order without a gap, since the counter goes up by one for
    // each row.
    for (const ChapterInfo& r : ChapterInfo::infoList) {
        EXPECT_EQ(r.name, ++chapterNumber) << r.id;
        // at(2) throws if a box has fewer than three entries; the size check in the previous test
        // does not protect this one.
        add(r.description), add(r.elite0.at(2)), add(r.elite1.at(2));
    }
    for (const LevelInfo& r : LevelInfo::infoList) add(r.name), add(r.description);
    for (const LevelStarInfo& r : LevelStarInfo::infoList) add(r.description);
    for (const EnemyInfo& r : EnemyInfo::infoList) add(r.name), add(r.description);
    for (const TaskMissionInfo& r : TaskMissionInfo::infoList) add(r.name), add(r.description);
    for (const TaskDailyInfo& r : TaskDailyInfo::infoList) add(r.name), add(r.description);
    for (const TaskEventInfo& r : TaskEventInfo::infoList)
        add(r.name), add(r.description0), add(r.description1), add(r.description2);
    for (const EndlessInfo& r : EndlessInfo::infoList) add(r.name), add(r.description), add(r.descriptionB);
    for (const FarmInfo& r : FarmInfo::infoList) add(r.name), add(r.description), add(r.descriptionB);
    for (const ItemShopInfo& r : ItemShopInfo::infoList) add(r.name), add(r.description);
    for (const PayRewardInfo& r : PayRewardInfo::infoList) add(r.name), add(r.description);
    // This counts on readStrFromId returning an empty string for an id it has no text for. A text
    // that exists but is empty fails in the same way.
    for (const std::string& id : ids) EXPECT_FALSE(DataController::readStrFromId(id).empty()) << "text " << id;
}

}  // namespace
