// The first-start profile, the table versions and the tutorial steps.

#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "data/DataFixture.h"
#include "data/GuideInfo.h"
#include "data/TableFixture.h"
#include "data/UpdateInfo.h"
#include "data/UserInitializationInfo.h"

namespace {

using namespace table_fixture;

using Support = DataFixture;

// The row fills twelve cells in order, with a different number in most of them, so a field read
// from the wrong cell shows up as a wrong value.
TEST_F(Support, FirstStartRowExpandsRolesAndWeapons) {
    load<UserInitializationInfo>({"1,5000,7,60,1001;1002;;1003,101;205,1000:0;2000:0,8,9,10:60,20:5000,11"});
    ASSERT_EQ(UserInitializationInfo::infoList.size(), 1u);
    const UserInitializationInfo& row = UserInitializationInfo::infoList[0];
    EXPECT_EQ(row.gold, 5000);
    EXPECT_EQ(row.column2, 7);
    EXPECT_EQ(row.action, 60);
    // The empty item between 1002 and 1003 yields no role. The first role ends in 1 and the other
    // two in 0. The list gains a semicolon at both ends, as does the weapon list below.
    EXPECT_EQ(row.roleData,
              ";1001:-1:-1:-1:-1:0:0:0:0:1;1002:-1:-1:-1:-1:0:0:0:0:0;1003:-1:-1:-1:-1:0:0:0:0:0;");
    EXPECT_EQ(row.weaponIds, ";101;205;");
    // Unlike those two lists, this cell is kept as written, with no semicolons around it.
    EXPECT_EQ(row.mainTask, "1000:0;2000:0");
    EXPECT_EQ(row.column7, 8);
    EXPECT_EQ(row.column8, 9);
    EXPECT_EQ(row.actionPrice, DiamondPrice(10, 60));
    EXPECT_EQ(row.goldPrice, DiamondPrice(20, 5000));
    EXPECT_EQ(row.column11, 11);
}

TEST_F(Support, FirstStartPriceWithoutSecondNumberGivesNothing) {
    // The first price has no colon and the second has nothing after it; in both, the second number
    // reads as 0.
    load<UserInitializationInfo>({"1,5000,0,60,1000,101,1:0,0,0,10,20:,0"});
    EXPECT_EQ(UserInitializationInfo::infoList[0].actionPrice, DiamondPrice(10, 0));
    EXPECT_EQ(UserInitializationInfo::infoList[0].goldPrice, DiamondPrice(20, 0));
}

TEST_F(Support, UpdateStringJoinsTheVersionsInListOrder) {
    load<UpdateInfo>({});
    EXPECT_EQ(UpdateInfo::getUpdateString(), "");
    load<UpdateInfo>({"1,weapon,3"});
    EXPECT_EQ(UpdateInfo::getUpdateString(), "weapon=3");
    // The ids run 2, 1, 3, so the result shows row order, not id order. Each load also replaces
    // the list: weapon=3 appears once.
    load<UpdateInfo>({"2,weapon,3", "1,role,7", "3,taskEvent,12"});
    EXPECT_EQ(UpdateInfo::getUpdateString(), "weapon=3&role=7&taskEvent=12");
    EXPECT_EQ(UpdateInfo::getInfoById(1).tableName, "role");

    rapidjson::Document doc;
    doc.Parse(R"([{"id": 1, "tableName": "level", "version": "4"}, {"id": 2, "tableName": "enemy", "version": "9"}])");
    ASSERT_TRUE(UpdateInfo::rebuildInfo(doc));
    EXPECT_EQ(UpdateInfo::getUpdateString(), "level=4&enemy=9");
}

// Splits a full row of 17 cells and joins the first ones again. The count must not exceed 17,
// since pieces is indexed without a check.
std::string guide(int id, int type, size_t cells) {
    std::string line =
        std::to_string(id) + ",1,2,3,key,5,6,7,1,Guide_npc,-1,11," + std::to_string(type) + ",-1,14,15,16";
    std::vector<std::string> pieces;
    DataController::readStringsFromStringLine(line, pieces);
    line.clear();
    for (size_t i = 0; i < cells; ++i) line += (i ? "," : "") + pieces[i];
    return line;
}

TEST_F(Support, GuideStepsAreGroupedByTypeAndReloadGivesTheSameMap) {
    const Rows rows = {guide(10, 2, 17), guide(20, 3, 17), guide(11, 2, 17), guide(12, 2, 16), guide(13, 2, 15)};
    const std::map<int, std::vector<int>> expected = {{2, {10, 11, 12}}, {3, {20}}};
    // The second pass catches a map that is only added to: type 2 would then hold 10, 11, 12, 10,
    // 11, 12.
    for (int load_ = 0; load_ < 2; ++load_) {
        load<GuideInfo>(rows);
        EXPECT_EQ(GuideInfo::guideMap, expected);
    }
    const GuideInfo step = GuideInfo::getInfoById(10);
    EXPECT_EQ(step.column4, "key");
    EXPECT_TRUE(step.column8);
    EXPECT_EQ(step.column9, "Guide_npc");
    EXPECT_EQ(step.guideType, 2);
    EXPECT_EQ(step.column16, 16);
    EXPECT_EQ(GuideInfo::getInfoById(12).column16, 0);  // 16 cells: the 17th reads as 0
    EXPECT_EQ(GuideInfo::infoList.back().id, -1);        // 15 cells: no step
}

}  // namespace
