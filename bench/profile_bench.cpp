// Save and load of every profile part for a large profile: 200 weapon
// families, 100 main and 100 daily tasks, 100 events and 300 levels.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/CharacterInfo.h"
#include "data/ChapterInfo.h"
#include "data/DataController.h"
#include "data/EnemyInfo.h"
#include "data/LevelInfo.h"
#include "data/RoleSkillInfo.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"
#include "data/UserInitializationInfo.h"
#include "data/WeaponInfo.h"
#include "engine/FileUtils.h"
#include "profile/UserInfo.h"

namespace {

namespace fs = std::filesystem;

// Row counts for the tables and for the profile built over them. The constructor and fill() loop
// over the same constants and start from the same ids, so a changed start id has to be changed in
// both places.
constexpr int kFamilies = 200;
constexpr int kTasks = 100;
constexpr int kEvents = 100;
constexpr int kLevels = 300;
constexpr int kEnemies = 60;
constexpr int kRoles = 10;

// A table line of count cells: the given ones, "0" elsewhere.
std::string line(size_t count, std::vector<std::pair<size_t, std::string>> cells) {
    // Cell indexes count from zero and must stay below count, as all[i] is unchecked. If an index
    // is given twice, the later text stays.
    std::vector<std::string> all(count, "0");
    for (const auto& [i, text] : cells) all[i] = text;
    std::string joined;
    // A count of 4 with the cell {2, "gun"} gives "0,0,gun,0".
    for (size_t i = 0; i < count; ++i) joined += (i ? "," : "") + all[i];
    return joined;
}

// Table must have a static kFile and preloadInfo(). The file is written first because
// preloadInfo() takes no rows and has to find them there; a failed write ends the process, so no
// benchmark times a half-built world.
template <class Table>
void loadTable(std::vector<std::string> rows) {
    if (!DataController::writeStaticTable(Table::kFile, rows)) std::abort();
    Table::preloadInfo();
}

// The writable directory and the tables of a large profile.
class LargeProfileWorld {
public:
    LargeProfileWorld() {
        std::string pattern = (fs::temp_directory_path() / "holdline-profile-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real folder name only after the call.
        if (!mkdtemp(&pattern[0])) std::abort();
        _path = pattern;
        engine::FileUtils::getInstance()->setWritablePath(_path.string());

        loadTable<RoleSkillInfo>({"1,0,0,10000,10000,0,0,1"});
        std::vector<std::string> rows;
        for (int i = 0; i < kRoles; ++i)
            rows.push_back(line(CharacterInfo::kCells, {{0, std::to_string(1000 + i)}, {2, "role"}, {9, "1"}, {10, "1"}, {11, "1"}, {12, "1"}}));
        loadTable<CharacterInfo>(rows);
        rows.clear();
        // Three rows (levels 0, 1, 2) per family 100 ... 299.
        for (int f = 0; f < kFamilies; ++f)
            for (int level = 0; level < 3; ++level)
                rows.push_back(line(WeaponInfo::kCells, {{0, std::to_string((100 + f) * 100 + level)},
                                                         {1, std::to_string(100 + f)}, {2, "gun"},
                                                         {5, std::to_string(f % 4)}, {7, "s"}, {8, "f"}, {9, "b"},
                                                         {11, "2;" + std::to_string(level)}}));
        // A row id is family * 100 + level: family 100 gives 10000, 10001 and 10002, and the last
        // row of family 299 is 29902. fill() builds its weapon ids by the same rule.
        loadTable<WeaponInfo>(rows);
        rows.clear();
        for (int i = 0; i < kEnemies; ++i)
            rows.push_back(line(EnemyInfo::kCells, {{0, std::to_string(11000 + i)}, {3, "z"}, {11, "5"}}));
        loadTable<EnemyInfo>(rows);
        rows.clear();
        for (int i = 0; i < kLevels; ++i)
            rows.push_back(line(LevelInfo::kCells,
                                {{0, std::to_string(1000 + i)}, {3, "level"}, {21, ";"}, {22, ";"}, {27, ";"}}));
        loadTable<LevelInfo>(rows);
        rows.clear();
        // One chapter of ten levels each, so the load numbers them.
        for (int c = 0; c * 10 < kLevels; ++c) {
            // Chapter 0 gets "1000;1001; ... 1009;" and chapter 29 ends with 1299. The second
            // bound, i < kLevels, shortens the last chapter if kLevels is no multiple of ten.
            std::string levels;
            for (int i = c * 10; i < kLevels && i < c * 10 + 10; ++i) levels += std::to_string(1000 + i) + ";";
            rows.push_back(std::to_string(1 + c) + ",0,0," + levels + ",;,;,;");
        }
        loadTable<ChapterInfo>(rows);
        rows.clear();
        // Main tasks take ids 1 to 100, daily tasks 500 to 599 and events 2000 to 2099, the same
        // ids that fill() gives its records.
        for (int i = 0; i < kTasks; ++i)
            rows.push_back(line(TaskMissionInfo::kCells, {{0, std::to_string(1 + i)}, {2, "t"}, {4, std::to_string(i % 10)}}));
        loadTable<TaskMissionInfo>(rows);
        rows.clear();
        for (int i = 0; i < kTasks; ++i)
            rows.push_back(line(TaskDailyInfo::kCells, {{0, std::to_string(500 + i)}, {2, "t"}, {4, std::to_string(i % 15)}}));
        loadTable<TaskDailyInfo>(rows);
        rows.clear();
        for (int i = 0; i < kEvents; ++i)
            rows.push_back(line(TaskEventInfo::kCells, {{0, std::to_string(2000 + i)}, {5, std::to_string(i % 20)},
                                                        {6, "1:0:1;"}, {7, "0:0:1;"}, {8, "0:0:1;"}, {11, "on"}}));
        loadTable<TaskEventInfo>(rows);
        loadTable<UserInitializationInfo>({"1,500,0,30,1000,10001,1:0,0,0,1:1,1:1,0"});

        fill();
        // Saved once here so that the load benchmark finds its files even when a filter leaves the
        // save benchmark out.
        saveAll(_profile);
    }
    ~LargeProfileWorld() {
        // The error_code overload reports a failed removal instead of throwing, which matters in a
        // destructor, where an exception would end the process.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }

    UserInfo& profile() { return _profile; }

    // Every part in one write group: each file synced once, the folder once.
    static void saveAll(UserInfo& p) {
        // The group must be open before the first write and committed after the last. Results of
        // the single writes are not looked at; a failure shows only through commit().
        engine::FileUtils::WriteGroup group;
        // Gold and action are written from an argument, so the profile's current values are handed
        // back to it.
        p.writeGold(p._gold);
        p.writeAction(p._action);
        p.writeRole();
        p.writeWeapon();
        p.writeCheckWeapon();
        p.writeMainTask();
        p.writeDailyTask();
        p.writeEventTask();
        p.writeItem();
        p.writeEnemy();
        p.writeWeaponForKill();
        p.writeChapterLevel();
        p.writeGameData();
        p.writeGuideData();
        p.writeTipData();
        p.saveLoginInfo();
        if (!group.commit()) std::abort();
    }

    static void loadAll(UserInfo& p) { p.preloadData(); }

private:
    // Every family owned at level 2 with a seen mark, one task in ten done
    // and waiting for its claim, kills on every enemy and owned weapon.
    void fill() {
        UserInfo& p = _profile;
        p._gold = 123456;
        p._action = 99;
        p._account = "bench";
        p._password = "bench-pw";
        for (int i = 0; i < kRoles; ++i) p._roles.push_back(RoleData(1000 + i, -1, -1, -1, -1, i, i, i, i, i % 2 == 0));
        for (int f = 0; f < kFamilies; ++f) {
            // The map is keyed by family, while the record also holds the row id: family 100
            // stores 10002, the highest of its three rows.
            p._weapons.emplace(100 + f, WeaponInfoData(100 + f, (100 + f) * 100 + 2, 4102444800));
            p._checked_weapons[100 + f] = f % 2 == 0;
            p._weapon_kills.push_back(WeaponForKill((100 + f) * 100 + 2, f * 3));
        }
        for (int i = 0; i < kTasks; ++i) {
            // The third argument is true for i = 0, 10, ... 90, so ten of the hundred tasks are
            // done. Main tasks also carry a two-number list, which daily tasks go without.
            p._main_tasks.push_back(TaskData(1 + i, i, i % 10 == 0, false, {i, i + 1}));
            p._daily_tasks.push_back(TaskData(500 + i, i, i % 10 == 0, false));
        }
        for (int i = 0; i < kEvents; ++i) p._events.push_back(EventData(2000 + i, i * 10, 1, 1));
        for (int i = 0; i < 4; ++i) p._items.push_back(ItemData(1000 + i, i * 5));
        for (int i = 0; i < kEnemies; ++i) p._enemies.push_back(EnemyInfoData(11000 + i, i * 11));
        // The moduli 2, 3 and 5 vary the records, so neighbouring levels do not all produce the
        // same text.
        for (int i = 0; i < kLevels; ++i) p._levels.push_back(LevelData(1000 + i, i % 2, i % 3, i % 5, true, i, false));
        p._game_data_time = 1709251200;
        p._games = 300;
        p._wins = 200;
        // Guide and tip data come from their own readers rather than from values set here. This
        // runs before the first saveAll(), which writes both parts.
        p.readGuideData();
        p.readTipData();
    }

    fs::path _path;
    UserInfo _profile;
};

// The world is built on the first call and shared by all three benchmarks, whichever runs first.
// Each calls it before its timing loop, so the set-up is not measured. Its folder is removed when
// the static is destroyed at exit.
LargeProfileWorld& world() {
    static LargeProfileWorld instance;
    return instance;
}

void BM_SaveEveryPart(benchmark::State& state) {
    UserInfo& p = world().profile();
    for (auto _ : state) LargeProfileWorld::saveAll(p);
}
BENCHMARK(BM_SaveEveryPart)->Unit(benchmark::kMillisecond);

void BM_LoadEveryPart(benchmark::State& state) {
    // Called only for its effect: the saved files and loaded tables must exist before the loop.
    world();
    for (auto _ : state) {
        // A new profile for each iteration keeps one load from starting on the lists of the last.
        // Its construction and destruction are inside the measured time.
        UserInfo fresh;
        LargeProfileWorld::loadAll(fresh);
        benchmark::DoNotOptimize(fresh._levels.data());
    }
}
BENCHMARK(BM_LoadEveryPart)->Unit(benchmark::kMillisecond);

// The text work alone, without the files.
void BM_BuildEveryListText(benchmark::State& state) {
    UserInfo& p = world().profile();
    for (auto _ : state) {
        // Adding up the sizes uses every built string, so the work cannot be dropped. Only the ten
        // list parts are here; gold, action, game, guide, tip and login data are left out.
        size_t bytes = p.getRoleString().size() + p.getWeaponString().size() + p.getCheckWeaponString().size() +
                       p.getMainTaskString().size() + p.getDailyTaskString().size() +
                       p.getEventTaskString().size() + p.getItemString().size() + p.getEnemyString().size() +
                       p.getWeaponForKillString().size() + p.getChapterLevelString().size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_BuildEveryListText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
