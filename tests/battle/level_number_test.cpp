// Chapter numbers of the campaign levels: the numbering read from the
// chapter table, the chapter number a battle set-up stores and the chapter
// index the profile saves.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/BattleRunningData.h"
#include "data/ChapterInfo.h"
#include "data/DataController.h"
#include "data/LevelInfo.h"
#include "engine/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using Numbers = std::map<int, int>;

// "id,name,description,normal levels,elite levels,elite box 0,elite box 1";
// an empty list is written as ";" so the cell survives the load.
std::string chapter(int id, const std::string& normal, const std::string& elite) {
    return std::to_string(id) + ",0,0," + normal + "," + elite + ",;,;";
}

// A level row with its id and type; every other cell "0" or an empty list.
std::string level(int id, int type) {
    std::vector<std::string> cells(LevelInfo::kCells, "0");
    cells[0] = std::to_string(id);
    cells[3] = "level_" + std::to_string(id);
    cells[5] = std::to_string(type);
    cells[21] = cells[22] = cells[27] = ";";
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + cells[i];
    return line;
}

class LevelNumbers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(dir.string()));
        BattleRunningData::data = BattleRunningData();
    }
    void TearDown() override {
        load<ChapterInfo>({});
        load<LevelInfo>({});
    }

    template <typename Table>
    static void load(std::vector<std::string> rows) {
        ASSERT_TRUE(DataController::writeStaticTable(Table::kFile, rows));
        Table::preloadInfo();
        ASSERT_EQ(Table::infoList.size(), rows.size());
    }

    // Two chapters listed in table order 7, 3; level 1005 appears in both
    // chapters' normal lists, level 1100 is elite in chapter 7 and normal in
    // chapter 3.
    static void loadCampaign() {
        load<ChapterInfo>({chapter(7, "1000;1001;1005", "1100"), chapter(3, "1005;1100;2000", "2100;2101")});
    }

    BattleRunningData& run = BattleRunningData::data;
    holdline_test::TempDir dir{"holdline-battle-levels"};
};

TEST_F(LevelNumbers, ChaptersAreNumberedByTablePositionAndTheLaterListingWins) {
    loadCampaign();
    run.readLevelNumber();
    EXPECT_EQ(run.normalChapterOf, (Numbers{{1000, 1}, {1001, 1}, {1005, 2}, {1100, 2}, {2000, 2}}));
    EXPECT_EQ(run.eliteChapterOf, (Numbers{{1100, 1}, {2100, 2}, {2101, 2}}));
}

TEST_F(LevelNumbers, RowsWithoutAnIdAboveZeroTakeNoNumber) {
    load<ChapterInfo>({chapter(0, "900", ";"), chapter(1, "1000", ";"), chapter(-1, "901", ";"),
                       chapter(2, "2000", ";")});
    run.readLevelNumber();
    EXPECT_EQ(run.normalChapterOf, (Numbers{{1000, 1}, {2000, 2}}));
}

TEST_F(LevelNumbers, RereadingKeepsTheMapsAndAnUpdateMovesALevel) {
    loadCampaign();
    run.normalChapterOf[9999] = 5;  // a level no chapter lists
    run.readLevelNumber();
    const Numbers normal = run.normalChapterOf;
    const Numbers elite = run.eliteChapterOf;
    run.readLevelNumber();
    EXPECT_EQ(run.normalChapterOf, normal);
    EXPECT_EQ(run.eliteChapterOf, elite);
    EXPECT_EQ(run.normalChapterOf.at(9999), 5);

    // The update moves 1001 to a new third chapter and drops 1000.
    load<ChapterInfo>({chapter(7, "1005", "1100"), chapter(3, "1100;2000", "2100;2101"), chapter(8, "1001", ";")});
    run.readLevelNumber();
    EXPECT_EQ(run.normalChapterOf.at(1001), 3);
    EXPECT_EQ(run.normalChapterOf.at(1005), 1);
    EXPECT_EQ(run.normalChapterOf.at(1000), 1) << "an unlisted level keeps its old entry";
    EXPECT_EQ(run.normalChapterOf.at(9999), 5);
}

TEST_F(LevelNumbers, WithoutChaptersTheNumberingStaysAndIsReported) {
    run.normalChapterOf[1000] = 4;
    holdline_test::LogCapture log;
    run.readLevelNumber();
    EXPECT_EQ(run.normalChapterOf, (Numbers{{1000, 4}}));
    EXPECT_TRUE(run.eliteChapterOf.empty());
    EXPECT_TRUE(log.said("no chapters"));
}

// Levels: 1000 and 1005 normal, 1100 and 2100 elite, 3000 of type 2;
// 4000 normal but listed by no chapter.
class LevelLookups : public LevelNumbers {
protected:
    void SetUp() override {
        LevelNumbers::SetUp();
        loadCampaign();
        load<LevelInfo>({level(1000, 0), level(1005, 0), level(1100, 1), level(2100, 1), level(3000, 2),
                         level(4000, 0)});
        run.readLevelNumber();
        run.normalChapterOf[3000] = 6;
        run.eliteChapterOf[3000] = 9;
    }
};

TEST_F(LevelLookups, SetLevelTakesTheNumberFromTheMapOfTheLevelsType) {
    const struct {
        int levelId;
        int before;
        int chapter;
    } cases[] = {
        {1000, 5, 1},
        {1005, 5, 2},
        {1100, 5, 1},  // elite in chapter 1, though the normal map says 2
        {2100, 0, 2},
        {3000, 5, 5},  // type 2: left as it was
        {4000, 5, 0},  // listed by no chapter
    };
    for (const auto& c : cases) {
        run.chapterNumber = c.before;
        run.setLevel(c.levelId);
        EXPECT_EQ(run.chapterNumber, c.chapter) << "level " << c.levelId;
    }
    EXPECT_EQ(run.normalChapterOf.count(4000), 1u) << "a level missing from its map is entered with 0";
    EXPECT_EQ(run.normalChapterOf.at(4000), 0);
}

TEST_F(LevelLookups, ChapterIndexCountsFromZeroAndTypesAboveZeroReadTheEliteMap) {
    const struct {
        int levelId;
        int index;
    } cases[] = {
        {1000, 0}, {1005, 1}, {1100, 0}, {2100, 1},
        {3000, 8},   // type 2 reads the elite map
        {4000, -1},  // listed by no chapter
    };
    for (const auto& c : cases) EXPECT_EQ(run.getPlayableChapterIdx(c.levelId), c.index) << "level " << c.levelId;
    EXPECT_EQ(run.normalChapterOf.at(4000), 0);
}

TEST_F(LevelLookups, ALevelMissingFromTheTableTakesTheFirstRowsTypeAndIsReported) {
    run.eliteChapterOf[7777] = 3;
    holdline_test::LogCapture log;
    run.chapterNumber = 5;
    run.setLevel(7777);  // first row is 1000, a normal level
    EXPECT_EQ(run.chapterNumber, 0);
    EXPECT_EQ(run.getPlayableChapterIdx(7777), -1);
    EXPECT_TRUE(log.said("level 7777"));
}

TEST_F(LevelLookups, AnEmptyLevelTableReadsAsANormalLevel) {
    load<LevelInfo>({});
    holdline_test::LogCapture log;
    run.chapterNumber = 5;
    run.setLevel(1100);
    EXPECT_EQ(run.chapterNumber, 2) << "1100 is normal in chapter 2";
    EXPECT_EQ(run.getPlayableChapterIdx(2100), -1);
    EXPECT_TRUE(log.said("static_table_level.csv is empty"));
}

}  // namespace
