// The weapon rules: which row a family keeps, upgrades, the two-hour price
// cut, the weapons shown, whether an upgrade is affordable, unlocks and the
// seen marks behind the weapon red points.

#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "data/EndlessExchangeInfo.h"
#include "data/WeaponInfo.h"

namespace profile_test {
namespace {

// Every test starts from a small weapon table with no family owned. Tests put weapons straight
// into the profile's map with hold, call a rule, then read the map, the counters and the saved
// files.
class WeaponRules : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // id, family, type, level, price type (0 gold), price, next row
        const auto weapon = [](int id, int family, int type, int level, int priceType, int price, int next) {
            return line(WeaponInfo::kCells,
                        {{0, std::to_string(id)}, {1, std::to_string(family)}, {2, "gun"}, {5, std::to_string(type)},
                         {7, "sfx"}, {8, "fire"}, {9, "bullet"}, {11, "5;" + std::to_string(level)},
                         {12, std::to_string(priceType)}, {13, std::to_string(price)}, {21, std::to_string(next)}});
        };
        // Family 101 is a gold ladder of levels 0, 3 and 5; family 201 is a diamond ladder that
        // starts at level 1, so it has no level-0 row. Next row 0 ends a ladder.
        loadTable<WeaponInfo>({weapon(10100, 101, 0, 0, 0, 100, 10103), weapon(10103, 101, 0, 3, 0, 300, 10105),
                               weapon(10105, 101, 0, 5, 0, 500, 0), weapon(20101, 201, 1, 1, 1, 50, 20102),
                               weapon(20102, 201, 1, 2, 1, 80, 0), weapon(30100, 301, 2, 0, 0, 0, 0),
                               weapon(20400, 204, 3, 1, 0, 0, 0), weapon(9901, 99, 3, 0, 0, 0, 0),
                               weapon(100001, 1000, 3, 0, 0, 0, 0)});
        profile->analysisWeapon("");  // every family of the table, none owned
    }

    // Changes the entry in memory and saves nothing. at() throws for a family without an entry, so
    // a mistyped family fails the test.
    void hold(int family, int weaponId, int64_t priceCutEnd = 0) {
        profile->_weapons.at(family) = WeaponInfoData(family, weaponId, priceCutEnd);
    }
    int held(int family) const { return profile->_weapons.at(family).weaponId; }
};

TEST_F(WeaponRules, PushKeepsTheHigherRowAndCountsEveryNewLevelZeroRow) {
    struct Case {
        int before;  // weapon of family 101 before
        int pushed;
        int after;
        int redPoint;  // key 1 (machine guns) afterwards, from 0
    };
    const Case cases[] = {
        {10105, 10103, 10105, 0},  // level 3 never replaces level 5
        {10105, 10100, 10105, 1},  // a level-0 row still counts
        {10103, 10105, 10105, 0},
        {10103, 10103, 10103, 0},
        {-1, 10100, 10100, 1},
        {20101, 10103, 10103, 0},  // the family held a row of another family
        {10103, 55555, 10103, 0},  // no such row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " <- " + std::to_string(c.pushed));
        hold(101, c.before, 77);
        profile->_tip_data[1] = 0;
        profile->pushNewWeapon(c.pushed);
        EXPECT_EQ(held(101), c.after);
        EXPECT_EQ(profile->_weapons.at(101).priceCutEnd, 77);
        EXPECT_EQ(profile->_tip_data[1], c.redPoint);
    }
    // The ids in this table are the family times 100 plus a small number, so 55555 would belong to
    // 555; an unknown row must not enter that family.
    EXPECT_EQ(profile->_weapons.count(555), 0u);
    EXPECT_FALSE(exists("userdata_weapon")) << "the callers save";
}

