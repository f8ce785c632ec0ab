// Chapters, levels, star conditions and enemies.

#include <string>
#include <vector>

#include "data/ChapterInfo.h"
#include "data/DataFixture.h"
#include "data/EnemyInfo.h"
#include "data/LevelInfo.h"
#include "data/LevelStarInfo.h"
#include "data/TableFixture.h"

namespace {

using namespace table_fixture;

using Ints = std::vector<int>;

using Campaign = DataFixture;

// Commas part the cells and semicolons the items of a list. Empty items are dropped, so
// "2000;;2001;" in the second row still reads as two levels.
TEST_F(Campaign, ChapterRowReadsItsLevelLists) {
    load<ChapterInfo>({"1,20001,20002,1000;1001;1002;1003;1004,1100;1101,1100;92010;20003,1101;92020;20004",
                       "2,20011,20012,2000;;2001;,2100,2100;92030;20013,2100;92030;20013"});
    const ChapterInfo first = ChapterInfo::getInfoById(1);
    EXPECT_EQ(first.name, 20001);
    EXPECT_EQ(first.description, 20002);
    EXPECT_EQ(first.levelNormal, (Ints{1000, 1001, 1002, 1003, 1004}));
    EXPECT_EQ(first.levelElite, (Ints{1100, 1101}));
    EXPECT_EQ(first.elite0, (Ints{1100, 92010, 20003}));
    EXPECT_EQ(first.elite1, (Ints{1101, 92020, 20004}));
    EXPECT_EQ(ChapterInfo::getInfoById(2).levelNormal, (Ints{2000, 2001}));
    Ints ids;
    ChapterInfo::getAllId(ids);
    EXPECT_EQ(ids, (Ints{1, 2}));
}

// An empty list is written as a lone semicolon. The line splitter drops empty cells, so writing
// nothing between two commas would move every later cell one place to the left. elite1, which the
// JSON leaves out, is written the same way.
TEST_F(Campaign, ChapterRewriteEndsEveryListItemWithASeparator) {
    ASSERT_TRUE(rebuild<ChapterInfo>(R"([{"id": 1, "name": "20001", "description": "20002",
        "levelNormal": "1001;1002", "levelElite": "", "elite0": "1100;92010;20003"}])"));
    EXPECT_EQ(fileLines<ChapterInfo>(), Rows{"1,20001,20002,1001;1002;,;,1100;92010;20003;,;"});
    // Reading the file back shows that the lone semicolon becomes an empty list again.
    ChapterInfo::preloadInfo();
    EXPECT_TRUE(ChapterInfo::getInfoById(1).levelElite.empty());
    EXPECT_EQ(ChapterInfo::getInfoById(1).elite0, (Ints{1100, 92010, 20003}));
}

// Counted from 0, cells 7 to 11 and 17 to 20 are the unused ones, here -1. The star ids stand in
// 12 to 14, the first reward in 15 and 16, and the lists begin at 21.
const char* const kLevel =
    "1002,21002,21102,level_1_3,0,0,6,-1,-1,-1,-1,-1,7,8,9,0,300,-1,-1,-1,-1,1003;1100,;,1001,1,1,15,10101";

TEST_F(Campaign, LevelRowSkipsItsUnusedCells) {
    const LevelInfo level{std::string(kLevel)};
    EXPECT_EQ(level.id, 1002);
    EXPECT_EQ(level.name, 21002);
    EXPECT_EQ(level.description, 21102);
    EXPECT_EQ(level.levelFile, "level_1_3");
    EXPECT_EQ(level.type, 0);
    EXPECT_EQ(level.costPower, 6);
    EXPECT_EQ(level.starId0, 7);
    EXPECT_EQ(level.starId1, 8);
    EXPECT_EQ(level.starId2, 9);
    EXPECT_EQ(level.rewardType0, 0);
    EXPECT_EQ(level.reward0, 300);
    EXPECT_EQ(level.nextLevel, (Ints{1003, 1100}));
    // The cell holds only ";". It still takes up its place, which is what lets the next cell be
    // read as characterunlock 1001.
    EXPECT_TRUE(level.weaponunlock.empty());
    EXPECT_EQ(level.characterunlock, 1001);
    EXPECT_TRUE(level.boss);
    EXPECT_EQ(level.treasurebox, 1);
    EXPECT_EQ(level.firstmoney, 15);
    EXPECT_EQ(level.recommend, (Ints{10101}));
}

