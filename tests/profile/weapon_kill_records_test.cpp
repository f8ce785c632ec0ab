// The kill records of the weapon families: a family the player comes to
// during a session books its kills from its first battle on, and a weapon
// reward of a family the player owns keeps what that family has killed.

#include <functional>
#include <string>
#include <vector>

#include "RequestFixture.h"
#include "data/EndlessExchangeInfo.h"
#include "data/LevelInfo.h"
#include "data/WeaponInfo.h"
#include "profile/ProfileText.h"

namespace profile_test {
namespace {

class WeaponKillRecords : public RequestFixture {
protected:
    // Also run again by restart() for each case of a table.
    void SetUp() override {
        RequestFixture::SetUp();
        // The fixture's weapons and three families to come to: 301 has a
        // level-0 row (not bought) and a level-1 row, 401 and 501 one
        // level-1 row each.
        loadTable<WeaponInfo>({weaponRow(10100, 101, 0, 0), weaponRow(10101, 101, 0, 1), weaponRow(10102, 101, 0, 2),
                               weaponRow(20101, 201, 1, 1), weaponRow(30100, 301, 2, 0), weaponRow(30101, 301, 2, 1),
                               weaponRow(40101, 401, 3, 1), weaponRow(50101, 501, 0, 1)});
        // Level 1000 unlocks family 401 and is not won yet.
        loadTable<LevelInfo>({levelRow({1000, 0, 0, {}, {40101}}), levelRow({1001}), levelRow({1002})});
        saveText("userdata_chapterlevel", ";1000:0:0:0:1:0:0;");
        loadAll(*profile);  // families 101 (10101) and 201 (20101)
    }

    // The kills of a family's record; -1 without a record.
    static int kills(UserInfo& p, int family) {
        const WeaponForKill* record = profile_text::recordOf(p._weapon_kills, p._weapon_kill_index, family);
        return record ? record->kills : -1;
    }
    static int recordWeapon(UserInfo& p, int family) {
        const WeaponForKill* record = profile_text::recordOf(p._weapon_kills, p._weapon_kill_index, family);
        return record ? record->weaponId : -1;
    }
    // A lost battle in which the family made n kills.
    static void battle(UserInfo& p, int family, int n) {
        p.checkBattleKilling({}, std::vector<int>(static_cast<size_t>(n), family), false);
    }
    // The endless exchange of row 3, a weapon, answered with success.
    void exchangeForWeapon(int weaponId) {
        loadTable<EndlessExchangeInfo>({line(EndlessExchangeInfo::kCells,
                                             {{0, "3"}, {1, "10"}, {2, "4"}, {3, std::to_string(weaponId)}, {4, "1"}})});
        profile->_endless_coin = 10;
        answer(R"({"resultCode":1,"resultMessage":"","data":{"rmb":0,"coin":0}})");
        profile->completeEndLess(3, countingCallback());
        ASSERT_EQ(callbackRuns, 1) << "the exchange went through";
    }
};

TEST_F(WeaponKillRecords, AFamilyComeToDuringASessionBooksItsKillsAtOnceAndAfterAReload) {
    struct Case {
        const char* path;
        int family;
        std::function<void()> acquire;
    };
    const Case cases[] = {
        {"bought from nothing", 301, [this] { profile->upgradeWeaponByName(301, 30101); }},
        {"price cut, then bought", 301,
         [this] {
             profile->cutWeaponPrice(30100);
             EXPECT_EQ(kills(*profile, 301), -1) << "a weapon not bought yet has no record, as at a load";
             profile->upgradeWeaponByName(301, 30101);
         }},
        {"unlocked by a level", 401,
         [this] { profile->updateLevelStar(1000, true, false, false); }},
        {"given by a price cut", 501, [this] { profile->cutWeaponPrice(50101); }},
        {"a reward", 501, [this] { exchangeForWeapon(50101); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        restart();
        ASSERT_EQ(kills(*profile, c.family), -1);
        c.acquire();
        ASSERT_GT(profile->getWeaponIdByName(c.family), 0);
        EXPECT_EQ(kills(*profile, c.family), 0);
        EXPECT_EQ(recordWeapon(*profile, c.family), profile->getWeaponIdByName(c.family));
        expectReloadsSame();  // the record is saved with the weapon

        battle(*profile, c.family, 2);
        EXPECT_EQ(kills(*profile, c.family), 2) << "booked in the same session";
        UserInfo reloaded;
        loadAll(reloaded);
        EXPECT_EQ(kills(reloaded, c.family), 2);
        battle(reloaded, c.family, 1);
        UserInfo again;
        loadAll(again);
        EXPECT_EQ(kills(again, c.family), 3) << "booked after a reload";
    }
}

TEST_F(WeaponKillRecords, AWeaponRewardOfAnOwnedFamilyKeepsItsKills) {
    struct Case {
        int reward;
        int held;  // family 101's weapon afterwards
    };
    // A higher row moves the family on; a lower one leaves it as it was.
    for (const Case c : {Case{10102, 10102}, Case{10100, 10101}}) {
        SCOPED_TRACE(c.reward);
        restart();
        battle(*profile, 101, 4);
        const size_t records = profile->_weapon_kills.size();

        exchangeForWeapon(c.reward);
        EXPECT_EQ(profile->getWeaponIdByName(101), c.held);
        EXPECT_EQ(kills(*profile, 101), 4);
        EXPECT_EQ(recordWeapon(*profile, 101), c.held) << "the record carries the family's weapon";
        EXPECT_EQ(profile->_weapon_kills.size(), records) << "no second record of the family";

        UserInfo reloaded;
        loadAll(reloaded);
        EXPECT_EQ(kills(reloaded, 101), 4) << "saved with the reward";
        battle(*profile, 101, 1);
        EXPECT_EQ(kills(*profile, 101), 5);
        UserInfo again;
        loadAll(again);
        EXPECT_EQ(kills(again, 101), 5);
    }
}

TEST_F(WeaponKillRecords, ALevelUnlockThatMovesAnOwnedFamilyOnKeepsItsKills) {
    loadTable<LevelInfo>({levelRow({1000, 0, 0, {}, {10102}}), levelRow({1001}), levelRow({1002})});
    battle(*profile, 101, 3);
    profile->updateLevelStar(1000, true, false, false);
    EXPECT_EQ(profile->getWeaponIdByName(101), 10102);
    EXPECT_EQ(kills(*profile, 101), 3);
    UserInfo reloaded;
    loadAll(reloaded);
    EXPECT_EQ(reloaded.getWeaponIdByName(101), 10102);
    EXPECT_EQ(kills(reloaded, 101), 3);
}

}  // namespace
}  // namespace profile_test