TEST_F(WeaponRules, UpgradeMovesToASameOrHigherRowOfTheFamilyOnly) {
    struct Case {
        int before;
        int family;
        int to;
        bool applied;
    };
    // Moving to the row already held counts as an upgrade too: it ends the running cut and
    // recounts. From 10105 to 10103 the level falls from 5 to 3, so nothing changes.
    const Case cases[] = {
        {10103, 101, 10105, true},  {10103, 101, 10103, true},  {10105, 101, 10103, false},
        {10103, 101, 20102, false},  // a row of another family
        {10103, 201, 10105, false},  // the family named is not the row's
        {10103, 101, 55555, false},  {-1, 101, 10103, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.to));
        // The end time does not fit a signed 32-bit number, so the refused cases also show that
        // loading keeps all of it.
        saveText("userdata_weapon", ";101:" + std::to_string(c.before) + ":4102444800;201:20101:0;");
        saveText("userdata_weaponforkill", ";");
        profile = std::make_unique<UserInfo>();
        loadAll(*profile);
        // 9 is a marker no recount gives here: the rows reached all have level 1 or more, so a
        // real recount ends at 0.
        profile->_tip_data[1] = 9;
        profile->upgradeWeaponByName(c.family, c.to);
        EXPECT_EQ(held(101), c.applied ? c.to : c.before);
        // A family bought from nothing gets its kill record at once.
        EXPECT_EQ(profile->_weapon_kills.at(profile->_weapon_kill_index.at(101)).weaponId, held(101))
            << "the family's kill record follows";
        EXPECT_EQ(profile->_weapons.at(101).priceCutEnd, c.applied ? 0 : 4102444800);
        EXPECT_EQ(profile->_tip_data[1], c.applied ? 0 : 9) << "an upgrade recounts the weapon red points";
        expectReloadsSame();
    }
}

TEST_F(WeaponRules, AFamilyWithoutAnEntryIsEnteredUnowned) {
    // The lookup itself adds the missing entry; without that the at() on the next line would
    // throw.
    EXPECT_EQ(profile->getWeaponIdByName(555), -1);
    EXPECT_EQ(profile->_weapons.at(555), WeaponInfoData(555, -1, 0));
    hold(201, 20101, 9);
    EXPECT_EQ(profile->getWeaponIdByName(201), 20101);
    EXPECT_EQ(profile->getWvisibleWeaponsDataByName(201), WeaponInfoData(201, 20101, 9));
}

TEST_F(WeaponRules, ACutOnAnUnownedFamilyShowsTheWeaponAndHoldsForTwoHours) {
    EXPECT_TRUE(profile->checkWeaponPriceCut(301));
    profile->cutWeaponPrice(30100);
    EXPECT_EQ(profile->_weapons.at(301), WeaponInfoData(301, 30100, kNow + 7200));
    EXPECT_EQ(profile->getVisibleWeapons(), std::vector<int>{30100});
    EXPECT_EQ(savedText("userdata_weapon"), profile->getWeaponString());
    // The last second still belongs to the cut; at the end time itself, 7200 seconds on, a new cut
    // is offered.
    now = kNow + 7199;
    EXPECT_FALSE(profile->checkWeaponPriceCut(301));
    now = kNow + 7200;
    EXPECT_TRUE(profile->checkWeaponPriceCut(301)) << "over, and the row is still level 0";

    hold(101, 10103);
    profile->cutWeaponPrice(10100);
    EXPECT_EQ(held(101), 10103) << "a cut never replaces the weapon held";
    profile->cutWeaponPrice(55555);
    EXPECT_EQ(savedText("userdata_weapon"), profile->getWeaponString());
}

TEST_F(WeaponRules, ACutGivesTheWeaponOnlyToAFamilyBelowZero) {
    struct Case {
        int before, after;
    };
    // -7 shows that the rule is not tied to -1. A family at 0 is left as it is, unlike in
    // checkAndUnlockWeaponById, which fills it. hold puts the end back to 0 first, so the end read
    // below comes from this cut.
    for (const Case c : {Case{-1, 30100}, Case{-7, 30100}, Case{0, 0}}) {
        SCOPED_TRACE(c.before);
        hold(301, c.before);
        profile->cutWeaponPrice(30100);
        EXPECT_EQ(held(301), c.after);
        EXPECT_EQ(profile->_weapons.at(301).priceCutEnd, kNow + 7200) << "the cut runs either way";
    }
}

TEST_F(WeaponRules, NoCutIsOfferedForAWeaponOfLevelOneOrMore) {
    // hold leaves the cut end at 0, so the refusal comes from the level and not from a cut still
    // running.
    hold(201, 20101);
    EXPECT_FALSE(profile->checkWeaponPriceCut(201));
    hold(101, 10100);
    EXPECT_TRUE(profile->checkWeaponPriceCut(101));
    EXPECT_TRUE(profile->checkWeaponPriceCut(555)) << "a family without a weapon";
}

