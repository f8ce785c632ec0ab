// What every static table shares: loading, the id index, short and broken
// lines, and the rebuild from a server update with its refusals. Shown on
// tables of plain integers (the endless exchanges, the level stars) and on
// one with a text column (the enemies).

#include <string>
#include <utility>
#include <vector>

#include "data/DataFixture.h"
#include "data/EndlessExchangeInfo.h"
#include "data/EnemyInfo.h"
#include "data/LevelStarInfo.h"
#include "data/TableFixture.h"
#include "profile/ServerReply.h"
#include "support/DeepJson.h"

namespace {

using namespace table_fixture;
using Exchange = EndlessExchangeInfo;

// The base SetUp runs first, then the exchange table is loaded with no file, because infoList and
// searchMap are static and would otherwise carry rows from one test into the next. A test that
// loads its own rows through load replaces that empty state.
class TablePattern : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        Exchange::preloadInfo();  // no file yet: empty
    }
    static void load(Rows rows) { table_fixture::load<Exchange>(std::move(rows)); }
    std::vector<int> ids() {
        // The 42 is a marker: getAllId has to clear the vector it is given, and if it merely
        // appended, the 42 would turn up in every comparison made through this helper.
        std::vector<int> out = {42};
        Exchange::getAllId(out);
        return out;
    }
};

TEST_F(TablePattern, MissingOrHeaderOnlyFileGivesAnEmptyTable) {
    EXPECT_TRUE(Exchange::infoList.empty());
    // A row goes in first so that the later load of a file with nothing but a header has something
    // to clear. Without it the test would pass on a table that was empty all along.
    load({"1,2,3,4,5,6,7,8,9"});
    writeData(Exchange::kFile, coded::encodeTable("id,price,itemType\r\n"));
    Exchange::preloadInfo();
    EXPECT_TRUE(Exchange::infoList.empty());
    EXPECT_TRUE(Exchange::searchMap.empty());
    EXPECT_TRUE(ids().empty());
}

TEST_F(TablePattern, EmptyTableLookupGivesTheDefaultRowAndSaysSo) {
    const Exchange row = Exchange::getInfoById(3);
    EXPECT_EQ(row.id, -1);
    EXPECT_EQ(row.price, 0);
    // The lookup must not insert the id it looks for, as operator[] on a map would do. An entry
    // added here would point at a row that does not exist.
    EXPECT_TRUE(Exchange::searchMap.empty());
    EXPECT_EQ(problemsMentioning(Exchange::kFile), 1u);
}

TEST_F(TablePattern, AbsentIdGivesTheFirstRowWithoutGrowingTheIndex) {
    load({"3,100,0,0,1000,0,0,0,0", "5,200,2,0,20,0,0,0,0"});
    // Asked twice on purpose. If the first miss left an entry for 99 in the index, the second call
    // would find that entry and could answer differently, and the size check below would see 3
    // instead of 2.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Exchange row = Exchange::getInfoById(99);
        EXPECT_EQ(row.id, 3);
        EXPECT_EQ(row.itemNumber, 1000);
    }
    EXPECT_EQ(Exchange::searchMap.size(), 2u);
    EXPECT_EQ(Exchange::getInfoById(5).price, 200);
    EXPECT_EQ(ids(), (std::vector<int>{3, 5}));
}

TEST_F(TablePattern, RepeatedIdAnswersWithTheLaterRowAndStaysListedTwice) {
    load({"7,1,0,0,0,0,0,0,0", "8,5,0,0,0,0,0,0,0", "7,2,0,0,0,0,0,0,0"});
    // infoList keeps all three lines while the index has one entry per id, so the two sizes may
    // differ. Code that walks the list meets id 7 twice, first with price 1 and then with price 2.
    EXPECT_EQ(Exchange::infoList.size(), 3u);
    EXPECT_EQ(Exchange::getInfoById(7).price, 2);
    EXPECT_EQ(ids(), (std::vector<int>{7, 8, 7}));
}

TEST_F(TablePattern, GetAllIdLeavesOutIdsOfZeroAndBelow) {
    EXPECT_TRUE(ids().empty());  // emptied although the table is empty
    // The accepted ids stay in file order. Rows 0 and -2 are still loaded and are left out just
    // when the ids are listed.
    load({"0,1,0,0,0,0,0,0,0", "3,1,0,0,0,0,0,0,0", "-2,1,0,0,0,0,0,0,0", "5,1,0,0,0,0,0,0,0"});
    EXPECT_EQ(ids(), (std::vector<int>{3, 5}));
}

