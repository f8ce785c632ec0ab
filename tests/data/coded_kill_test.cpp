// The twin scheme under a killed process: a writer (this program started
// again in writer mode) rewrites one coded file in a loop and is killed at
// random moments, its first write after each restart included; every read
// afterwards must give one complete value. The temporaries the kills leave
// go at the next launch's clean-up.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "data/DataController.h"
#include "data/DataFixture.h"
#include "engine/FileUtils.h"
#include "support/CodedKillRun.h"

namespace {

namespace fs = std::filesystem;
using holdline_test::CodedKillRun;

const holdline_test::CodedKillWriterMode g_writerMode;

// The rounds run in memory when the machine has a memory file system: a
// kill ends the process the same way there, and no disk sync slows the
// writes down on a busy machine.
class CodedKill : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        std::string pattern = "/dev/shm/holdline-kill-XXXXXX";
        if (fs::is_directory("/dev/shm") && mkdtemp(&pattern[0])) {
            memory = pattern;
            data = memory;
            ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(memory.string()));
        }
    }
    void TearDown() override {
        std::error_code ec;
        if (!memory.empty()) fs::remove_all(memory, ec);
        DataFixture::TearDown();
    }
    fs::path memory;
};

TEST_F(CodedKill, EveryReadAfterAKillIsOneCompleteValue) {
    const CodedKillRun::Result result = CodedKillRun::run(data.string(), 200, 12345);
    EXPECT_EQ(result.kills, 200);
    EXPECT_EQ(result.valuesLost, 0) << result.firstLoss;
    EXPECT_GT(result.midWrite, 0) << "no kill landed inside a write";
    RecordProperty("kills_inside_a_write", result.midWrite);

    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "userdata_weapon" || name == "userdata_weapon.backup") << name << " was left behind";
    }
}

// The first save of a file, killed: the launch after it finds the whole
// value or no file (and starts from its defaults), and saves again.
TEST_F(CodedKill, AFirstWriteKilledLeavesAWholeValueOrNone) {
    const CodedKillRun::Result result = CodedKillRun::runFirstWrites(data.string(), 100, 777);
    EXPECT_EQ(result.kills, 100);
    EXPECT_EQ(result.valuesLost, 0) << result.firstLoss;
    EXPECT_GT(result.midWrite, 0) << "no kill landed inside a write";
    RecordProperty("kills_inside_a_write", result.midWrite);
    RecordProperty("kills_before_any_copy_was_whole", result.readNothing);
}

}  // namespace
