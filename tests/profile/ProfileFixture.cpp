/*
 * Gives each profile test a world of its own: static tables written as files into a temporary
 * directory and loaded from there, a clock read from a field of the fixture, and helpers that read
 * and write saved files. The tables, the time source and the battle data are shared by the whole
 * process, so set-up fills them and teardown must empty them again, or the next test would see
 * them. The writable path has to be set before the tables are written. The remaining helpers watch
 * what the profile's rules save, show and reload.
 */
#include "ProfileFixture.h"

#include <filesystem>
#include <vector>

#include "battle/BattleRunningData.h"
#include "data/ChapterInfo.h"
#include "data/CharacterInfo.h"
#include "data/DataController.h"
#include "menu/MenuScene.h"
#include "data/EndlessExchangeInfo.h"
#include "data/EndlessInfo.h"
#include "data/FarmExchangeInfo.h"
#include "data/FarmInfo.h"
#include "data/ItemShopInfo.h"
#include "data/TreasureBoxInfo.h"
#include "data/EnemyInfo.h"
#include "data/LevelInfo.h"
#include "data/PayRewardInfo.h"
#include "data/RoleSkillInfo.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"
#include "data/UserInitializationInfo.h"
#include "data/WeaponInfo.h"
#include "engine/FileUtils.h"
#include "host/Bridge.h"

namespace profile_test {

// An index of count or more throws out of at(), so a wrong column stops the test at once. Cells
// are joined without quoting, so a text must hold no comma; lists inside a cell use semicolons and
// colons. line(3, {{1, "x"}}) gives 0,x,0.
std::string ProfileFixture::line(size_t count, std::initializer_list<std::pair<size_t, std::string>> cells) {
    std::vector<std::string> all(count, "0");
    for (const auto& [i, text] : cells) all.at(i) = text;
    std::string joined;
    for (size_t i = 0; i < count; ++i) joined += (i ? "," : "") + all[i];
    return joined;
}

// Level 2 gives cell 11 the text 3;2, the family's top level and then the row's own.
std::string ProfileFixture::weaponRow(int id, int family, int type, int level) {
    return line(WeaponInfo::kCells, {{0, std::to_string(id)}, {1, std::to_string(family)}, {2, "gun"},
                                     {5, std::to_string(type)}, {7, "sfx"}, {8, "fire"}, {9, "bullet"},
                                     {11, "3;" + std::to_string(level)}});
}

void ProfileFixture::SetUp() {
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(dir.string()));
    BattleRunningData::data = BattleRunningData();
    // The lambda reads now at every call, so a test that moves the field moves the clock. It holds
    // this, which is why teardown has to take it out.
    DataController::setTimeSourceForTests([this] { return now; });

    loadTable<RoleSkillInfo>({"1,0,0,10000,10000,0,0,1"});
    const auto role = [](int id) {
        return line(CharacterInfo::kCells, {{0, std::to_string(id)}, {2, "role"}, {9, "1"}, {10, "1"}, {11, "1"},
                                            {12, "1"}});
    };
    loadTable<CharacterInfo>({role(1000), role(1001), role(1002)});
    loadTable<WeaponInfo>({weaponRow(10100, 101, 0, 0), weaponRow(10101, 101, 0, 1), weaponRow(10102, 101, 0, 2),
                           weaponRow(20101, 201, 1, 1), weaponRow(30100, 301, 2, 0), weaponRow(9901, 99, 3, 1),
                           weaponRow(100001, 1000, 3, 1)});
    const auto enemy = [](int id, int point) {
        return line(EnemyInfo::kCells, {{0, std::to_string(id)}, {3, "zombie"}, {11, std::to_string(point)}});
    };
    loadTable<EnemyInfo>({enemy(11000, 5), enemy(11001, 7)});
    loadTable<LevelInfo>({levelRow({1000}), levelRow({1001}), levelRow({1002})});
    loadTable<ChapterInfo>({"1,0,0,1000;1001;1002,;,;,;"});
    const auto task = [](size_t cells, int id, int type) {
        return line(cells, {{0, std::to_string(id)}, {2, "task"}, {4, std::to_string(type)}, {6, "5"}});
    };
    loadTable<TaskMissionInfo>(
        {task(TaskMissionInfo::kCells, 1, 2), task(TaskMissionInfo::kCells, 2, 4), task(TaskMissionInfo::kCells, 3, 1)});
    loadTable<TaskDailyInfo>(
        {task(TaskDailyInfo::kCells, 10, 1), task(TaskDailyInfo::kCells, 11, 15), task(TaskDailyInfo::kCells, 12, 3)});
    const auto event = [](int id, int type) {
        return line(TaskEventInfo::kCells,
                    {{0, std::to_string(id)}, {5, std::to_string(type)}, {6, "1:0:1;1:0:2;"}, {7, "0:0:10;0:0:20;"},
                     {8, "0:0:1;0:0:2;"}, {11, "on"}});
    };
    loadTable<TaskEventInfo>({event(1000, 0), event(1001, 5)});
    // Commas part the cells, semicolons the entries of a list and colons an id from its value:
    // 1:0;2:3 is main task 1 at progress 0 and task 2 at progress 3.
    loadTable<UserInitializationInfo>({"1,500,0,30,1000;1001,10101;20101,1:0;2:3,0,0,10:100,10:1000,0"});
}

namespace {

// Empties a class-wide table: its file goes, and a load without a file
// gives no rows.
template <class Table>
void emptyTable(const holdline_test::TempDir& dir) {
    std::error_code ignored;
    std::filesystem::remove(dir / Table::kFile, ignored);
    Table::preloadInfo();
}

}  // namespace

