// The battle set-ups: the weapon slots and their values, the campaign and
// next-level set-ups with their gates and numbering, the endless and farm
// runs, and the list of equipped weapon families.

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "battle/BattleRunningData.h"
#include "battle/BattleWave.h"
#include "data/ChapterInfo.h"
#include "data/CharacterInfo.h"
#include "data/EndlessInfo.h"
#include "data/FarmInfo.h"
#include "data/LevelInfo.h"
#include "data/RoleSkillInfo.h"
#include "data/WeaponInfo.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "host/Bridge.h"
#include "support/LogCapture.h"

namespace profile_test {
namespace {

// Checks how a profile prepares a battle: which level, weapons and limits end up in its battle
// record, what the run costs, and when it is refused. SetUp writes tables for skills, characters,
// weapons, levels, chapters and the special runs, then loads a profile with 30 stamina and selects
// one entry of each kind. The tests call a set-up and read the result back from getBattleData,
// from the static BattleRunningData and BattleWave values, and from the saved texts. A refusal
// shows up as a false result, in some cases with a caught toast. The equipped list is a saved text
// of its own, read anew for each set-up, so tests change weapons by saving that text.
class BattleSetup : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        engine::Director::getInstance()->reset();
        // useTexts hands back the search paths that were in force before, and TearDown needs them
        // to undo the change.
        searchPaths = useTexts({{"10105", "Not enough stamina"},
                                {"10160", "No next level"},
                                {"10161", "No next elite level"},
                                {"10185", "No elite attempts left"}});
        // No scene runs, so a message box shows as a host toast.
        catchToasts(toasts);

        // Skill 1 grows by 0.5 per 10 kills from 1.0 up to 3.0; skill 2 stays 1.5.
        loadTable<RoleSkillInfo>({"1,0,0,10000,30000,5000,0,10", "2,0,0,15000,15000,0,0,10"});
        // Cells 9 to 12 name the skill for weapon types 0 to 3, so here machine guns use skill 1
        // and shotguns skill 2. Cell 19 is the number of weapon slots.
        const auto role = [](int id, int slots) {
            return line(CharacterInfo::kCells, {{0, std::to_string(id)}, {2, "hero" + std::to_string(id)},
                                                {9, "1"}, {10, "2"}, {11, "1"}, {12, "1"},
                                                {19, std::to_string(slots)}});
        };
        loadTable<CharacterInfo>({role(1000, 3), role(1001, 2), role(1002, 4)});
        // id, family, image, type, wAtk, wRate, wNumber, wAngle, wAoe, heat
        // (add, cool, lock; scaled by 10000).
        loadTable<WeaponInfo>({
            line(WeaponInfo::kCells, {{0, "10101"}, {1, "101"}, {2, "m4"}, {5, "0"}, {7, "m4_sfx"}, {8, "m4_fire"},
                                      {9, "m4_bullet"}, {11, "3;1"}, {14, "40"}, {15, "600"}, {16, "1"},
                                      {17, "5"}, {20, "0"}, {23, "1000"}, {24, "5000"}, {25, "20000"}}),
            line(WeaponInfo::kCells, {{0, "20101"}, {1, "201"}, {2, "spas"}, {5, "1"}, {7, "s"}, {8, "f"},
                                      {9, "b"}, {11, "3;1"}, {14, "20"}, {15, "60"}, {16, "6"}, {17, "30"},
                                      {20, "300"}}),
            line(WeaponInfo::kCells, {{0, "30100"}, {1, "301"}, {2, "awp"}, {5, "2"}, {11, "3;0"}, {14, "200"}}),
        });
        // The last number is the treasure box, the third the stamina cost. Level 1000 leads on to
        // 1001 and elite 1101 to elite 1100; 1001 and 1100 have no successor, which the next-level
        // tests rely on.
        loadTable<LevelInfo>({levelRow({1000, 0, 5, {1001}, {}, 0, 7}), levelRow({1001, 0, 5, {}, {}, 0, 8}),
                              levelRow({1100, 1, 10, {}, {}, 0, 9}), levelRow({1101, 1, 10, {1100}, {}, 0, 0})});
        // Each chapter names its normal and its elite level: 1000 and 1101 belong to chapter 1,
        // 1001 and 1100 to chapter 2.
        loadTable<ChapterInfo>({"1,0,0,1000,1101,;,;", "2,0,0,1001,1100,;,;"});
        // Endless 1 and farm 1: stamina 5.
        loadTable<EndlessInfo>({line(EndlessInfo::kCells, {{0, "1"}, {8, "e"}, {9, "5"}, {15, "15000"},
                                                           {16, "20000"}, {24, "endless_1"}, {25, "300"}})});
        loadTable<FarmInfo>({line(FarmInfo::kCells,
                                  {{0, "1"}, {8, "f"}, {9, "5"}, {15, "40"}, {17, "250"}, {23, "farm_1"}})});

