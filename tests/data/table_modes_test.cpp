// The endless and farm modes and their exchanges.

#include <string>
#include <vector>

#include "data/DataFixture.h"
#include "data/EndlessExchangeInfo.h"
#include "data/EndlessInfo.h"
#include "data/FarmExchangeInfo.h"
#include "data/FarmInfo.h"
#include "data/TableFixture.h"

namespace {

using namespace table_fixture;

// Builds a row of 26 cells in which only the id, the type (cell 5), the day (cell 6) and the
// attack parameter (cell 15) vary, counted from 0. The other cells are fixed, and the tests below
// expect exactly those values.
std::string endless(int id, int type, int day, int atk) {
    return std::to_string(id) + ",26002,26010,26020,1," + std::to_string(type) + "," + std::to_string(day) +
           ",0,endless_2,10,5,1,20,3,600," + std::to_string(atk) + ",15000,0,100,5,10,0,0,100,endless_1,200";
}

// Cell 4 is passed as text because no field takes it; a test can put anything there to show that
// the rest of the row is unaffected.
std::string farm(int id, int type, const char* cell4) {
    return std::to_string(id) + ",26102,26110,26120," + cell4 + "," + std::to_string(type) +
           ",0,15,farm_2,8,5,1,30,3,60,30,6,100,0,500,0,0,100,farm_1,300";
}

using Modes = DataFixture;

// Both parameters keep the file's number, 10000 as 10000.0, unlike the speeds in the enemy table,
// which are divided down on loading.
TEST_F(Modes, EndlessRowKeepsItsParametersUnscaled) {
    load<EndlessInfo>({endless(100, 2, 0, 10000)});
    const EndlessInfo row = EndlessInfo::getInfoById(100);
    EXPECT_EQ(row.name, 26002);
    EXPECT_EQ(row.descriptionB, 26020);
    EXPECT_EQ(row.mode, 1);
    EXPECT_EQ(row.type, 2);
    EXPECT_EQ(row.image, "endless_2");
    EXPECT_EQ(row.costPower, 10);
    EXPECT_EQ(row.rePrice, 20);
    EXPECT_EQ(row.cd, 600);
    EXPECT_FLOAT_EQ(row.atkParameter, 10000.0f);
    EXPECT_FLOAT_EQ(row.hpParameter, 15000.0f);
    EXPECT_EQ(row.reward1, 10);
    EXPECT_EQ(row.rewardParameter, 100);
    EXPECT_EQ(row.levelFile, "endless_1");
    EXPECT_EQ(row.maxGet, 200);
}

// Rows 101 and 102 share type 2 and day 1, and the order in the file decides between them. A miss
// returns a default record, so callers have to look at its id of -1. The single logged problem
// also shows that the three hits logged nothing.
TEST_F(Modes, EndlessLookupByTypeAndDayTakesTheFirstMatch) {
    load<EndlessInfo>({endless(100, 2, 0, 1), endless(101, 2, 1, 2), endless(110, 3, 0, 3), endless(102, 2, 1, 4)});
    EXPECT_EQ(EndlessInfo::getInfoByTypeAndDay(2, 0).id, 100);
    EXPECT_EQ(EndlessInfo::getInfoByTypeAndDay(2, 1).id, 101);
    EXPECT_EQ(EndlessInfo::getInfoByTypeAndDay(3, 0).id, 110);
    const EndlessInfo miss = EndlessInfo::getInfoByTypeAndDay(3, 2);
    EXPECT_EQ(miss.id, -1);
    EXPECT_TRUE(miss.levelFile.empty());
    EXPECT_EQ(problemsMentioning(EndlessInfo::kFile), 1u);
}

// Memory and file differ after such an update: 250.5 is used until the next preload, which then
// finds 250 in the file. A number given as a string is refused.
TEST_F(Modes, EndlessUpdateAcceptsRealParametersAndTheFileKeepsTheirIntegerPart) {
    ASSERT_TRUE(rebuild<EndlessInfo>(R"([{"id": 100, "type": 2, "atkParameter": 250.5, "hpParameter": 10000,
        "image": "endless_2", "levelFile": "endless_1"}])"));
    EXPECT_FLOAT_EQ(EndlessInfo::getInfoById(100).atkParameter, 250.5f);
    EXPECT_FLOAT_EQ(EndlessInfo::getInfoById(100).hpParameter, 10000.0f);
    EXPECT_EQ(fileLines<EndlessInfo>(),
              Rows{"100,0,0,0,0,2,0,0,endless_2,0,0,0,0,0,0,250,10000,0,0,0,0,0,0,0,endless_1,0"});
    EndlessInfo::preloadInfo();
    EXPECT_FLOAT_EQ(EndlessInfo::getInfoById(100).atkParameter, 250.0f);
    EXPECT_FALSE(rebuild<EndlessInfo>(R"([{"id": 100, "atkParameter": "250"}])"));
}

