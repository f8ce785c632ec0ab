// Workers read the tables while the main thread does: a lookup, even of an
// id the table lacks, must not change the table.

#include <string>
#include <thread>
#include <vector>

#include "data/DataFixture.h"
#include "data/EnemyInfo.h"

namespace {

using TableLookupThreads = DataFixture;

TEST_F(TableLookupThreads, LookupsFromManyThreadsLeaveTheIndexAsItWas) {
    std::vector<std::string> rows;
    for (int i = 0; i < 50; ++i)
        rows.push_back(std::to_string(11000 + i) + ",22000,22100,zombie,0,100,5,0,40,10000,0," + std::to_string(i));
    ASSERT_TRUE(DataController::writeStaticTable(EnemyInfo::kFile, rows));
    EnemyInfo::preloadInfo();

    std::vector<std::thread> workers;
    std::vector<long> sums(4, 0);
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([w, &sums] {
            for (int i = 0; i < 2000; ++i) {
                // Every other lookup is of an id that no row holds.
                const int id = (i % 2) ? 11000 + i % 50 : 90000 + w * 2000 + i;
                sums[w] += EnemyInfo::getInfoById(id).point;
            }
        });
    for (std::thread& t : workers) t.join();

    EXPECT_EQ(EnemyInfo::searchMap.size(), 50u);
    for (long sum : sums) EXPECT_EQ(sum, sums[0]);
}

}  // namespace