        loadAll(*profile);  // stamina 30; families 101 (10101) and 201 (20101); role 1000 owned
        // Only full steps of 10 kills count: 25 kills make two steps, 1.0 + 2 x 0.5 = 2.0, and the
        // remaining five add nothing.
        profile->_roles.at(0).kills0 = 25;  // machine-gun factor 2.0
        profile->_selected_level = 1000;
        profile->_selected_endless = 1;
        profile->_selected_farm = 1;
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        // The toast handler writes into this fixture's list, so it has to go before the fixture
        // does.
        host::Bridge::unregisterAll();
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
        std::error_code ignored;
        // The files are removed first and the tables read again afterwards, so that the rows of
        // this test do not stay loaded for the next one. The error code keeps a file that is
        // already gone from throwing.
        for (const char* table : {EndlessInfo::kFile, FarmInfo::kFile})
            std::filesystem::remove(dir / table, ignored);
        EndlessInfo::preloadInfo();
        FarmInfo::preloadInfo();
        ProfileFixture::TearDown();
    }

    // Gives one flag per slot of the battle record, four in all, whatever the character's own slot
    // count is.
    std::vector<bool> enabledSlots() const {
        std::vector<bool> enabled;
        for (const WeaponData& slot : profile->getBattleData().slots) enabled.push_back(slot.enabled);
        return enabled;
    }

    holdline_test::LogCapture log;
    std::vector<std::string> searchPaths;
    std::vector<std::string> toasts;
};

TEST_F(BattleSetup, CampaignFillsTheRecordAndSpendsTheStamina) {
    saveText("userdata_weaponids", "101;201;-1;");
    // Set to the special mode beforehand so that the return to 0 below is the work of the set-up
    // and not a leftover default.
    profile->_special_mode = 1;
    ASSERT_TRUE(profile->setBattleData());

    const BattleData data = profile->getBattleData();
    EXPECT_EQ(data.level.id, 1000);
    EXPECT_EQ(data.levelFile, "level_1000");
    EXPECT_EQ(data.treasureBox, 7);
    EXPECT_EQ(data.character, 1000);
    EXPECT_EQ(data.bodyFrame, "hero1000_2.png");
    EXPECT_EQ(data.portraitFrame, "hero1000_3.png");
    // The level costs 5 of the 30 stamina.
    EXPECT_EQ(profile->_action, 25);
    EXPECT_EQ(profile->_special_mode, 0);
    EXPECT_EQ(BattleRunningData::data.scoreMultiplier, 1);
    EXPECT_EQ(BattleRunningData::data.chapterNumber, 1);
    // The saved mode follows the level type: 0 for this normal level, 1 for an elite one.
    EXPECT_EQ(savedText("userdata_selected_mode"), "0");
    EXPECT_EQ(savedText("userdata_selected_character"), "1000");

    const WeaponData& m4 = data.slots[0];
    EXPECT_TRUE(m4.enabled);
    EXPECT_EQ(m4.type, 0);
    EXPECT_EQ(m4.nameId, 101);
    EXPECT_FLOAT_EQ(m4.wAtk, 80.f) << "40 x the machine-gun factor 2.0 at 25 kills";
    EXPECT_EQ(m4.wNumber, 1);
    EXPECT_FLOAT_EQ(m4.wRate, 600.f);
    EXPECT_FLOAT_EQ(m4.wAngle, 5.f);
    // Heat values are stored times 10000: 1000, 5000 and 20000 in the table become 0.1, 0.5 and
    // 2.0.
    EXPECT_FLOAT_EQ(m4.hotAdd, 0.1f);
    EXPECT_FLOAT_EQ(m4.hotCd, 0.5f);
    EXPECT_FLOAT_EQ(m4.hotTime, 2.f);
    EXPECT_EQ(m4.gunFrame, "m4_1.png");
    EXPECT_EQ(m4.iconPath, "Textures/Weapons/Icons/m4_0.pvr.ccz");
    EXPECT_EQ(m4.fireName, "m4_fire");
    EXPECT_EQ(m4.sfxName, "m4_sfx");
    EXPECT_EQ(m4.bulletName, "m4_bullet");

    const WeaponData& shotgun = data.slots[1];
    EXPECT_TRUE(shotgun.enabled);
    EXPECT_FLOAT_EQ(shotgun.wAtk, 30.f) << "no shotgun kills: the skill's base 1.5";
    EXPECT_EQ(shotgun.wNumber, 6);
    EXPECT_FLOAT_EQ(shotgun.wAoe, 300.f);
    // The third slot is off because its entry is -1, the fourth because the list has no entry for
    // it.
    EXPECT_EQ(enabledSlots(), (std::vector<bool>{true, true, false, false}));
}

