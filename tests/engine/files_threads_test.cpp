// A write group's commit syncs its files on several threads at once; what
// each sync found comes back to the committing thread.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;
using holdline_test::readFile;
using holdline_test::writeFile;

TEST(FilesThreads, GroupsCommittedOnTwoThreadsAtOnceEachLandWhole) {
    holdline_test::TempDir tmp{"files-threads"};
    holdline_test::LogCapture log;
    FileUtils* files = FileUtils::getInstance();
    ASSERT_TRUE(files->setWritablePath((tmp / "data").string()));
    const fs::path data = files->getWritablePath();
    fs::create_directories(data / "left");
    fs::create_directories(data / "right");
    // A folder with a file in it stands where one target of the left group
    // goes: no rename replaces it.
    writeFile(data / "left/part7/inside", "kept");

    bool committed[2] = {true, true};
    auto save = [&](int side) {
        const fs::path folder = data / (side == 0 ? "left" : "right");
        FileUtils::WriteGroup group(folder.string());
        for (int i = 0; i < 30; ++i)
            files->writeFileAtomically((folder / ("part" + std::to_string(i))).string(), std::to_string(side * 100 + i));
        committed[side] = group.commit();
    };
    std::thread other(save, 1);
    save(0);
    other.join();

    EXPECT_FALSE(committed[0]);
    EXPECT_TRUE(committed[1]);
    EXPECT_EQ(log.problems("files"), 1u);
    EXPECT_EQ(readFile(data / "left/part7/inside"), "kept");
    for (int side = 0; side < 2; ++side) {
        const fs::path folder = data / (side == 0 ? "left" : "right");
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        EXPECT_EQ(names.size(), 30u) << "the targets and nothing else";
        for (int i = 0; i < 30; ++i) {
            if (side == 0 && i == 7) continue;
            EXPECT_EQ(readFile(folder / ("part" + std::to_string(i))), std::to_string(side * 100 + i));
        }
    }
}

}  // namespace
