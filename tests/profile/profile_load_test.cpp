// The profile load: a first start on the sample package, a second load in
// the same process, and the level reader's presets over small tables.

#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "battle/BattleRunningData.h"
#include "data/LevelInfo.h"
#include "data/TaskMissionInfo.h"
#include "support/LogCapture.h"
#include "support/SamplePackage.h"

namespace profile_test {
namespace {

// The first start: the built sample package installed and loaded as the
// login scene does it, no profile part saved yet.
class FirstStart : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        holdline_test::searchBuiltPackage("Tables", &searchPaths);
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(DataController::tableTranslation());
        UserInfo::preloaStatic();
        profile->_token = "token-of-the-session";
        profile->preloadData();
    }
    void TearDown() override {
        holdline_test::leaveBuiltPackage(searchPaths);
        ProfileFixture::TearDown();
    }
    std::vector<std::string> searchPaths;
};

TEST_F(FirstStart, TakesTheInitialRowAndTheFixedDefaults) {
    const UserInfo& p = *profile;
    EXPECT_EQ(p._gold, 5000);
    EXPECT_EQ(p._action, 60);
    EXPECT_EQ(p._action_max, 120);
    EXPECT_EQ(p._diamond, -1);
    EXPECT_EQ(p._login_type, -1);
    EXPECT_EQ(p._selected_character, 1000);
    EXPECT_EQ(p._selected_chapter, 0);
    EXPECT_EQ(p._save_version, 0);
    EXPECT_EQ(p._token, "token-of-the-session");
    EXPECT_EQ(p._items, (std::vector<ItemData>{{1000, 0}, {1001, 0}, {1002, 0}, {1003, 0}}));

    // Roles 1000 (owned), 1001, 1002 and 1003 from the initial row; the
    // three not owned raise the roles' red point.
    ASSERT_EQ(p._roles.size(), 4u);
    EXPECT_TRUE(p._roles[0].owned);
    for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(p._roles[i].owned) << i;
    EXPECT_EQ(p._roles[3].id, 1003);
    EXPECT_EQ(p._tip_data.at(0), 3);

    // The chapter numbering is read for the battle.
    EXPECT_EQ(BattleRunningData::data.getPlayableChapterIdx(1003), 0);
    EXPECT_EQ(BattleRunningData::data.getPlayableChapterIdx(1101), 0);
}

TEST_F(FirstStart, PresetsEveryLevelWonExceptTheFirstAndHandsOverTheirUnlocks) {
    UserInfo& p = *profile;
    std::vector<int> ids;
    LevelInfo::getAllId(ids);
    ASSERT_EQ(ids.size(), p._levels.size());
    for (int id : ids) {
        const LevelData level = p.getLevelDataById(id);
        EXPECT_EQ(level.id, id);
        EXPECT_TRUE(level.unlocked) << id;
        const bool first = id == 1000;
        EXPECT_EQ(level.star1 && level.star2 && level.star3, !first) << id;
        EXPECT_EQ(level.star1 || level.star2 || level.star3, !first) << id;
        EXPECT_EQ(level.clears, first ? 0 : 1) << id;
    }
    // Normal levels 1001 to 1017 with three stars each; the elite ones do
    // not count.
    EXPECT_EQ(p._total_stars, 51);

    // The unlock weapons of 1001, 1003 and 1004 replace the level 0 rows of
    // the initial list; level 1000 (no stars) hands over nothing.
    EXPECT_EQ(p.getWeaponIdByName(201), 20101);
    EXPECT_EQ(p.getWeaponIdByName(301), 30101);
    EXPECT_EQ(p.getWeaponIdByName(401), 40101);
    EXPECT_EQ(p.getWeaponIdByName(101), 10101);
}

