// The packer's coded step: CSV tables and JSON levels in, coded forms out,
// and what the game's readers make of them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "data/DataController.h"
#include "engine/FileUtils.h"
#include "support/TempDir.h"
#include "tools/CodedPack.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;
using holdline_test::readFile;
using holdline_test::writeFile;

// Compares parsed values, so whitespace and the order of object members make no difference, while
// the order of array elements does. A text that fails to parse gives false, so two broken texts
// never count as equal.
bool sameJson(const std::string& a, const std::string& b) {
    rapidjson::Document da, db;
    da.Parse(a.c_str());
    db.Parse(b.c_str());
    return !da.HasParseError() && !db.HasParseError() && da == db;
}

// Reads a packaged table the way the game does: installed, then read.
Rows installedRows(const fs::path& packageRoot, const fs::path& writable, const std::string& name) {
    // FileUtils is a shared singleton, so this search path stays in force after the call. The
    // caller, or the fixture's TearDown, has to clear it before the temporary folder goes.
    engine::FileUtils::getInstance()->setSearchPaths({packageRoot.string()});
    // The writable folder must be set before copyFileToData, as the table is installed there and
    // then read back by its bare name.
    engine::FileUtils::getInstance()->setWritablePath(writable.string());
    copyFileToData(name);
    Rows rows;
    DataController::readStringLinesFromCodedFile(name, rows);
    return rows;
}

// Reads a level straight from the package, with no install step and so no writable folder. The
// name carries neither folder nor extension: "level_2_3" reaches Levels/level_2_3.level. Like
// installedRows, it leaves the search path changed.
std::string packagedLevel(const fs::path& packageRoot, const std::string& name) {
    engine::FileUtils::getInstance()->setSearchPaths({packageRoot.string()});
    std::string text;
    DataController::readLevelString(name, text);
    return text;
}

// Gives each test its own temporary folder. The in and out members are just paths, so a test has
// to put sources under in, or create it, before packing.
class CodedPack : public ::testing::Test {
protected:
    // Without this the singleton would keep searching a folder that tmp is about to delete.
    void TearDown() override { engine::FileUtils::getInstance()->setSearchPaths({}); }
    // Runs a pack that must fail and hands back its message. EXPECT rather than ASSERT lets a
    // wrongly successful pack be recorded while the caller's loop goes on.
    std::string packError() {
        std::string error;
        EXPECT_FALSE(packCodedForms(in.string(), out.string(), &error));
        return error;
    }

    // Must stay above in and out, which are initialised from it in declaration order.
    holdline_test::TempDir tmp{"holdline-pack"};
    fs::path in = tmp / "assets";
    fs::path out = tmp / "out";
};

