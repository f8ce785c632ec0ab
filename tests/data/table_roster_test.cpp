// Roles, their skill curves and the weapons.

#include <string>
#include <vector>

#include "data/CharacterInfo.h"
#include "data/DataFixture.h"
#include "data/RoleSkillInfo.h"
#include "data/TableFixture.h"
#include "data/WeaponInfo.h"

namespace {

using namespace table_fixture;

using Roster = DataFixture;

// Three cells are stored as ten-thousandths and scaled on reading: 10000 becomes 1.0, 15000
// becomes 1.5 and 2500 becomes 0.25. The typeData cell stays a plain integer.
TEST_F(Roster, SkillRowKeepsItsScaledCells) {
    const RoleSkillInfo row(std::string("100,-1,-1,10000,15000,2500,0,100"));
    EXPECT_EQ(row.id, 100);
    EXPECT_FLOAT_EQ(row.proportional, 1.0f);
    EXPECT_FLOAT_EQ(row.pMax, 1.5f);
    // Compared exactly, not approximately: the value must be the product with the float constant
    // 0.0001f. A different way of scaling could differ in the last bit and break code that
    // compares rows for equality.
    EXPECT_EQ(row.upBase, 2500 * 0.0001f);
    EXPECT_FLOAT_EQ(row.upBase, 0.25f);
    EXPECT_EQ(row.typeData, 100);
}

// The factor is proportional plus upBase for each full typeData counted, limited by pMax. For the
// curve row 999 / 100 gives 9 steps, so 1.0 + 9 * 0.05 = 1.45, and 1000 gives 10 steps and reaches
// the cap of 1.5. The division rounds toward zero, so -150 is one step down, 0.95. The flat row
// has typeData 0, which must not be divided by and leaves the factor at its start.
TEST_F(Roster, SkillFactorGrowsPerStepUpToItsCap) {
    const RoleSkillInfo curve(std::string("1,-1,-1,10000,15000,500,0,100"));
    const RoleSkillInfo flat(std::string("2,-1,-1,10000,15000,500,0,0"));
    const struct {
        const RoleSkillInfo& row;
        int count;
        float factor;
    } cases[] = {
        {curve, 0, 1.0f},    {curve, 99, 1.0f},   {curve, 100, 1.05f}, {curve, 199, 1.05f},
        {curve, 999, 1.45f}, {curve, 1000, 1.5f}, {curve, 50000, 1.5f}, {curve, -150, 0.95f},
        {flat, 0, 1.0f},     {flat, 12345, 1.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.row.getProportionalByData(c.count), c.factor) << c.count;

    // The quotient 2147483648 does not fit in a 32-bit int, so dividing in that type would be
    // undefined. With upBase at 0.0001 the growth is far above pMax, and the expected answer is
    // the cap.
    const RoleSkillInfo odd(std::string("3,-1,-1,0,15000,1,0,-1"));  // count / -1 at the int limit
    EXPECT_FLOAT_EQ(odd.getProportionalByData(-2147483647 - 1), 1.5f);
}

TEST_F(Roster, ScaledValueFromAnUpdateSurvivesTheFile) {
    ASSERT_TRUE(rebuild<RoleSkillInfo>(R"([{"id": 7, "proportional": 3, "pMax": 15000, "upBase": 333}])"));
    // Copied before the reload below replaces the table. The later comparisons are exact, so they
    // fail if writing the scaled floats back as integers loses even one unit, for example 2 in
    // place of 3 or 332 in place of 333.
    const RoleSkillInfo rebuilt = RoleSkillInfo::getInfoById(7);
    EXPECT_EQ(fileLines<RoleSkillInfo>(), Rows{"7,-1,-1,3,15000,333,0,0"});
    RoleSkillInfo::preloadInfo();
    EXPECT_EQ(RoleSkillInfo::getInfoById(7).proportional, rebuilt.proportional);
    EXPECT_EQ(RoleSkillInfo::getInfoById(7).upBase, rebuilt.upBase);
}

TEST_F(Roster, RoleRowEmbedsCopiesOfItsSkillRows) {
    // The skills have to be loaded before the roles: a role line holds skill ids, and the rows
    // behind them are looked up and copied while the role is being read.
    load<RoleSkillInfo>({"100,-1,-1,10000,15000,500,0,100", "101,-1,-1,10000,12000,200,0,100",
                         "102,-1,-1,12000,13000,100,0,50"});
    load<CharacterInfo>({"1000,30100,role_1000,0,0,0,3,1000,100,100,101,102,555,0,200,100,500,30200,500,3,0,1"});
    const CharacterInfo role = CharacterInfo::getInfoById(1000);
    EXPECT_EQ(role.name, 30100);
    EXPECT_EQ(role.image, "role_1000");
    EXPECT_EQ(role.life, 1000);
    EXPECT_EQ(role.cost, 100);
    EXPECT_EQ(role.skillMachine.id, 100);
    EXPECT_FLOAT_EQ(role.skillShotgun.pMax, 1.2f);
    EXPECT_EQ(role.skillRifle.typeData, 50);
    EXPECT_EQ(role.skillBazooka.id, 100);  // 555 is no skill: the first skill row
    EXPECT_FLOAT_EQ(role.rageDefault, 0.0f);
    EXPECT_FLOAT_EQ(role.rageAdd, 0.02f);
    EXPECT_FLOAT_EQ(role.rageCost, 0.05f);
    EXPECT_EQ(role.textId, 30200);
    EXPECT_FLOAT_EQ(role.critical, 0.05f);
    EXPECT_EQ(role.slot, 3);
    EXPECT_EQ(role.viewlevel, 1);

    // A later change of the skills does not reach the role.
    load<RoleSkillInfo>({"100,-1,-1,20000,25000,500,0,100"});
    // Skill 100 now starts at 2.0, but the role still holds the copy with 1.0. Roles must be
    // loaded again before they show changed skills.
    EXPECT_FLOAT_EQ(CharacterInfo::getInfoById(1000).skillMachine.proportional, 1.0f);
    // A rewrite stores the id of the skill row held, the first row for 555.
    ASSERT_TRUE(rebuild<CharacterInfo>(R"([{"id": 1001, "name": "30101", "skillMachine": 100, "skillBazooka": 555}])"));
    const Rows lines = fileLines<CharacterInfo>();
    ASSERT_EQ(lines.size(), 1u);
    // The keys for shotgun and rifle are missing, read as 0 and match no skill, so they too take
    // the first skill row and are written as 100. The missing image is written as -1 to keep its
    // cell.
    EXPECT_EQ(lines[0], "1001,30101,-1,0,0,0,0,0,0,100,100,100,100,0,0,0,0,0,0,0,0,0");
}

TEST_F(Roster, RoleIdsLeaveOutIdsOfZeroAndBelow) {
    // Everything after the id, shared by the three rows so that they differ in the id alone. The
    // ids are expected in file order, 1001 before 1000, and the 5 already in the vector must be
    // gone.
    const std::string rest = ",1,a,0,0,0,0,0,0,1,1,1,1,0,0,0,0,0,0,0,0,0";
    load<CharacterInfo>({"1001" + rest, "0" + rest, "1000" + rest});
    std::vector<int> ids = {5};
    CharacterInfo::getAllId(ids);
    EXPECT_EQ(ids, (std::vector<int>{1001, 1000}));
}

// Serves as the input of the reading test and as the expected output of the rewrite test at the
// end, so a changed cell has to be changed in both.
const char* const kRifle =
    "30101,301,weapon_301,0,0,2,-1,sfx_fire_2,fire_2,bullet_2,3,3;1,1,1000,125,50,1,15,20,1,0,30102,30103,400,5000,"
    "20000,"
    "31003,2,500,1";

TEST_F(Roster, WeaponRowReadsEveryKeptCell) {
    const WeaponInfo row{std::string(kRifle)};
    EXPECT_EQ(row.id, 30101);
    EXPECT_EQ(row.name, 301);
    EXPECT_EQ(row.image, "weapon_301");
    EXPECT_EQ(row.type, 2);
    EXPECT_EQ(row.sfx, "sfx_fire_2");  // cell 6 is skipped
    EXPECT_EQ(row.fire, "fire_2");
    EXPECT_EQ(row.bullet, "bullet_2");
    EXPECT_EQ(row.rank, 3);
    // The level cell "3;1" holds two numbers: the first goes to levelMax and the second to level.
    EXPECT_EQ(row.levelMax, 3);
    EXPECT_EQ(row.level, 1);
    EXPECT_EQ(row.priceLevelType, 1);
    EXPECT_EQ(row.priceLevel, 1000);
    EXPECT_EQ(row.wAtk, 125);
    EXPECT_EQ(row.wRate, 50);
    EXPECT_FLOAT_EQ(row.wAngle, 15.0f);  // not scaled
    EXPECT_EQ(row.wCost, 20);
    EXPECT_TRUE(row.wThrough);
    EXPECT_EQ(row.nextId, 30102);
    EXPECT_EQ(row.maxId, 30103);
    // The three heat values are scaled by 0.0001, so 400 gives 0.04, 5000 gives 0.5 and 20000
    // gives 2.0, while wAngle above keeps its 15.
    EXPECT_FLOAT_EQ(row.hotAdd, 0.04f);
    EXPECT_FLOAT_EQ(row.hotCd, 0.5f);
    EXPECT_FLOAT_EQ(row.hotTime, 2.0f);
    EXPECT_EQ(row.textId, 31003);
    EXPECT_EQ(row.specialrank, 2);
    EXPECT_EQ(row.cutprice, 500);
    EXPECT_EQ(row.viewlevel, 1);
}

// Three forms are tried: one number, an empty text and no key at all. The second number then falls
// back to 0 in each, and the update is still accepted.
TEST_F(Roster, LevelCellWithoutSecondNumberReadsAsNotBought) {
    for (const char* json : {R"([{"id": 1, "level": "3"}])", R"([{"id": 1, "level": ""}])", R"([{"id": 1}])"}) {
        ASSERT_TRUE(rebuild<WeaponInfo>(json)) << json;
        EXPECT_EQ(WeaponInfo::infoList[0].level, 0) << json;
    }
    // After the loop the table holds the row from the last update, the one without a level key, so
    // the first number is 0 as well.
    EXPECT_EQ(WeaponInfo::infoList[0].levelMax, 0);
}

// Returns a copy, so a result stays valid when a later load refills the static lists. The type is
// used directly as an array index and must be from 0 to 3.
std::vector<WeaponLinker> linkers(int type) {
    const std::vector<WeaponLinker>* lists[] = {&WeaponInfo::weaponlinker_m, &WeaponInfo::weaponlinker_s,
                                                &WeaponInfo::weaponlinker_r, &WeaponInfo::weaponlinker_b};
    return *lists[type];
}

// The text cells get a letter each because an empty cell would be dropped and shift the rest of
// the row. Id, name and type are the cells that the list tests vary.
std::string weapon(int id, int name, int type) {
    return std::to_string(id) + "," + std::to_string(name) + ",w,0,0," + std::to_string(type) +
           ",-1,s,f,b,1,1;1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
}

TEST_F(Roster, FamilyListsNameEachFamilyOnceByItsFirstRow) {
    // Rows 10 and 11 share type 0 and name 5, so the list gets one entry with the id of row 10.
    // Names are unique within one list and not across them: name 5 appears again under type 3 as
    // {41, 5}.
    load<WeaponInfo>({weapon(10, 5, 0), weapon(11, 5, 0), weapon(20, 9, 1), weapon(12, 6, 0), weapon(30, 7, 2),
                      weapon(40, 8, 3), weapon(41, 5, 3), weapon(50, 4, 4)});
    EXPECT_EQ(linkers(0), (std::vector<WeaponLinker>{{10, 5}, {12, 6}}));
    EXPECT_EQ(linkers(1), (std::vector<WeaponLinker>{{20, 9}}));
    EXPECT_EQ(linkers(2), (std::vector<WeaponLinker>{{30, 7}}));
    EXPECT_EQ(linkers(3), (std::vector<WeaponLinker>{{40, 8}, {41, 5}}));
    EXPECT_EQ(WeaponInfo::getInfoById(50).type, 4);  // in the table, in no list

    // Loading again, or rebuilding, starts the lists afresh.
    WeaponInfo::preloadInfo();
    EXPECT_EQ(linkers(0).size(), 2u);
    // Name 6 stood under type 0 before and now arrives with type 1. List 0 must end empty and list
    // 1 must hold the new row alone, so no entry survives from the earlier load.
    ASSERT_TRUE(rebuild<WeaponInfo>(R"([{"id": 77, "name": "6", "type": 1}])"));
    EXPECT_TRUE(linkers(0).empty());
    EXPECT_EQ(linkers(1), (std::vector<WeaponLinker>{{77, 6}}));
    // A refused update leaves them too.
    EXPECT_FALSE(rebuild<WeaponInfo>(R"([{"id": 78, "name": "9", "type": 2}, {"id": "x"}])"));
    // The first element of the refused update is valid and has type 2. It would show up here if
    // the lists were filled before the whole update had been checked.
    EXPECT_TRUE(linkers(2).empty());
    EXPECT_EQ(linkers(1).size(), 1u);
}

TEST_F(Roster, WeaponGetAllIdCopiesEveryRowWhateverItsId) {
    load<WeaponInfo>({weapon(10, 5, 0), weapon(0, 5, 0), weapon(-3, 6, 1)});
    // Starts with four default rows, so a result of three proves that the vector is replaced.
    // Unlike the id lists of the other tables, this call hands out whole rows and does not filter
    // by id.
    std::vector<WeaponInfo> rows(4);
    WeaponInfo::getAllId(rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].id, 0);
    EXPECT_EQ(rows[2].id, -3);
}

TEST_F(Roster, WeaponRewriteKeepsSkippedCellAndWritesAngleAndFlagAsIntegers) {
    // The skipped cell has no key and is written as -1, and the missing wAoe as 0. The flag 7 is
    // stored as 1, the angle as 15 without a decimal part, and the heat values return to the
    // integers they came from.
    ASSERT_TRUE(rebuild<WeaponInfo>(R"([{"id": 30101, "name": "301", "image": "weapon_301", "type": 2,
        "sfx": "sfx_fire_2", "fire": "fire_2", "bullet": "bullet_2", "rank": 3, "level": "3;1",
        "priceLevelType": 1, "priceLevel": 1000, "wAtk": 125, "wRate": 50, "wNumber": 1, "wAngle": 15,
        "wCost": 20, "wThrough": 7, "nextId": 30102, "maxId": 30103, "hotAdd": 400, "hotCd": 5000,
        "hotTime": 20000, "textId": 31003, "specialrank": 2, "cutprice": 500, "viewlevel": 1}])"));
    EXPECT_EQ(fileLines<WeaponInfo>(), Rows{kRifle});
}

}  // namespace