TEST_F(Campaign, LevelRewriteKeepsEmptyListsInTheirCells) {
    ASSERT_TRUE(rebuild<LevelInfo>(R"([{"id": 1002, "name": "21002", "description": "21102",
        "levelFile": "level_1_3", "costPower": 6, "starId0": 7, "starId1": 8, "starId2": 9, "reward0": 300,
        "nextLevel": "", "weaponunlock": "1002;1003", "characterunlock": 1001, "boss": 5, "treasurebox": 1,
        "firstmoney": 15, "recommend": "10101"}])"));
    // These lists also start with a semicolon, unlike those of a chapter; the reader drops the
    // empty first item. The boss value 5 comes out as 1, because the field keeps only whether it
    // is set.
    EXPECT_EQ(fileLines<LevelInfo>(),
              Rows{"1002,21002,21102,level_1_3,0,0,6,-1,-1,-1,-1,-1,7,8,9,0,300,-1,-1,-1,-1,;,;1002;1003;,1001,1,1,15,"
                   ";10101;"});
    LevelInfo::preloadInfo();
    const LevelInfo level = LevelInfo::getInfoById(1002);
    EXPECT_TRUE(level.nextLevel.empty());
    EXPECT_EQ(level.weaponunlock, (Ints{1002, 1003}));
    EXPECT_EQ(level.characterunlock, 1001);
    EXPECT_EQ(level.recommend, (Ints{10101}));
}

TEST_F(Campaign, StarRowReadsItsFiveIntegers) {
    load<LevelStarInfo>({"4,10304,4,101,30"});
    const LevelStarInfo star = LevelStarInfo::getInfoById(4);
    EXPECT_EQ(star.description, 10304);
    EXPECT_EQ(star.type, 4);
    EXPECT_EQ(star.parameterType, 101);
    EXPECT_EQ(star.parameter, 30);
}

// atkSpeed and defSpeed are stored in the file as ten-thousandths, so 5000 means 0.5, while atk
// and speed are taken as they stand. The 0 between atk and speed belongs to no field checked here.
TEST_F(Campaign, EnemyRowReadsScaledAndUnscaledCells) {
    load<EnemyInfo>({"92010,22201,22112,boss_1,9,11000,50,0,30,3000,5000,1100"});
    const EnemyInfo boss = EnemyInfo::getInfoById(92010);
    EXPECT_EQ(boss.name, 22201);
    EXPECT_EQ(boss.description, 22112);
    EXPECT_EQ(boss.image, "boss_1");
    EXPECT_EQ(boss.type, 9);
    EXPECT_EQ(boss.hp, 11000);
    EXPECT_FLOAT_EQ(boss.atk, 50.0f);
    EXPECT_FLOAT_EQ(boss.speed, 30.0f);
    // Compared exactly, not within a tolerance: the loader has to multiply by this same float
    // constant, as a division by 10000 may round differently.
    EXPECT_EQ(boss.atkSpeed, 3000 * 0.0001f);
    EXPECT_FLOAT_EQ(boss.defSpeed, 0.5f);
    EXPECT_EQ(boss.point, 1100);
}

// The JSON carries the scaled numbers too, so writing has to undo the factor. A defSpeed of 1 is
// the delicate one: 0.0001f lies slightly below 0.0001, and scaling it back in double and cutting
// the result to an integer would give 0.
TEST_F(Campaign, EnemyRewriteKeepsNameDescriptionAndScaledValues) {
    ASSERT_TRUE(rebuild<EnemyInfo>(R"([{"id": 11000, "name": "22000", "description": "22100", "image": "zombie_0",
        "type": 0, "hp": 100, "atk": 5, "speed": 40, "atkSpeed": 3000, "defSpeed": 1, "point": 10}])"));
    EXPECT_EQ(fileLines<EnemyInfo>(), Rows{"11000,22000,22100,zombie_0,0,100,5,0,40,3000,1,10"});
    // Taken before the reload, so the comparison below sets the row built from JSON against the
    // one read from the file. Both paths must arrive at equal floats.
    const EnemyInfo rebuilt = EnemyInfo::getInfoById(11000);
    EXPECT_FLOAT_EQ(rebuilt.atkSpeed, 0.3f);
    EnemyInfo::preloadInfo();
    EXPECT_EQ(EnemyInfo::getInfoById(11000), rebuilt);
    EXPECT_EQ(EnemyInfo::getInfoById(11000).name, 22000);
}

}  // namespace