TEST_F(WeaponRules, Weapon20400AlwaysShowsAnHourLeftWithoutSaving) {
    hold(204, 20400, kNow + 50000);
    ASSERT_TRUE(profile->writeWeapon());
    const std::string saved = savedText("userdata_weapon");
    EXPECT_EQ(profile->getWvisibleWeaponsDataByName(204).priceCutEnd, kNow + 3600);
    // The hour is counted from the time of each look, not from the first one: 1000 + 3600 = 4600.
    now = kNow + 1000;
    EXPECT_EQ(profile->getWvisibleWeaponsDataByName(204).priceCutEnd, kNow + 4600);
    EXPECT_EQ(savedText("userdata_weapon"), saved);
    hold(204, 20400, 10);  // no cut running
    EXPECT_EQ(profile->getWvisibleWeaponsDataByName(204).priceCutEnd, 10);
    hold(101, 10103, kNow + 50000);  // other weapons show their own end
    EXPECT_EQ(profile->getWvisibleWeaponsDataByName(101).priceCutEnd, kNow + 50000);
}

TEST_F(WeaponRules, VisibleWeaponsAreTheOwnedFamiliesFrom100To999) {
    hold(99, 9901);
    hold(1000, 100001);
    hold(301, 30100);
    hold(101, 10103);
    // Family 201 is inside the range, but weapon id 0 counts as none, so it is not shown. The
    // result comes in family order, though 301 was filled before 101.
    hold(201, 0);
    EXPECT_EQ(profile->getVisibleWeapons(), (std::vector<int>{10103, 30100}));
}

TEST_F(WeaponRules, AnUpgradeIsAffordableOnlyBelowTheCurrency) {
    struct Case {
        int weapon;  // the one weapon held
        int gold;
        int diamond;
        bool upable;
    };
    // The price is read from the row held, not from the next one: 10103 costs 300 and 301 gold is
    // enough, though 10105 costs 500. Only the row's own currency counts, so 99999 gold does not
    // help 20101.
    const Case cases[] = {
        {10103, 301, 0, true},     {10103, 300, 0, false},  // gold price 300, strictly less
        {10105, 99999, 99999, false},                        // no next row
        {20101, 0, 51, true},      {20101, 99999, 50, false},  // diamond price 50
        {20101, 99999, -1, false},                            // offline: diamonds unknown
        {-1, 99999, 99999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        // isWeaponUpable takes no family, so a weapon left from the case before could answer for
        // this one; all families go back to unowned.
        profile->analysisWeapon("");
        if (c.weapon > 0) hold(WeaponInfo::getInfoById(c.weapon).name, c.weapon);
        profile->_gold = c.gold;
        profile->_diamond = c.diamond;
        EXPECT_EQ(profile->isWeaponUpable(), c.upable);
    }
}

TEST_F(WeaponRules, UnlocksFillOnlyFamiliesWithoutAWeaponAndSaveNothing) {
    loadTable<EndlessExchangeInfo>({"1,10,4,30100,1,0,0,0,0", "2,10,3,10100,1,0,0,0,0", "3,10,4,20102,1,0,0,0,0"});
    hold(201, 20101);
    // The list holds an empty piece and an id without a row, and neither may upset the others. Row
    // 3 would raise family 201 to 20102, but that family already has a weapon and keeps it.
    profile->_endless_exchange = "1,2,,99,3";
    profile->checkAndUnlockWeaponByEndless();
    EXPECT_EQ(held(301), 30100);
    EXPECT_EQ(held(101), -1) << "row 2 rewards an item";
    EXPECT_EQ(held(201), 20101);
    hold(204, 0);
    profile->checkAndUnlockWeaponById(20400);
    EXPECT_EQ(held(204), 20400) << "weapon id 0 is no weapon";
    EXPECT_FALSE(exists("userdata_weapon"));
}

TEST_F(WeaponRules, LookingAtAFamilyClearsItsRedPoint) {
    hold(301, 30100);  // sniper rifle, level 0
    hold(101, 10100);  // machine gun, level 0
    hold(201, 20101);  // level 1: never counted
    // The key is one above the type: type 0 counts under 1 and type 2 under 3. Neither family is
    // marked as seen yet, so both count.
    profile->updataWeaponRed();
    EXPECT_EQ(profile->_tip_data[1], 1);
    EXPECT_EQ(profile->_tip_data[2], 0);
    EXPECT_EQ(profile->_tip_data[3], 1);
    // Marks the family as seen and recounts. The counts are saved at once, while the mark stays in
    // memory.
    profile->checkWeapon(301);
    EXPECT_TRUE(profile->_checked_weapons.at(301));
    EXPECT_EQ(profile->_tip_data[3], 0);
    EXPECT_EQ(profile->_tip_data[1], 1);
    EXPECT_EQ(savedText("userdata_tipdata"), profile->getTipString());
    EXPECT_FALSE(exists("userdata_checkedWeapons")) << "the weapon page saves the seen marks";
}

}  // namespace
}  // namespace profile_test