// The four counters and growth steps differ so that a mix-up changes the attack: a shotgun reading
// the machine gun's 10 kills would get 1.0 + 10 x 0.1 = 2.0 instead of 3.0.
TEST_F(BattleSetup, EachWeaponTypesSkillFactorReadsItsOwnKillCounter) {
    // A skill curve per type, each growing by its own step per kill.
    loadTable<RoleSkillInfo>({"1,0,0,10000,30000,5000,0,10", "3,0,0,10000,90000,1000,0,1",
                              "4,0,0,10000,90000,10000,0,1", "5,0,0,10000,90000,2000,0,1"});
    loadTable<CharacterInfo>({line(CharacterInfo::kCells, {{0, "1000"}, {2, "hero1000"}, {9, "1"}, {10, "3"},
                                                           {11, "4"}, {12, "5"}, {19, "4"}})});
    loadTable<WeaponInfo>({
        line(WeaponInfo::kCells, {{0, "10101"}, {1, "101"}, {2, "m4"}, {5, "0"}, {11, "3;1"}, {14, "40"}}),
        line(WeaponInfo::kCells, {{0, "20101"}, {1, "201"}, {2, "spas"}, {5, "1"}, {11, "3;1"}, {14, "20"}}),
        line(WeaponInfo::kCells, {{0, "30101"}, {1, "301"}, {2, "awp"}, {5, "2"}, {11, "3;1"}, {14, "200"}}),
        line(WeaponInfo::kCells, {{0, "40101"}, {1, "401"}, {2, "rpg"}, {5, "3"}, {11, "3;1"}, {14, "100"}}),
    });
    // The new user owns only families 101 and 201, and a family that is not owned would leave its
    // slot disabled.
    profile->_weapons.insert_or_assign(301, WeaponInfoData(301, 30101, 0));
    profile->_weapons.insert_or_assign(401, WeaponInfoData(401, 40101, 0));
    RoleData& role = profile->_roles.at(0);
    role.kills0 = 10;  // machine gun: 1.0 + 0.5 per 10 kills = 1.5
    role.kills1 = 20;  // shotgun: 1.0 + 0.1 per kill = 3.0
    role.kills2 = 3;   // sniper rifle: 1.0 + 1.0 per kill = 4.0
    role.kills3 = 5;   // rocket launcher: 1.0 + 0.2 per kill = 2.0

    // The equipped list has three entries: the launcher takes the last
    // slot of a second set-up.
    const char* lists[] = {"101;201;301;", "-1;-1;401;"};
    const int slotOfType[] = {0, 1, 2, 2};
    const float factors[] = {1.5f, 3.0f, 4.0f, 2.0f};
    const float attacks[] = {40.f, 20.f, 200.f, 100.f};
    for (int type = 0; type < 4; ++type) {
        SCOPED_TRACE(type);
        // The division gives 0 for types 0 to 2 and 1 for type 3, so only the launcher uses the
        // second list, where it sits in the third slot.
        saveText("userdata_weaponids", lists[type / 3]);
        profile->_action = 30;
        ASSERT_TRUE(profile->setBattleData());
        const WeaponData slot = profile->getBattleData().slots[static_cast<size_t>(slotOfType[type])];
        ASSERT_TRUE(slot.enabled);
        EXPECT_EQ(slot.type, type);
        // The expected attacks are 60, 60, 800 and 200. The first two are equal by chance of the
        // numbers, so the type check above is what tells them apart.
        EXPECT_FLOAT_EQ(slot.wAtk, attacks[type] * factors[type]);
    }
}

