// The install, the table readers and the helpers run on worker threads at
// the same time without sharing scratch state.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "data/DataController.h"
#include "data/DataFixture.h"

namespace {

using DataThreads = DataFixture;

// Runs the table install on one thread while four others write, read, cut and convert their own
// values, and the main thread keeps switching the clock. Each value carries its thread and round,
// such as "2:17", so scratch state shared between calls would show up as a wrong result. The
// installed table is read only after the join.
TEST_F(DataThreads, HelpersOnManyThreadsAtOnce) {
    for (const std::string& name : DataController::staticTableFiles())
        writeAsset("Tables/" + name, coded::encodeTable("id,name\r\n1,a\r\n2,b\r\n"));
    writeAsset("Levels/level_1_1.level", coded::encodeData("{\"Scene\":1}"));
    writeAsset("TEXTID/10136", "a(b");

    // Workers only count their failures, and the one check on the count is made after they have
    // finished.
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    workers.emplace_back([&] {
        if (!DataController::tableTranslation()) ++failures;
    });
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&, t] {
            // One file per thread: a value that reads back wrong can't be another thread's
            // ordinary save.
            const std::string name = "userdata_thread" + std::to_string(t);
            for (int i = 0; i < 200; ++i) {
                const std::string value = std::to_string(t) + ":" + std::to_string(i);
                std::string back;
                if (!DataController::writeCodedDataToFile(name, value) ||
                    !DataController::readDataFromCodedFile(name, back) || back != value)
                    ++failures;
                std::string level;
                DataController::readLevelString("level_1_1", level);
                if (level != "{\"Scene\":1}") ++failures;
                if (DataController::readStrFromId(10136) != "a\n\nb") ++failures;
                std::vector<std::string> pieces;
                DataController::cutStringByFlag(value, pieces, ':');
                if (pieces.size() != 2 || DataController::str2int(pieces[1]) != i) ++failures;
                // Holds for the real clock and for the test clock's 5000 alike, so the switching
                // below can't fail it by itself.
                if (DataController::GetCurrentS() < 1000) ++failures;
            }
        });
    }
    // The test clock may be switched while workers read it.
    for (int i = 0; i < 100; ++i) {
        DataController::setTimeSourceForTests([] { return int64_t(5000); });
        DataController::setTimeSourceForTests(nullptr);
    }
    for (std::thread& w : workers) w.join();
    EXPECT_EQ(failures.load(), 0);

    std::vector<std::string> rows;
    DataController::readStringLinesFromCodedFile("static_table_weapon.csv", rows);
    // The header line isn't among the rows, and the line ends are stripped.
    EXPECT_EQ(rows, (std::vector<std::string>{"1,a", "2,b"}));
    EXPECT_FALSE(DataController::needToCopy());
}

}  // namespace
