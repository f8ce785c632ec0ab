#pragma once
// A fresh battle for each test: a fresh engine in stepped mode, a world node
// on stage, an asset root of its own for level files, empty running data,
// kill records, shot records and wave list, and every style counter at 0.
//
// Levels are written in their packaged (coded) form; tables are filled in
// memory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/EnemyWave.h"
#include "engine/Node.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace battle_test {

// Replaces a table's rows (ids taken from the rows).
template <class Table>
void setRows(std::vector<Table> rows) {
    Table::infoList = std::move(rows);
    Table::searchMap.clear();
    for (size_t i = 0; i < Table::infoList.size(); ++i)
        Table::searchMap[Table::infoList[i].id] = static_cast<int>(i);
}

class BattleFixture : public holdline_test::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // "Levels/<name>.level" holding json in the level form, on one line.
    void writeLevel(const std::string& name, const std::string& json) const;
    // writeLevel, then EnemyWave::loadWave into header.
    void load(const std::string& json);
    // A level of the given wave objects, with an empty header.
    static std::string levelOf(const std::vector<std::string>& waves);
    // The waves read, in order.
    static const std::vector<EnemyWave*>& waves() { return EnemyWave::currentBattleList; }
    // One battle frame as the battle runs it: the clock ticks by dt, the
    // waves whose begin time the battle time has passed start, in file
    // order, and every started wave steps with the scaled frame time.
    void frame(float dt = 1.f / 60.f);
    // Starts the waves again from the first, as a restart does.
    void restart() { _started = 0; }

    engine::Node* world = nullptr;
    BattleOptions* header = nullptr;
    holdline_test::TempDir dir{"holdline-battle"};

private:
    std::vector<std::string> _oldSearchPaths;
    size_t _started = 0;
};

}  // namespace battle_test