// A slot is filled only when its entry is within the first three, within the character's slot
// count, and names a family the profile owns. A rejected entry leaves a gap; later ones do not
// move up.
TEST_F(BattleSetup, OnlyOwnedEquippedFamiliesWithinTheCharactersSlotsFillASlot) {
    struct Case {
        const char* list;  // nullptr: no saved list
        int character;
        std::vector<bool> enabled;
    };
    // The case without a list has to come first, because later cases save one and it would still
    // be there.
    const Case cases[] = {
        {nullptr, 1000, {false, false, false, false}},
        {"-1;201;-1", 1000, {false, true, false, false}},
        {"-1;101;201;", 1001, {false, true, false, false}},   // two slots: the third entry is not used
        {"101;301;201;", 1000, {true, false, true, false}},   // 301 is not owned
        {"101;999;-1;201;", 1002, {true, false, false, false}},  // 999 is unknown; a fourth entry is cut
        {"101;201;-1;-1;101;", 1002, {true, true, false, false}},  // a fifth entry has no slot
        {"201;101;", 4242, {false, false, false, false}},       // no such character
    };
    for (const Case& c : cases) {
        if (c.list) saveText("userdata_weaponids", c.list);
        profile->_selected_character = c.character;
        // Seven set-ups at 5 stamina each need 35, more than the 30 at the start, so the last
        // would be refused without this.
        profile->_action = 30;
        // An empty or unusable set of weapons, or even an unknown character, does not make the
        // set-up fail.
        ASSERT_TRUE(profile->setBattleData()) << (c.list ? c.list : "none");
        EXPECT_EQ(enabledSlots(), c.enabled) << (c.list ? c.list : "none") << " / " << c.character;
    }
    // The last case enabled nothing, so the 101 still found here comes from the case before.
    // Callers must look at the enabled flag before using a slot's other values.
    EXPECT_EQ(profile->getBattleData().slots[0].nameId, 101) << "a disabled slot keeps its old values";
}