TEST_F(TablePattern, OddLinesReadWithoutReachingPastTheirCells) {
    struct Case {
        const char* what;
        const char* line;
        int id, price, itemType, needscore;
        bool reported;  // a short line is logged
    };
    // Empty cells are dropped before the columns are assigned, so in the second case 5 moves into
    // price and 12 becomes the ninth value, needscore. The last case fits a reader that multiplies
    // by ten and adds the character code minus 48 without checking for digits: "3.5" gives 3, then
    // 30 - 2 = 28, then 280 + 5 = 285, and " 7" gives -16 * 10 + 7 = -153.
    const Case cases[] = {
        {"only separators", ",,,", -1, 0, 0, 0, false},
        {"an empty cell moves the rest left", "3,,5,6,7,8,9,10,11,12", 3, 5, 6, 12, false},
        {"a short line", "4,100", 4, 100, 0, 0, true},
        {"cells read with str2int", "3.5,1-2,+5,0,0,0,0,0, 7", 285, 72, -45, -153, false},
    };
    for (const Case& c : cases) {
        // The count of logged problems keeps growing over the loop, so the test compares the
        // difference made by this one line. The row is built straight from the text, without
        // touching the table.
        const size_t before = problemsMentioning(Exchange::kFile);
        const Exchange row{std::string(c.line)};
        EXPECT_EQ(row.id, c.id) << c.what;
        EXPECT_EQ(row.price, c.price) << c.what;
        EXPECT_EQ(row.itemType, c.itemType) << c.what;
        EXPECT_EQ(row.needscore, c.needscore) << c.what;
        EXPECT_EQ(problemsMentioning(Exchange::kFile) - before, c.reported ? 1u : 0u) << c.what;
    }
}

TEST_F(TablePattern, RowOfOnlySeparatorsHasIdMinusOneAndOnlyThatLookupFindsIt) {
    load({"4,1,0,0,0,0,0,0,0", ",,,"});
    EXPECT_EQ(ids(), (std::vector<int>{4}));
    // The row with id 4 is first in the table, so a miss would answer with 4. Getting -1 back
    // therefore proves that the separator row is really in the index.
    EXPECT_EQ(Exchange::getInfoById(-1).id, -1);
    EXPECT_EQ(Exchange::getInfoById(-1).price, 0);
}

TEST_F(TablePattern, RebuildReplacesTheTableAndItsFile) {
    load({"9,1,0,0,0,0,0,0,0"});
    ASSERT_TRUE(rebuild<Exchange>(R"([{"id": 3, "price": 100, "itemType": 2},
                                      {"id": 3, "price": 300, "needscore": null}])"));
    ASSERT_EQ(Exchange::infoList.size(), 2u);
    EXPECT_EQ(Exchange::getInfoById(3).price, 300);  // the later duplicate wins
    // Id 9 is no longer indexed, so the lookup falls back to the first row, which is the earlier
    // of the two rows with id 3.
    EXPECT_EQ(Exchange::getInfoById(9).id, 3);       // the old rows are gone
    // Both duplicates are written in update order, which lets a later load reach the same answer
    // for id 3. The missing keys and the null needscore are written as 0, so no cell is empty and
    // none can shift.
    EXPECT_EQ(fileLines<Exchange>(), (Rows{"3,100,2,0,0,0,0,0,0", "3,300,0,0,0,0,0,0,0"}));
}

TEST_F(TablePattern, NullOrEmptyUpdateEmptiesTheTableAndLeavesOnlyTheHeaderLine) {
    for (const char* update : {"null", "[]"}) {
        // Loaded anew in each round, so that the second update also has a row and a file to empty
        // rather than finding the work already done.
        load({"9,1,0,0,0,0,0,0,0"});
        EXPECT_TRUE(rebuild<Exchange>(update)) << update;
        EXPECT_TRUE(Exchange::infoList.empty()) << update;
        EXPECT_TRUE(Exchange::searchMap.empty()) << update;
        EXPECT_EQ(readData(Exchange::kFile), "\r\n") << update;
    }
}

TEST_F(TablePattern, MissingKeysReadAsZeroOrEmptyAndEmptyTextKeepsItsCell) {
    ASSERT_TRUE(rebuild<EnemyInfo>(R"([{"id": 4, "type": -1, "point": 0}])"));
    const EnemyInfo row = EnemyInfo::getInfoById(4);
    EXPECT_EQ(row.hp, 0);
    EXPECT_EQ(row.image, "");
    // The missing image is written as -1, since an empty cell would be dropped on reading. Then
    // the -1 of type would be taken as the image, and each later value would move one column to
    // the left.
    EXPECT_EQ(fileLines<EnemyInfo>(), Rows{"4,0,0,-1,-1,0,0,0,0,0,0,0"});
    EnemyInfo::preloadInfo();
    EXPECT_EQ(EnemyInfo::getInfoById(4).image, "-1");
    EXPECT_EQ(EnemyInfo::getInfoById(4).type, -1);  // still in its own cell
}

