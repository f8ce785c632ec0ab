// The role rules: reading a role, buying it, equipping and unloading its
// weapon slots.

#include <string>
#include <vector>

#include "ProfileFixture.h"

namespace profile_test {
namespace {

// The new profile of the fixture: 1000 owned, 1001 not owned, 1002 in the
// character table without a record.
class RoleRules : public ProfileFixture {
protected:
    // Loading before each test creates the records of roles 1000 and 1001 that the rules work on.
    void SetUp() override {
        ProfileFixture::SetUp();
        loadAll(*profile);
    }
    std::vector<int> slots(int roleId) {
        const RoleData r = profile->getRoleDataById(roleId);
        return {r.equip0, r.equip1, r.equip2, r.equip3};
    }
};

TEST_F(RoleRules, ARoleWithoutARecordReadsAsAnEmptyUnownedRole) {
    for (int id : {1002, 4242}) {
        SCOPED_TRACE(id);
        // Id 1002 is in the character table and 4242 is not; reading makes no difference between
        // them.
        EXPECT_EQ(profile->getRoleDataById(id), RoleData(id));
        EXPECT_FALSE(profile->isCharacterAvailable(id));
    }
    EXPECT_TRUE(profile->isCharacterAvailable(1000));
    EXPECT_FALSE(profile->isCharacterAvailable(1001));
    EXPECT_EQ(profile->_roles.size(), 2u) << "reading adds nothing";
}

TEST_F(RoleRules, BuyingOwnsTheRoleSavesAndRecountsItsRedPoint) {
    // The one point is role 1001, which has a record but is not owned.
    EXPECT_EQ(profile->_tip_data[0], 1);
    profile->buyRoleById(1001);
    EXPECT_TRUE(profile->isCharacterAvailable(1001));
    EXPECT_EQ(profile->_tip_data[0], 0);
    expectReloadsSame();

    profile->buyRoleById(1002);  // no record yet
    EXPECT_TRUE(profile->isCharacterAvailable(1002));
    EXPECT_EQ(profile->_roles.size(), 3u);
    // The record made for 1002 is owned from the start, so the count does not go up in between.
    EXPECT_EQ(profile->_tip_data[0], 0);
    expectReloadsSame();

    const std::string saved = savedText("userdata_role");
    profile->buyRoleById(4242);  // not in the character table
    EXPECT_FALSE(profile->isCharacterAvailable(4242));
    EXPECT_EQ(profile->_roles.size(), 3u);
    EXPECT_EQ(savedText("userdata_role"), saved);
}

TEST_F(RoleRules, EquipTakesMachineRifleShotgunRocketIntoSlots0213) {
    struct Case {
        int machine, rifle, shotgun, rocket;
        std::vector<int> slots;  // from slots {1, 2, 3, 4}
    };
    // The arguments come as machine, rifle, shotgun, rocket, but the rifle goes to slot 2 and the
    // shotgun to slot 1: 101, 201, 301, 401 end up as 101, 301, 201, 401. Zero and negative
    // numbers leave a slot as it was, so this call cannot empty one.
    const Case cases[] = {
        {-1, 305, -1, -1, {1, 2, 305, 4}},
        {101, 201, 301, 401, {101, 301, 201, 401}},
        {0, 0, -5, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rifle);
        RoleData& role = profile->_roles.at(static_cast<size_t>(profile->_role_index.at(1000)));
        // Four different start values make a slot that was wrongly touched or swapped visible.
        role.equip0 = 1, role.equip1 = 2, role.equip2 = 3, role.equip3 = 4;
        profile->setRoleEquipById(1000, c.machine, c.rifle, c.shotgun, c.rocket);
        EXPECT_EQ(slots(1000), c.slots);
        expectReloadsSame();
    }
}

TEST_F(RoleRules, UnloadEmptiesSlots0To3AndAlwaysSaves) {
    // The slots become 101, 201, 301, 401 after the swap; emptying 1 and 3 with -1 leaves 101 and
    // 301.
    profile->setRoleEquipById(1000, 101, 301, 201, 401);
    for (int slot : {1, 3}) profile->unloadRoleEquipById(1000, slot);
    EXPECT_EQ(slots(1000), (std::vector<int>{101, -1, 301, -1}));
    expectReloadsSame();

    for (int slot : {7, -1, 4}) {
        SCOPED_TRACE(slot);
        // Spoils the saved text first, so a save is noticed even though an invalid slot number
        // changes nothing in memory.
        saveText("userdata_role", ";");
        profile->unloadRoleEquipById(1000, slot);
        EXPECT_EQ(slots(1000), (std::vector<int>{101, -1, 301, -1}));
        EXPECT_EQ(savedText("userdata_role"), profile->getRoleString()) << "saved all the same";
    }
}

TEST_F(RoleRules, RolesWithoutARecordAreLeftAloneByEquipAndUnload) {
    // Neither call may create a record: 1002 lacks one despite being in the character table, and
    // 4242 is in neither place.
    const std::string roles = profile->getRoleString();
    profile->setRoleEquipById(1002, 101, 301, 201, 401);
    profile->unloadRoleEquipById(4242, 0);
    EXPECT_EQ(profile->getRoleString(), roles);
    EXPECT_EQ(profile->getRoleDataById(1002), RoleData(1002));
    EXPECT_EQ(savedText("userdata_role"), roles);
}

}  // namespace
}  // namespace profile_test
