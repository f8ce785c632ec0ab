// Loading all 22 static tables in the login worker's order, from the sample
// package's tables scaled up to 1,000 rows each (the rows repeated, each
// copy with its id moved into a block of its own).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/ChapterInfo.h"
#include "data/CharacterInfo.h"
#include "data/DataController.h"
#include "data/EndlessExchangeInfo.h"
#include "data/EndlessInfo.h"
#include "data/EnemyInfo.h"
#include "data/FarmExchangeInfo.h"
#include "data/FarmInfo.h"
#include "data/GuideInfo.h"
#include "data/ItemShopInfo.h"
#include "data/LevelInfo.h"
#include "data/LevelStarInfo.h"
#include "data/PayRewardInfo.h"
#include "data/RoleSkillInfo.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"
#include "data/TreasureBoxInfo.h"
#include "profile/UserInfo.h"
#include "data/UpdateInfo.h"
#include "data/UserInitializationInfo.h"
#include "data/VipBuyInfo.h"
#include "data/VipInfo.h"
#include "data/WeaponInfo.h"
#include "engine/FileUtils.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kRows = 1000;

// The rows of a CSV source, without its header.
std::vector<std::string> sourceRows(const fs::path& file) {
    // A file that cannot be opened gives an empty list, which the row count check in ScaledPackage
    // then turns into an abort.
    std::vector<std::string> rows;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF line ending, which would otherwise become
        // part of the last cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) rows.push_back(line);
    }
    return rows;
}

// Repeats the rows in turn until there are kRows; an empty source stays empty. With 3 source rows,
// k = 7 takes row 1 in copy 2 and adds 2,000,000 to its id. Ids stay distinct while the source ids
// are distinct and lie from 0 to 999,999.
std::vector<std::string> scaled(const std::vector<std::string>& rows) {
    std::vector<std::string> out;
    for (size_t k = 0; k < kRows && !rows.empty(); ++k) {
        const std::string& row = rows[k % rows.size()];
        // Each row needs a comma after its id: without one, row.substr(comma) throws.
        const size_t comma = row.find(',');
        const long id = std::atol(row.substr(0, comma).c_str()) + static_cast<long>(k / rows.size()) * 1000000L;
        out.push_back(std::to_string(id) + row.substr(comma));
    }
    return out;
}

class ScaledPackage {
public:
    ScaledPackage() {
        std::string pattern = (fs::temp_directory_path() / "holdline-tables-bench-XXXXXX").string();
        if (!mkdtemp(&pattern[0])) std::abort();
        _dir = pattern;
        engine::FileUtils::getInstance()->setWritablePath(_dir.string());
        // The path comes from where this source was compiled, two folders up, so the source tree
        // must still be there at run time.
        const fs::path sources = fs::path(__FILE__).parent_path().parent_path() / "assets" / "Tables";
        for (const std::string& name : DataController::staticTableFiles()) {
            std::vector<std::string> rows = scaled(sourceRows(sources / name));
            if (rows.size() != kRows || !DataController::writeStaticTable(name, rows)) std::abort();
        }
    }
    ~ScaledPackage() {
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

private:
    fs::path _dir;
};

void BM_PreloadAllTables(benchmark::State& state) {
    // Built before the loop, so writing the tables is not timed, and kept until the end because
    // every iteration reads them again.
    ScaledPackage package;
    for (auto _ : state) {
        UserInfo::preloaStatic();
        benchmark::DoNotOptimize(EnemyInfo::infoList.data());
    }
    // Exactly kRows after many loads also shows that a load replaces the old list instead of
    // adding to it.
    if (EnemyInfo::infoList.size() != kRows || WeaponInfo::infoList.size() != kRows) state.SkipWithError("short table");
    // The 22 must follow the number of static tables; one iteration counts as 22,000 rows.
    state.SetItemsProcessed(state.iterations() * 22 * static_cast<int64_t>(kRows));
}
BENCHMARK(BM_PreloadAllTables)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