// A refused update changes nothing: not the rows, not the file; one log line.
class RefusedUpdate : public TablePattern {
protected:
    // The table must hold distinct ids when this is called, because the index size is compared
    // with the number of rows. The snapshots are copies taken before the rebuild, and the problem
    // count is compared as a difference, so calls can follow one another on the same table.
    template <typename Table>
    void expectRefused(const char* what, const char* json) {
        const std::vector<Table> rowsBefore = Table::infoList;
        const std::string fileBefore = readData(Table::kFile);
        const size_t problemsBefore = problemsMentioning(Table::kFile);
        EXPECT_FALSE(rebuild<Table>(json)) << what;
        EXPECT_EQ(Table::infoList, rowsBefore) << what;
        EXPECT_EQ(Table::searchMap.size(), rowsBefore.size()) << what;
        EXPECT_EQ(readData(Table::kFile), fileBefore) << what;
        EXPECT_EQ(problemsMentioning(Table::kFile) - problemsBefore, 1u) << what;
    }
};

TEST_F(RefusedUpdate, ValuesOfTheWrongKindLeaveTableAndFileAlone) {
    load({"9,1,0,0,0,0,0,0,0"});
    // In the last case two good elements come before the bad one, so a rebuild that applied
    // elements as it read them would be caught. 3000000000 lies above 2147483647, the largest
    // 32-bit signed value, and must be refused rather than wrapped.
    const struct {
        const char* what;
        const char* json;
    } exchangeCases[] = {
        {"an object, not an array", R"({"id": 3})"},
        {"a number, not an array", "7"},
        {"a text, not an array", R"("[]")"},
        {"an element that is no object", R"([{"id": 3}, 4])"},
        {"an integer given as text", R"([{"id": "3"}])"},
        {"an integer given as real", R"([{"id": 3, "price": 1.5}])"},
        {"an integer given as boolean", R"([{"id": 3, "price": true}])"},
        {"an integer beyond 32 bits", R"([{"id": 3, "price": 3000000000}])"},
        {"the fault in a later element", R"([{"id": 3}, {"id": 4}, {"id": 5, "nextId": [1]}])"},
    };
    for (const auto& c : exchangeCases) expectRefused<Exchange>(c.what, c.json);

    // The accepted update gives the refusal below a row and a file to preserve. It also shows that
    // this column wants its number in quotes: "10301" passes and the bare 10301 does not.
    ASSERT_TRUE(rebuild<LevelStarInfo>(R"([{"id": 1, "description": "10301"}])"));
    expectRefused<LevelStarInfo>("a numeric text given as integer", R"([{"id": 2, "description": 10301}])");

    ASSERT_TRUE(rebuild<EnemyInfo>(R"([{"id": 11000, "image": "zombie_0"}])"));
    // The file separates cells with commas and rows with line ends, so a text holding either of
    // them could not be read back as one cell.
    const struct {
        const char* what;
        const char* json;
    } enemyCases[] = {
        {"a text given as integer", R"([{"id": 1, "image": 5}])"},
        {"a text holding a comma", R"([{"id": 1, "image": "a,b"}])"},
        {"a text holding a line break", R"([{"id": 1, "image": "a\nb"}])"},
    };
    for (const auto& c : enemyCases) expectRefused<EnemyInfo>(c.what, c.json);
}

TEST_F(RefusedUpdate, AnUpdateNestedDeeperThanAnyStackChangesNothing) {
    load({"9,1,0,0,0,0,0,0,0"});
    const std::string fileBefore = readData(Exchange::kFile);
    // Updates arrive as the "data" of a server reply.
    const std::string closed =
        holdline_test::deeplyNested(R"({"resultCode":1,"data":[{"id":3,"price":)", true, "}]}");
    const ServerReply reply(closed.c_str());
    // Asserted first, so that the refusal below comes from the table looking at the data and not
    // from a reply that failed to parse.
    ASSERT_EQ(reply.code(), 1);
    EXPECT_FALSE(Exchange::rebuildInfo(reply.data()));
    EXPECT_EQ(ids(), std::vector<int>{9});
    EXPECT_EQ(readData(Exchange::kFile), fileBefore);

    // The same nesting without its closing part. The reply then reports code 0, where the closed
    // text above reported 1.
    const std::string cut = holdline_test::deeplyNested(R"({"resultCode":1,"data":[{"id":3,"price":)", false);
    EXPECT_EQ(ServerReply(cut.c_str()).code(), 0) << "unreadable: no success, so no update applies";
}

}  // namespace