// The first read saves the default list and the second reads it back. This text has no closing
// semicolon, unlike the one setWeaponIds writes, so the reader has to accept both forms.
TEST_F(BattleSetup, AMissingEquippedListIsCreatedEmpty) {
    EXPECT_EQ(profile->getWeaponIds(), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(savedText("userdata_weaponids"), "-1;-1;-1");
    EXPECT_EQ(profile->getWeaponIds(), (std::vector<int>{-1, -1, -1}));
}

// The set-up only checks that an attempt is left; the attempt is taken in updateLevelStar, when
// the level is won.
TEST_F(BattleSetup, EliteLevelsNeedAnAttemptLeftButDoNotSpendIt) {
    profile->_selected_level = 1100;
    EXPECT_EQ(profile->getEliteNumber(), 3);
    profile->setEliteNumber(0);
    EXPECT_FALSE(profile->setBattleData());
    EXPECT_EQ(toasts, std::vector<std::string>{"No elite attempts left"});
    EXPECT_EQ(profile->_action, 30);
    // What comes before the gate takes effect anyway.
    EXPECT_EQ(savedText("userdata_selected_mode"), "1");
    EXPECT_EQ(BattleRunningData::data.scoreMultiplier, 2);
    // Level 1100 is the elite level of the second chapter, which gives chapter number 2.
    EXPECT_EQ(BattleRunningData::data.chapterNumber, 2);

    profile->setEliteNumber(1);
    EXPECT_TRUE(profile->setBattleData());
    // This time the gate is passed and the elite level costs 10 stamina, 30 down to 20.
    EXPECT_EQ(profile->_action, 20);
    EXPECT_EQ(profile->getEliteNumber(), 1);
}

// The campaign set-up clears the special mode only after the stamina check, so a refusal with 4 of
// the 5 needed leaves the 1 of the endless run in place.
TEST_F(BattleSetup, TooLittleStaminaFailsAndKeepsTheModeOfTheLastRun) {
    ASSERT_TRUE(profile->setBattleDataEndless());
    EXPECT_EQ(profile->_special_mode, 1);
    profile->_action = 4;
    EXPECT_FALSE(profile->setBattleData());
    EXPECT_EQ(toasts, std::vector<std::string>{"Not enough stamina"});
    EXPECT_EQ(profile->_special_mode, 1);
    EXPECT_EQ(profile->_action, 4);
}

// The refusal comes before any stamina is spent, and the log names the id that was not found.
TEST_F(BattleSetup, AnUnknownLevelIsRefused) {
    profile->_selected_level = 4242;
    EXPECT_FALSE(profile->setBattleData());
    EXPECT_TRUE(log.said("4242"));
    EXPECT_EQ(profile->_action, 30);
}

TEST_F(BattleSetup, NextLevelAdvancesTheLevelAndTheTitle) {
    struct Case {
        int chapter, level, nextChapter, nextLevel;
    };
    // Level 9 ends a chapter; chapter 9 is the last, and 1 follows it.
    const Case cases[] = {{2, 4, 2, 5}, {1, 8, 1, 9}, {3, 9, 4, 1}, {8, 9, 9, 1}, {9, 8, 9, 9}, {9, 9, 1, 1},
                          // A title from a table row may be any int.
                          {INT_MAX, 9, 1, 1}, {2, INT_MAX, 3, INT_MAX - 8}};
    for (const Case& c : cases) {
        // The previous case moved the selection on to 1001, which has no next level, so each case
        // has to start from 1000 again.
        profile->_selected_level = 1000;
        profile->_action = 30;
        ASSERT_TRUE(profile->setBattleData());
        // The title is set between the two set-ups because setNextBattle counts on from the one in
        // the battle record.
        profile->setLevelTitle(c.chapter, c.level);
        // Neither set-up writes 7 (a normal level gives 1, an elite one 2), so finding it
        // afterwards proves that setNextBattle left the multiplier alone.
        BattleRunningData::data.scoreMultiplier = 7;
        ASSERT_TRUE(profile->setNextBattle());
        const BattleData data = profile->getBattleData();
        EXPECT_EQ(data.chapterIndex, c.nextChapter) << c.chapter << "-" << c.level;
        EXPECT_EQ(data.levelIndex, c.nextLevel) << c.chapter << "-" << c.level;
        EXPECT_EQ(data.level.id, 1001);
        EXPECT_EQ(data.levelFile, "level_1001");
        EXPECT_EQ(data.treasureBox, 8);
        // Both battles are paid for: 30 - 5 - 5.
        EXPECT_EQ(profile->_action, 20);
        EXPECT_EQ(profile->_selected_level, 1001);
        // The selected chapter counts from 0 and the chapter number from 1, so 1 here and 2 below
        // are the same chapter.
        EXPECT_EQ(profile->_selected_chapter, 1);
        EXPECT_EQ(savedText("userdata_selected_chapter"), "1");
        EXPECT_EQ(BattleRunningData::data.chapterNumber, 2);
        EXPECT_EQ(BattleRunningData::data.scoreMultiplier, 7) << "left as it was";
    }
}

TEST_F(BattleSetup, NextLevelWithoutOneSaysSoByLevelType) {
    struct Case {
        int level;
        const char* message;
    };
    for (const Case& c : {Case{1001, "No next level"}, Case{1100, "No next elite level"}}) {
        toasts.clear();
        profile->_selected_level = c.level;
        ASSERT_TRUE(profile->setBattleData());
        // Read after the first set-up has taken its cost, so that the comparison below covers
        // setNextBattle alone: without a next level it takes no stamina and keeps the selection.
        const int action = profile->_action;
        EXPECT_FALSE(profile->setNextBattle());
        EXPECT_EQ(toasts, std::vector<std::string>{c.message});
        EXPECT_EQ(profile->_action, action);
        EXPECT_EQ(profile->_selected_level, c.level);
    }
}

// The wave multipliers are written before the stamina check, so they change even when the run is
// refused. The table holds them times 10000: 15000 gives 1.5 and 20000 gives 2.0.
TEST_F(BattleSetup, EndlessSetsMultipliersEvenWithoutStaminaAndCapsTheCoins) {
    // These are static and could still hold values from an earlier run, so they are cleared to
    // make the check meaningful.
    BattleWave::_attack_m = BattleWave::_hp_m = 0;
    profile->_action = 4;
    EXPECT_FALSE(profile->setBattleDataEndless());
    EXPECT_FLOAT_EQ(BattleWave::_attack_m, 1.5f);
    EXPECT_FLOAT_EQ(BattleWave::_hp_m, 2.f);

    profile->_action = 30;
    saveText("userdata_weaponids", "101;");
    // A campaign battle goes first to fill the record with level 1000 and its box 7. The endless
    // set-up then clears the box and changes the file name but leaves the level copy, so
    // data.level does not describe an endless run.
    ASSERT_TRUE(profile->setBattleData());
    ASSERT_TRUE(profile->setBattleDataEndless());
    const BattleData data = profile->getBattleData();
    EXPECT_EQ(data.treasureBox, 0);
    EXPECT_EQ(data.levelFile, "endless_1");
    EXPECT_EQ(data.level.id, 1000) << "the level copy stays";
    EXPECT_TRUE(data.slots[0].enabled);
    EXPECT_EQ(BattleRunningData::data.coinTop, 300);
    // The campaign battle and the endless run took 5 stamina each.
    EXPECT_EQ(profile->_action, 20);
    EXPECT_EQ(profile->_special_mode, 1);
}

// A farm run has a limit on enemies as well as on coins, 40 and 250 from its row, and like the
// endless run it gives no treasure box and sets the special mode.
TEST_F(BattleSetup, FarmCapsCoinsAndEnemies) {
    ASSERT_TRUE(profile->setBattleDataFarm());
    const BattleData data = profile->getBattleData();
    EXPECT_EQ(data.levelFile, "farm_1");
    EXPECT_EQ(data.treasureBox, 0);
    EXPECT_EQ(BattleRunningData::data.coinTop, 250);
    EXPECT_EQ(BattleRunningData::data.farmTarget, 40);
    EXPECT_EQ(profile->_action, 25);
    EXPECT_EQ(profile->_special_mode, 1);
}

// setWeaponIds swaps one family for another in the saved list. A new family that is already
// equipped is refused and the text stays as it was. An old family that is not in the list is no
// failure: the result is true with nothing swapped.
TEST_F(BattleSetup, EquippingReplacesTheFirstMatchAndRefusesADuplicate) {
    struct Case {
        const char* before;
        int oldFamily, newFamily;
        bool result;
        const char* after;
    };
    // With several matches only the first changes: of the two 205 entries the second stays, and of
    // three empty slots only the first takes 301.
    const Case cases[] = {
        {"-1;-1;-1", -1, 301, true, "301;-1;-1;"},
        {"205;301;-1;", 205, 301, false, "205;301;-1;"},
        {"101;205;205;", 205, 301, true, "101;301;205;"},
        {"101;205;", 999, 301, true, "101;205;-1;"},  // a short list reads (and is written) with its empty slot
    };
    for (const Case& c : cases) {
        saveText("userdata_weaponids", c.before);
        EXPECT_EQ(profile->setWeaponIds(c.oldFamily, c.newFamily), c.result) << c.before;
        EXPECT_EQ(savedText("userdata_weaponids"), c.after) << c.before;
    }
}

// With three slots nothing is cut and the saved text stays untouched. With two, the third entry
// becomes -1 and that is saved, so family 301 stays unequipped even if a later call asks for three
// slots.
TEST_F(BattleSetup, TheSlotCountCutsTheListAndASmallOneIsWrittenBack) {
    saveText("userdata_weaponids", "101;201;301;");
    EXPECT_EQ(profile->getWeaponIdsByUp(3), (std::vector<int>{101, 201, 301}));
    EXPECT_EQ(savedText("userdata_weaponids"), "101;201;301;");
    EXPECT_EQ(profile->getWeaponIdsByUp(2), (std::vector<int>{101, 201, -1}));
    EXPECT_EQ(savedText("userdata_weaponids"), "101;201;-1;");
}

// Readers can index three entries without checking the size: a short list is filled up with -1 and
// a long one loses its fourth entry. Both read functions have to agree on this.
TEST_F(BattleSetup, TheEquippedListAlwaysReadsOneEntryASlot) {
    struct Case {
        const char* saved;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"101", {101, -1, -1}},
        {"101;201;", {101, 201, -1}},
        {"101;201;301;401;", {101, 201, 301}},
        {"", {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        saveText("userdata_weaponids", c.saved);
        EXPECT_EQ(profile->getWeaponIds(), c.ids) << c.saved;
        EXPECT_EQ(profile->getWeaponIdsByUp(3), c.ids) << c.saved;
    }
    saveText("userdata_weaponids", "a;b;c;d;e");
    // Only the size is checked, since what the entries hold for text that is not a number is left
    // open.
    EXPECT_EQ(profile->getWeaponIds().size(), 3u) << "garbage gives three entries too";
}

// setSelectedCharacter saves at once, so a second profile finds the choice without any further
// save call.
TEST_F(BattleSetup, TheSelectedCharacterIsSavedAndLoaded) {
    profile->setSelectedCharacter(1001);
    UserInfo fresh;
    fresh.preloadData();
    EXPECT_EQ(fresh._selected_character, 1001);
}

}  // namespace
}  // namespace profile_test