TEST_F(Modes, FarmRowIgnoresCellFourAndWritesItAsMinusOne) {
    load<FarmInfo>({farm(200, 2, "77")});
    const FarmInfo row = FarmInfo::getInfoById(200);
    EXPECT_EQ(row.descriptionB, 26120);
    EXPECT_EQ(row.type, 2);
    EXPECT_EQ(row.unlockStar, 15);
    EXPECT_EQ(row.image, "farm_2");
    EXPECT_EQ(row.rePrice, 30);
    EXPECT_EQ(row.recoverTime, 60);
    EXPECT_EQ(row.maxMonster, 30);
    EXPECT_EQ(row.reward0, 100);
    EXPECT_EQ(row.reward1, 500);
    EXPECT_EQ(row.levelFile, "farm_1");
    EXPECT_EQ(row.maxGet, 300);

    // Reals for integer fields are cut towards zero, so 59.9 becomes 59 and -3.7 becomes -3, not
    // -4. Cell 4 is written as -1 whatever the row held before.
    ASSERT_TRUE(rebuild<FarmInfo>(R"([{"id": 200, "type": 2, "recoverTime": 59.9, "maxMonster": -3.7,
        "image": "farm_2", "levelFile": "farm_1"}])"));
    EXPECT_EQ(FarmInfo::getInfoById(200).recoverTime, 59);
    EXPECT_EQ(FarmInfo::getInfoById(200).maxMonster, -3);
    EXPECT_EQ(fileLines<FarmInfo>(), Rows{"200,0,0,0,-1,2,0,0,farm_2,0,0,0,0,0,59,-3,0,0,0,0,0,0,0,farm_1,0"});
}

// The search by type walks the list and stops at the first hit, while the id index is overwritten
// by each later row with the same id.
TEST_F(Modes, FarmLookupByTypeTakesTheFirstRowWhileTheIdLookupTakesTheLast) {
    load<FarmInfo>({farm(200, 2, "-1"), farm(210, 3, "-1"), farm(200, 2, "-1"), farm(220, 2, "-1")});
    // The change goes straight into the list and the id lookup below sees it, so the index leads
    // to the rows in infoList and holds no copies of them.
    FarmInfo::infoList[2].maxGet = 999;  // tell the two rows of id 200 apart
    EXPECT_EQ(FarmInfo::getInfoByType(2).maxGet, 300);
    EXPECT_EQ(FarmInfo::getInfoById(200).maxGet, 999);
    EXPECT_EQ(FarmInfo::getInfoByType(3).id, 210);
    EXPECT_EQ(FarmInfo::getInfoByType(4).id, -1);
}

TEST_F(Modes, ExchangeRowsReadTheirIntegersInOrder) {
    load<EndlessExchangeInfo>({"4,1000,4,10201,1,5,1,1,5000"});
    load<FarmExchangeInfo>({"2,100,3,1000,2,3", "-1,1,1,1,1,0", "3,300,4,20101,1,0"});
    const EndlessExchangeInfo e = EndlessExchangeInfo::getInfoById(4);
    EXPECT_EQ(e.price, 1000);
    EXPECT_EQ(e.itemType, 4);
    EXPECT_EQ(e.itemId, 10201);
    EXPECT_EQ(e.itemNumber, 1);
    EXPECT_EQ(e.nextId, 5);
    EXPECT_EQ(e.exchangetype, 1);
    EXPECT_EQ(e.difficulty, 1);
    EXPECT_EQ(e.needscore, 5000);
    const FarmExchangeInfo f = FarmExchangeInfo::getInfoById(2);
    EXPECT_EQ(f.price, 100);
    EXPECT_EQ(f.itemId, 1000);
    EXPECT_EQ(f.nextId, 3);
    std::vector<int> ids;
    FarmExchangeInfo::getAllId(ids);
    // The row with id -1 is left out of the ids, although it was in the file between the other
    // two.
    EXPECT_EQ(ids, (std::vector<int>{2, 3}));
}

}  // namespace
