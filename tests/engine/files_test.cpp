// Asset roots, the writable directory and the names that must not get out.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;

using holdline_test::readFile;
using holdline_test::writeFile;

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        files = FileUtils::getInstance();
        files->setSearchPaths({(tmp / "first").string(), (tmp / "second").string()});
        ASSERT_TRUE(files->setWritablePath((tmp / "data").string()));
    }
    void TearDown() override { files->setSearchPaths({}); }
    size_t warningsFromFiles() const { return log.problems("files"); }

    holdline_test::TempDir tmp{"files"};
    holdline_test::LogCapture log;
    FileUtils* files = nullptr;
};

TEST_F(Files, RootsAreSearchedInOrder) {
    writeFile(tmp / "first/Tables/a.csv", "from first");
    writeFile(tmp / "second/Tables/a.csv", "from second");
    writeFile(tmp / "second/Tables/b.csv", "only second");
    const std::string bytes("\x00\xff\n\r\x7f", 5);
    writeFile(tmp / "second/raw.bin", bytes);

    EXPECT_EQ(files->getStringFromFile("Tables/a.csv"), "from first");
    EXPECT_EQ(files->getStringFromFile("Tables/b.csv"), "only second");
    EXPECT_EQ(files->fullPathForFilename("Tables/b.csv"), (tmp / "second/Tables/b.csv").string());
    EXPECT_EQ(files->getDataFromFile("raw.bin"), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(files->getStringFromFile("raw.bin"), bytes);
    EXPECT_EQ(warningsFromFiles(), 0u);
}

TEST_F(Files, MissingFilesAndFoldersAreEmptyWithoutComplaint) {
    fs::create_directories(tmp / "first/Tables");
    for (const std::string name : {"nothing.txt", "Tables", "Tables/", "no/such/dir/x"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files->isFileExist(name));
        EXPECT_EQ(files->fullPathForFilename(name), "");
        EXPECT_EQ(files->getStringFromFile(name), "");
        EXPECT_TRUE(files->getDataFromFile(name).empty());
    }
    EXPECT_EQ(warningsFromFiles(), 0u);
}

TEST_F(Files, NamesReachingOutsideAreRefusedWithOneWarningEach) {
    // Real files sit where each refused name would lead, so an empty result
    // means refusal, not absence.
    writeFile(tmp / "secret", "outside");
    writeFile(tmp / "first/sub/x", "inside");
    writeFile(tmp / "outside/file", "outside");
    const std::string outsideAbsolute = (tmp / "outside/file").string();
    const std::string trickyPrefix = (tmp / "data").string() + "-evil/file";  // shares the writable prefix
    writeFile(trickyPrefix, "outside");
    const std::vector<std::string> refused = {
        "../secret", "sub/../../secret", "sub/../x", "..", "sub/..", "/etc/passwd", outsideAbsolute, trickyPrefix,
        files->getWritablePath() + "../secret", std::string("sub/x\0.png", 10), "",
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files->isSafeName(name));
        size_t before = warningsFromFiles();
        EXPECT_EQ(files->getStringFromFile(name), "");
        EXPECT_EQ(warningsFromFiles(), before + 1);
        EXPECT_TRUE(files->getDataFromFile(name).empty());
        EXPECT_FALSE(files->isFileExist(name));
        EXPECT_EQ(files->fullPathForFilename(name), "");
    }
}

TEST_F(Files, DotsInsideNamesAreNotParentSteps) {
    writeFile(tmp / "first/..data/v..1.txt", "ok");
    writeFile(tmp / "first/a/b.txt", "ab");
    for (const std::string name : {"..data/v..1.txt", "./a/b.txt", "a/./b.txt", "a//b.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(files->isSafeName(name));
        EXPECT_FALSE(files->getStringFromFile(name).empty());
    }
}

TEST_F(Files, WritablePathEndsWithSlashAndIsCreated) {
    const std::pair<std::string, std::string> cases[] = {
        {"w1/deep/er", "w1/deep/er/"},
        {"w2/deep/er/", "w2/deep/er/"},
        {"w3//x/./y", "w3/x/y/"},
    };
    for (const auto& [given, expected] : cases) {
        SCOPED_TRACE(given);
        ASSERT_TRUE(files->setWritablePath(tmp.string() + "/" + given));
        EXPECT_EQ(files->getWritablePath(), tmp.string() + "/" + expected);
        EXPECT_TRUE(fs::is_directory(files->getWritablePath()));
    }
}

TEST_F(Files, WritablePathThatCannotBeMadeIsAnError) {
    writeFile(tmp / "plain", "a file, not a folder");
    EXPECT_FALSE(files->setWritablePath((tmp / "plain/sub").string()));
    EXPECT_EQ(warningsFromFiles(), 1u);
}

TEST_F(Files, AbsolutePathsInsideTheWritableDirectoryAndRootsAreRead) {
    const std::string saved = files->getWritablePath() + "userdata_gold";
    writeFile(saved, "120");
    EXPECT_TRUE(files->isFileExist(saved));
    EXPECT_EQ(files->getStringFromFile(saved), "120");
    // A relative name is an asset name: it is not looked up in the writable directory.
    EXPECT_FALSE(files->isFileExist("userdata_gold"));

    writeFile(tmp / "second/fonts/a.ttf", "font");
    const std::string full = files->fullPathForFilename("fonts/a.ttf");
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(files->getStringFromFile(full), "font");
    EXPECT_EQ(warningsFromFiles(), 0u);
}

TEST_F(Files, AtomicWriteReplacesTheWholeFileAndLeavesNothingElse) {
    const fs::path target = fs::path(files->getWritablePath()) / "state";
    writeFile(target, "old contents that are longer than the new ones");
    // A second name for the old file: a rename leaves it untouched, an
    // in-place rewrite would change it.
    fs::create_hard_link(target, tmp / "old-link");

    ASSERT_TRUE(files->writeFileAtomically(target.string(), "new", 0600));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(readFile(tmp / "old-link"), "old contents that are longer than the new ones");
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(files->getWritablePath()))
        entries.push_back(entry.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"state"});
}

TEST_F(Files, AtomicWriteRefusesOrFailsCleanly) {
    writeFile(tmp / "outside/file", "keep");
    const std::string writable = files->getWritablePath();
    for (const std::string& path : std::vector<std::string>{(tmp / "outside/file").string(), writable + "../outside/file",
                                   std::string("relative-name"), writable + "missing-folder/file", writable}) {
        SCOPED_TRACE(path);
        size_t before = warningsFromFiles();
        EXPECT_FALSE(files->writeFileAtomically(path, "overwritten"));
        EXPECT_EQ(warningsFromFiles(), before + 1);
    }
    EXPECT_EQ(readFile(tmp / "outside/file"), "keep");
    EXPECT_TRUE(fs::is_empty(writable));
}

}  // namespace