// Also empties tables that SetUp does not load, from EndlessExchangeInfo to TreasureBoxInfo,
// because a test may load them itself. The directory is a member and still exists here, so the
// files can be removed before the reload.
void ProfileFixture::TearDown() {
    emptyTable<RoleSkillInfo>(dir);
    emptyTable<CharacterInfo>(dir);
    emptyTable<WeaponInfo>(dir);
    emptyTable<EnemyInfo>(dir);
    emptyTable<LevelInfo>(dir);
    emptyTable<ChapterInfo>(dir);
    emptyTable<TaskMissionInfo>(dir);
    emptyTable<TaskDailyInfo>(dir);
    emptyTable<TaskEventInfo>(dir);
    emptyTable<UserInitializationInfo>(dir);
    emptyTable<EndlessExchangeInfo>(dir);
    emptyTable<PayRewardInfo>(dir);
    emptyTable<FarmExchangeInfo>(dir);
    emptyTable<EndlessInfo>(dir);
    emptyTable<FarmInfo>(dir);
    emptyTable<ItemShopInfo>(dir);
    emptyTable<TreasureBoxInfo>(dir);
    DataController::setTimeSourceForTests(nullptr);
    BattleRunningData::data = BattleRunningData();
}

std::string ProfileFixture::levelRow(const Level& l) {
    // Each id is followed by a semicolon, so {1001, 1002} becomes 1001;1002;. An empty list
    // becomes a lone semicolon, so the cell is never blank.
    const auto list = [](const std::vector<int>& ids) {
        std::string cell;
        for (int id : ids) cell += std::to_string(id) + ";";
        return cell.empty() ? std::string(";") : cell;
    };
    return line(LevelInfo::kCells, {{0, std::to_string(l.id)}, {3, "level_" + std::to_string(l.id)},
                                    {5, std::to_string(l.type)}, {6, std::to_string(l.cost)}, {21, list(l.next)},
                                    {22, list(l.weapons)}, {23, std::to_string(l.role)},
                                    {25, std::to_string(l.box)}, {27, ";"}});
}

std::string ProfileFixture::savedText(const std::string& name) {
    std::string text;
    EXPECT_TRUE(DataController::readDataFromCodedFile(name, text)) << name << " does not read";
    return text;
}

void ProfileFixture::saveText(const std::string& name, const std::string& text) {
    ASSERT_TRUE(DataController::writeCodedDataToFile(name, text));
}

std::string ProfileFixture::rawFile(const std::string& name) const { return dir.read(name); }

void ProfileFixture::writeRaw(const std::string& name, const std::string& bytes) const {
    ASSERT_TRUE(dir.write(name, bytes));
}

void ProfileFixture::loadAll(UserInfo& p) { p.preloadData(); }

MenuScene* ProfileFixture::createMenu() const {
    struct Kept {
        std::string name;
        bool existed;
        std::string bytes;
    };
    std::vector<Kept> kept;
    // Gold and stamina each have a main file and a backup, so four files are noted with their
    // bytes and whether they existed. This has to happen before the menu is made.
    for (const char* part : {"userdata_gold", "userdata_action"})
        for (const std::string& name : {std::string(part), std::string(part) + ".backup"})
            kept.push_back({name, exists(name), exists(name) ? rawFile(name) : std::string()});
    MenuScene* menu = MenuScene::create();
    // A file the test had not saved yet must be absent again, not empty. This runs even when
    // create() gave null.
    for (const Kept& k : kept) {
        if (k.existed)
            writeRaw(k.name, k.bytes);
        else
            std::filesystem::remove(dir / k.name);
    }
    return menu;
}

std::vector<std::string> ProfileFixture::useTexts(
    std::initializer_list<std::pair<const char*, const char*>> texts) const {
    std::vector<std::string> previous = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({(dir / "assets").string()});
    for (const auto& [id, text] : texts) EXPECT_TRUE(dir.write(std::string("assets/TEXTID/") + id, text));
    return previous;
}

void ProfileFixture::catchToasts(std::vector<std::string>& out) {
    // Clears the whole bridge, so other methods have to be registered after this call. The handler
    // keeps a reference to out, which must live until the bridge is cleared again.
    host::Bridge::unregisterAll();
    host::Bridge::registerMethod("org.hostapp.cpp/AppActivity", "popTextTip", "(Ljava/lang/String;)V",
                                 [&out](const host::BridgeArgs& args) {
                                     out.push_back(std::get<std::string>(args.at(0)));
                                     return host::BridgeValue{};
                                 });
}

void ProfileFixture::expectReloadsSame() const {
    // A second profile is read from the files alone, so a rule that changed memory without saving
    // shows as a difference. Roles, guns, items and tasks are compared as the texts the profile
    // makes of them.
    UserInfo fresh;
    loadAll(fresh);
    EXPECT_EQ(fresh._gold, profile->_gold);
    EXPECT_EQ(fresh._action, profile->_action);
    EXPECT_EQ(fresh._action_check_time, profile->_action_check_time);
    EXPECT_EQ(fresh.getRoleString(), profile->getRoleString());
    EXPECT_EQ(fresh.getWeaponString(), profile->getWeaponString());
    EXPECT_EQ(fresh.getWeaponForKillString(), profile->getWeaponForKillString());
    EXPECT_EQ(fresh.getItemString(), profile->getItemString());
    EXPECT_EQ(fresh.getMainTaskString(), profile->getMainTaskString());
    EXPECT_EQ(fresh.getDailyTaskString(), profile->getDailyTaskString());
    EXPECT_EQ(fresh.getEventTaskString(), profile->getEventTaskString());
}

bool ProfileFixture::exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

}  // namespace profile_test