TEST_F(FirstStart, ASecondLoadChangesOnlyTheFarmTime) {
    UserInfo& p = *profile;
    const std::string roles = p.getRoleString(), weapons = p.getWeaponString(), kills = p.getWeaponForKillString(),
                      items = p.getItemString(), main = p.getMainTaskString(), daily = p.getDailyTaskString(),
                      events = p.getEventTaskString(), levels = p.getChapterLevelString(),
                      enemies = p.getEnemyString();
    const auto tips = p._tip_data;
    const int stars = p._total_stars;
    const int64_t gameTime = p._game_data_time;

    now += 1000;
    p._diamond = 40;
    p._login_type = 2;
    p.preloadData();

    EXPECT_EQ(p.getRoleString(), roles);
    EXPECT_EQ(p.getWeaponString(), weapons);
    EXPECT_EQ(p.getWeaponForKillString(), kills);
    EXPECT_EQ(p.getItemString(), items);
    EXPECT_EQ(p.getMainTaskString(), main);
    EXPECT_EQ(p.getDailyTaskString(), daily);
    EXPECT_EQ(p.getEventTaskString(), events);
    EXPECT_EQ(p.getChapterLevelString(), levels);
    p._total_kills = 0;
    EXPECT_EQ(p.getEnemyString(), enemies);
    EXPECT_EQ(p._tip_data, tips);
    EXPECT_EQ(p._total_stars, stars);
    EXPECT_EQ(p._game_data_time, gameTime) << "the game data part was saved by the first load";
    EXPECT_EQ(p._farm_data_time, now) << "the farm part is never saved";
    EXPECT_EQ(p._diamond, -1);
    EXPECT_EQ(p._login_type, -1);
}

// The level reader over the fixture's small tables.
class LevelReader : public ProfileFixture {};

TEST_F(LevelReader, ASavedPartDecidesStarsAndWhichUnlocksAreHandedOver) {
    loadTable<LevelInfo>({levelRow({1000}), levelRow({1001, 0, 0, {}, {30100}, 1002}),
                          levelRow({1002, 0, 0, {}, {20101}, 0})});
    // 1001 saved with star 1 clear: its unlocks are not handed over.
    saveText("userdata_chapterlevel", ";1001:0:1:1:1:2:0;1002:1:0:0:1:1:0;");
    profile->preloadData();
    EXPECT_EQ(profile->getWeaponIdByName(301), -1);
    for (const RoleData& role : profile->_roles) EXPECT_NE(role.id, 1002);
    EXPECT_EQ(profile->getWeaponIdByName(201), 20101);
    // 1000 not named by the part keeps the preset: three stars.
    EXPECT_TRUE(profile->getLevelDataById(1000).star3);
    EXPECT_EQ(profile->_total_stars, 3 + 2 + 1);
}

TEST_F(LevelReader, ATableWithoutLevel1000KeepsEveryPreset) {
    loadTable<LevelInfo>({levelRow({2000}), levelRow({2001})});
    profile->preloadData();
    ASSERT_EQ(profile->_levels.size(), 2u);
    for (const LevelData& level : profile->_levels) {
        EXPECT_TRUE(level.star1 && level.star2 && level.star3) << level.id;
        EXPECT_EQ(level.clears, 1) << level.id;
    }
    EXPECT_EQ(profile->_total_stars, 6);
}

TEST_F(LevelReader, AnEmptyLevelTableGivesNoLevels) {
    loadTable<LevelInfo>({});
    profile->preloadData();
    EXPECT_TRUE(profile->_levels.empty());
    EXPECT_EQ(profile->_total_stars, 0);
    EXPECT_EQ(profile->getLevelDataById(1000).unlocked, false);
}

TEST_F(LevelReader, TheStarTotalIsTheProgressOfMainTasksOfType2) {
    profile->preloadData();
    // Main task 1 is of type 2: the star total (1001 and 1002, three each).
    EXPECT_EQ(profile->_main_tasks.at(0).progress, 6);
}

TEST_F(LevelReader, AReloadTakesTheAccountFromItsFilesAndKeepsTheToken) {
    profile->setRegisterData("player-one", "s3cret", "Nick");
    ASSERT_TRUE(profile->saveLoginInfo());
    profile->_token = "token";
    profile->_user_id = "77";
    profile->preloadData();
    EXPECT_EQ(profile->getAccount(), "player-one");
    EXPECT_EQ(profile->getPassword(), "s3cret");
    EXPECT_EQ(profile->_nickname, "");
    EXPECT_EQ(profile->_user_id, "");
    EXPECT_EQ(profile->_token, "token");

    profile->setQuickRegisterData();
    EXPECT_EQ(profile->getAccount(), "");
    EXPECT_EQ(profile->getPassword(), "");
}

}  // namespace
}  // namespace profile_test
