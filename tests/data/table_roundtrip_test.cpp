// Every table that a server update can replace reloads from its rewritten
// file to the rows the update built: update -> file -> load -> equal rows.

#include <functional>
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
#include "data/ItemShopInfo.h"
#include "data/LevelInfo.h"
#include "data/LevelStarInfo.h"
#include "data/PayRewardInfo.h"
#include "data/RoleSkillInfo.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"
#include "data/TreasureBoxInfo.h"
#include "data/UpdateInfo.h"
#include "data/WeaponInfo.h"

namespace {

// Table must offer rebuildInfo, preloadInfo, getInfoById, infoList and an equality operator. The
// function returns void because the ASSERT macros leave by a plain return. Ids in the JSON should
// be distinct, as a lookup answers with the later of two equal ids. Text columns should be given a
// value, because an empty text reloads as a placeholder and the rows would then differ.
template <typename Table>
void roundTrip(const char* json) {
    rapidjson::Document doc;
    doc.Parse(json);
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(Table::rebuildInfo(doc));
    // A copy is needed here: preloadInfo refills the same static list, and a reference would end
    // up comparing the list with itself.
    const std::vector<Table> rebuilt = Table::infoList;
    // Guards against an empty result, which would make the comparison pass without testing
    // anything. Two rows also bring the line ends between rows into play.
    ASSERT_GE(rebuilt.size(), 2u);
    Table::preloadInfo();
    EXPECT_EQ(Table::infoList, rebuilt);
    // Goes through the index as well, so a reload that restores the rows but leaves their ids
    // pointing at the wrong ones is caught.
    for (const Table& row : rebuilt) EXPECT_EQ(Table::getInfoById(row.id), row);
}

using RoundTrip = DataFixture;

TEST_F(RoundTrip, RewrittenTablesReloadToTheSameRows) {
    // Each case wraps its call in a function object, since the table type is a template argument
    // and cannot be stored as data. The array order is the running order.
    const struct {
        const char* table;
        std::function<void()> check;
    } cases[] = {
        {"roleSkill", [] {
             // The values sit at the edges of the scaling: 1 is the smallest step, 2147483647 is
             // the largest int, and -7 is negative. All of them pass through a float and back to
             // an integer on their way to the file.
             roundTrip<RoleSkillInfo>(R"([{"id": 100, "proportional": 10000, "pMax": 15000, "upBase": 333,
                 "typeData": 100},
                 {"id": 101, "proportional": 1, "pMax": 2147483647, "upBase": -7, "typeData": 0}])");
         }},
        {"role", [] {
             // The skill ids 100 and 101 are rows left by the case above. The second role names no
             // skills, so it takes the first skill row, and the file then stores that row's id,
             // which leads back to the same copy.
             roundTrip<CharacterInfo>(R"([{"id": 1000, "name": "30100", "image": "role_1000", "unlockType": 1,
                 "priceType": 1, "price": 300, "rank": 4, "life": 1200, "cost": 120, "skillMachine": 101,
                 "skillShotgun": 100, "skillRifle": 101, "skillBazooka": 100, "rageDefault": 1, "rageAdd": 200,
                 "rageReduce": 100, "rageCost": 500, "textId": 30200, "critical": 9999, "slot": 3,
                 "specialskill": 4, "viewlevel": 2}, {"id": 1001, "image": "role_1001"}])");
         }},
        {"weapon", [] {
             // Covers a negative angle, which is written as an integer, and both forms of the
             // level pair, "3;1" and "3;0". The second row names its four texts and leaves most
             // numbers out, so these must come back as 0.
             roundTrip<WeaponInfo>(R"([{"id": 10101, "name": "101", "image": "weapon_101", "unlockType": 2,
                 "priceType": 1, "type": 0, "sfx": "sfx_fire_0", "fire": "fire_0", "bullet": "bullet_0", "rank": 3,
                 "level": "3;1", "priceLevelType": 1, "priceLevel": 1000, "wAtk": 25, "wRate": 600, "wNumber": 6,
                 "wAngle": -20, "wCost": 10, "wThrough": 1, "wAoe": 300, "nextId": 10102, "maxId": 10103,
                 "hotAdd": 300, "hotCd": 5000, "hotTime": 20000, "textId": 31000, "specialrank": 1,
                 "cutprice": 500, "viewlevel": 1},
                 {"id": 20100, "name": "201", "image": "w", "sfx": "s", "fire": "f", "bullet": "b", "type": 1,
                  "level": "3;0"}])");
         }},
        {"chapter", [] {
             // The second chapter is the hard one: an empty level list, list keys that are
             // missing, and an elite1 with one part where the first chapter has three. Each must
             // read the same from the file as from the update.
             roundTrip<ChapterInfo>(R"([{"id": 1, "name": "20001", "description": "20002",
                 "levelNormal": "1000;1001", "levelElite": "1100", "elite0": "1100;92010;20003",
                 "elite1": "1101;92020;20004"}, {"id": 2, "levelNormal": "", "elite1": "3"}])");
         }},
        {"level", [] {
             // Mixes lists in text form, such as nextLevel, with plain numbers. The second level
             // has empty lists for nextLevel and recommend, whose cells must survive in the file
             // so that the columns after them stay in place.
             roundTrip<LevelInfo>(R"([{"id": 1002, "name": "21002", "description": "21102", "levelFile": "level_1_3",
                 "mode": 2, "type": 1, "costPower": 6, "starId0": 7, "starId1": 8, "starId2": 9, "rewardType0": 1,
                 "reward0": 300, "nextLevel": "1003;1100", "weaponunlock": "20101", "characterunlock": 1001,
                 "boss": 1, "treasurebox": 2, "firstmoney": 15, "recommend": "10101;30101"},
                 {"id": 1003, "levelFile": "level_1_4", "nextLevel": "", "recommend": ""}])");
         }},
        {"levelStar", [] {
             // The description is a number in quotes while the other values are bare integers. The
             // -1 values check that a sign survives the file.
             roundTrip<LevelStarInfo>(R"([{"id": 1, "description": "10301", "type": 0, "parameterType": -1,
                 "parameter": -1},
                 {"id": 4, "description": "10304", "type": 4, "parameterType": 101, "parameter": 30}])");
         }},
        {"enemy", [] {
             // The second enemy has no name or description and a type of -1, so zeros for missing
             // keys and a real negative value stand in the same line.
             roundTrip<EnemyInfo>(R"([{"id": 11000, "name": "22000", "description": "22100", "image": "zombie_0",
                 "type": 0, "hp": 100, "atk": 5, "subId": 3, "speed": 40, "atkSpeed": 3000, "defSpeed": 1,
                 "point": 10}, {"id": 61056, "image": "civilian_0", "type": -1}])");
         }},
        {"taskMission", [] {
             // The second mission gives just its id and image. The image is needed for equality
             // after the reload, while the missing numbers read as 0 on both sides.
             roundTrip<TaskMissionInfo>(R"([{"id": 1000, "name": "23000", "image": "task_level", "description": "23100",
                 "missionType": 0, "missionCondition": 1, "condition": 1001, "rewardType0": 0, "reward0": 500,
                 "rewardType1": 2, "reward1": 10, "nextId": 1001, "needs": 1}, {"id": 1001, "image": "t"}])");
         }},
        {"taskDaily", [] {
             // Daily tasks have no nextId here, unlike the missions above. The second row keeps a
             // negative missionType among keys that are left out.
             roundTrip<TaskDailyInfo>(R"([{"id": 1, "name": "24000", "image": "daily_level", "description": "24100",
                 "missionType": 1, "missionCondition": 2, "condition": 3, "rewardType0": 0, "reward0": 300,
                 "rewardType1": 2, "reward1": 5, "needs": 1}, {"id": 5, "image": "d", "missionType": -1}])");
         }},
        {"taskEvent", [] {
             // The times are in the trillions and need 64 bits: 1704067200000 is far beyond
             // 2147483647. The two equal items in reward2 must stay two entries, so a list may not
             // be reduced to its distinct items. The second event has an empty condition and no
             // reward keys.
             roundTrip<TaskEventInfo>(R"([{"id": 1000, "name": "25000", "description0": "25100",
                 "description1": "25200", "description2": "25300", "type": 0,
                 "condition": "1:-1:1;2:-1:2", "reward": "0:0:500;8:1:1", "reward2": "0:0:100;0:0:100",
                 "startTime": 1704067200000, "endTime": 1924991999000, "switchFlag": "1"},
                 {"id": 1001, "type": 1, "condition": "", "startTime": 1000, "endTime": 86399000,
                  "switchFlag": "0"}])");
         }},
        {"endless", [] {
             // The widest spread of columns in this test, with two text cells, image and
             // levelFile, far apart. The second row fills both and leaves most numbers between
             // them out, so a lost cell would move levelFile out of its place.
             roundTrip<EndlessInfo>(R"([{"id": 100, "name": "26002", "description": "26010", "descriptionB": "26020",
                 "mode": 1, "type": 2, "typeDay": 0, "unlockStar": 15, "image": "endless_2", "costPower": 10,
                 "dayTimes": 5, "priceType": 1, "rePrice": 20, "reTimes": 3, "cd": 600, "atkParameter": 10000,
                 "hpParameter": 15000, "rewardType0": 0, "reward0": 100, "rewardType1": 5, "reward1": 10,
                 "rewardType2": 1, "reward2": 2, "rewardParameter": 100, "levelFile": "endless_1", "maxGet": 200},
                 {"id": 101, "type": 3, "typeDay": 2, "image": "e", "levelFile": "l"}])");
         }},
        {"farm", [] {
             // Close to the endless table but not the same set of keys: recoverTime and maxMonster
             // appear here, while mode, cd and the two parameter keys do not. A column added to
             // one table is therefore not covered by the case of the other.
             roundTrip<FarmInfo>(R"([{"id": 200, "name": "26102", "description": "26110", "descriptionB": "26120",
                 "type": 2, "typeDay": 1, "unlockStar": 15, "image": "farm_2", "costPower": 8, "dayTimes": 5,
                 "priceType": 1, "rePrice": 30, "reTimes": 3, "recoverTime": 60, "maxMonster": 30,
                 "rewardType0": 6, "reward0": 100, "rewardType1": 0, "reward1": 500, "rewardType2": 1,
                 "reward2": 2, "rewardParameter": 100, "levelFile": "farm_1", "maxGet": 300},
                 {"id": 210, "type": 3, "image": "f", "levelFile": "l"}])");
         }},
        {"endlessExchange", [] {
             // The second row has a negative price and no other value besides its id, so its line
             // must still be written in full for the reload to match.
             roundTrip<EndlessExchangeInfo>(R"([{"id": 4, "price": 1000, "itemType": 4, "itemId": 10201,
                 "itemNumber": 1, "nextId": 5, "exchangetype": 1, "difficulty": 2, "needscore": 5000},
                 {"id": 5, "price": -1}])");
         }},
        {"farmExchange", [] {
             // Has no exchangetype, difficulty or needscore, unlike the endless exchanges above.
             // The second row leaves out nextId, which must come back as 0.
             roundTrip<FarmExchangeInfo>(R"([{"id": 1, "price": 50, "itemType": 0, "itemId": 0, "itemNumber": 500,
                 "nextId": 2}, {"id": 2, "price": 100, "itemType": 3, "itemId": 1000, "itemNumber": 2}])");
         }},
        {"itemShop", [] {
             // The content is a list of pairs. The empty content of the second pack must be
             // written as a cell that is not empty and still reload as no pairs.
             roundTrip<ItemShopInfo>(R"([{"id": 2, "name": "27001", "image": "item_bundle", "description": "27101",
                 "priceType": 1, "price": 20, "content": "1000:2;1001:2"}, {"id": 3, "image": "i", "content": ""}])");
         }},
        {"treasureBox", [] {
             // Slot always holds two numbers, while weaponids may have any length. With both texts
             // empty the slot must come back with the same two numbers and the weapon list with
             // none.
             roundTrip<TreasureBoxInfo>(R"([{"id": 1, "diamond": 2, "gold": 50, "item": 30, "weapon": 20,
                 "slot": "1;2", "weaponids": "10201;20101", "diamondnumber": 3, "goldnumber": 500},
                 {"id": 2, "slot": "", "weaponids": ""}])");
         }},
        {"topupreward", [] {
             // Three shapes of list in one row: days is a single pair, reward holds triples and
             // returndiamond holds pairs. The second row empties all three at once, so three cells
             // side by side depend on their separators.
             roundTrip<PayRewardInfo>(R"([{"id": 2000, "name": "28002", "description": "28102", "type": 1,
                 "diamond": 60, "days": "1:3", "reward": "0:0:2000;2:0:30", "returndiamond": "60:10;5:5"},
                 {"id": 2001, "days": "", "reward": "", "returndiamond": ""}])");
         }},
        {"version", [] {
             // The version is text even when it looks like a number, so it is compared as a
             // string.
             roundTrip<UpdateInfo>(R"([{"id": 1, "tableName": "weapon", "version": "3"},
                 {"id": 2, "tableName": "role", "version": "7"}])");
         }},
    };
    // The roles embed skill rows: the skills come first, from the first case.
    for (const auto& c : cases) {
        // The checks run inside the shared template, where a failure message would point at the
        // same lines for all tables. The trace adds the table name.
        SCOPED_TRACE(c.table);
        // A failed ASSERT returns from roundTrip alone, so the loop goes on with the remaining
        // tables. A failure in the skill case can therefore also disturb the role case after it.
        c.check();
    }
}

// This is the one way in which a reloaded row may differ from the rebuilt one: the update holds ""
// and the file gives back "-1". The placeholder keeps the cell filled, so version is still read
// from its own column.
TEST_F(RoundTrip, EmptyTextComesBackAsItsPlaceholder) {
    rapidjson::Document doc;
    doc.Parse(R"([{"id": 1, "tableName": "", "version": "2"}])");
    ASSERT_TRUE(UpdateInfo::rebuildInfo(doc));
    UpdateInfo::preloadInfo();
    EXPECT_EQ(UpdateInfo::getInfoById(1).tableName, "-1");
    EXPECT_EQ(UpdateInfo::getInfoById(1).version, "2");
}

}  // namespace