TEST_F(CodedPack, TablesKeepTheirHeaderAndGetCrLfLineEnds) {
    // The source has bare LF ends, a blank line in the middle and no newline at its end. The
    // packed text must have four CR LF lines with the blank one dropped.
    writeFile(in / "Tables/static_table_vip.csv", "id,price,gift\n1,100,0:5;1:2\n\n2,200,3:1\n3,300,0:9");
    // Starts non-empty to show that a successful pack clears the message.
    std::string error = "stale";
    ASSERT_TRUE(packCodedForms(in.string(), out.string(), &error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(readFile(out / "Tables/static_table_vip.csv"),
              coded::encodeTable("id,price,gift\r\n1,100,0:5;1:2\r\n2,200,3:1\r\n3,300,0:9\r\n"));
    // The header is kept in the packaged file but dropped by the game's reader, so three rows come
    // back from four lines.
    EXPECT_EQ(installedRows(out, tmp / "data", "static_table_vip.csv"),
              (Rows{"1,100,0:5;1:2", "2,200,3:1", "3,300,0:9"}));
}

TEST_F(CodedPack, LevelsBecomeOneCodedLineOfTheSameJson) {
    const std::string source = "{\n  \"Scene\": 2,\n  \"Waves\": [\n    {\"Type\": \"normal\", \"WaveInfo\": \"5;4000;80;560\"}\n  ]\n}\n";
    writeFile(in / "Levels/level_2_3.json", source);
    std::string error;
    ASSERT_TRUE(packCodedForms(in.string(), out.string(), &error)) << error;
    const std::string packed = readFile(out / "Levels/level_2_3.level");
    ASSERT_FALSE(packed.empty());
    // The first newline is also the last byte, which proves there is exactly one line.
    EXPECT_EQ(packed.find('\n'), packed.size() - 1);
    const std::string json = packagedLevel(out, "level_2_3");
    EXPECT_EQ(json, "{\"Scene\":2,\"Waves\":[{\"Type\":\"normal\",\"WaveInfo\":\"5;4000;80;560\"}]}");
    // Encoding the decoded text again must give the packed bytes, so the file holds nothing but
    // the code and its newline.
    EXPECT_EQ(coded::encodeData(json) + "\n", packed);
}

TEST_F(CodedPack, NoSourcesIsNoWork) {
    // The folder exists but has no Tables or Levels in it.
    fs::create_directories(in);
    std::string error;
    EXPECT_TRUE(packCodedForms(in.string(), out.string(), &error)) << error;
}

TEST_F(CodedPack, BadSourcesStopThePackNamingFileAndLine) {
    struct Case {
        const char* file;
        std::string content;
        const char* message;
    };
    const Case cases[] = {
        {"Tables/t.csv", "id,a,b\r\n1,2,3\r\n4,,6\r\n", "Tables/t.csv line 3: empty cell 2"},
        {"Tables/t.csv", "id,a,b\n1,2,3,\n", "Tables/t.csv line 2: empty cell 4"},
        {"Tables/t.csv", "id,a,b\n,1,2\n", "Tables/t.csv line 2: empty cell 1"},
        {"Tables/t.csv", "id,a,b\n1,2,3\n\n1,2\n", "Tables/t.csv line 4: 2 cells, the header has 3"},
        {"Tables/t.csv", "id,a\n1,2,3\n", "Tables/t.csv line 2: 3 cells, the header has 2"},
        {"Tables/t.csv", "id,,b\n1,2,3\n", "Tables/t.csv line 1: empty cell 2"},
        {"Tables/t.csv", "", "Tables/t.csv line 1: no header line"},
        {"Tables/notes.txt", "id\n", "Tables/notes.txt: not a .csv source"},
        {"Levels/l.json", "{\n\"Scene\": 1,\n\"Waves\": [\n}\n", "Levels/l.json line 4: "},
        {"Levels/l.json", "[1, 2]", "Levels/l.json line 1: a level is a JSON object"},
        {"Levels/l.level", "{}", "Levels/l.level: not a .json source"},
    };
    for (const Case& c : cases) {
        // Clears the previous case's source, which would otherwise be packed again and could
        // supply the error.
        fs::remove_all(in);
        writeFile(in / c.file, c.content);
        const std::string error = packError();
        // Searching backwards from position 0 makes this a prefix test. The broken level's case
        // needs that, as it fixes the file and line but not the parser's wording after them.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.file << ": got \"" << error << "\", wanted \"" << c.message << '"';
    }
}

// The sample package the build made from assets/ reads back as its sources.
TEST(BuiltPackage, TablesAndLevelsDecodeToTheirSources) {
    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    if (!build) GTEST_SKIP() << "run through ctest to check the built package";
    const fs::path package = fs::path(build) / "assets";
    // Three steps up from tests/tools/coded_pack_test.cpp lead to the project root.
    const fs::path sources = fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
    ASSERT_TRUE(fs::exists(sources / "Tables/static_table_level_star.csv")) << sources;
    ASSERT_TRUE(fs::exists(package / "Tables/static_table_level_star.csv")) << "build the assets target";

    const holdline_test::TempDir writable("holdline-built");

    // The source's rows, without its header.
    Rows expected;
    std::ifstream source(sources / "Tables/static_table_level_star.csv");
    std::string line;
    // Skips the header, since installedRows returns none.
    std::getline(source, line);
    while (std::getline(source, line)) {
        // getline removes just the LF, so a CR LF source would leave a CR that the decoded rows
        // don't have.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) expected.push_back(line);
    }
    // Keeps the next check from passing on two empty lists.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(installedRows(package, writable.path(), "static_table_level_star.csv"), expected);

    // Compared as JSON because packing removes the source's whitespace.
    EXPECT_TRUE(sameJson(packagedLevel(package, "level_1_1"), readFile(sources / "Levels/level_1_1.json")));
    // This is a plain TEST without the fixture's TearDown, so it resets the search path itself.
    engine::FileUtils::getInstance()->setSearchPaths({});
}

}  // namespace
