#pragma once
// Column groups that two tables share, declared and read in one place. A row
// class derives from the group next to StaticTableRecord and adds its own
// columns; read() takes the group's cells, and line() writes them back
// (with any cell of the row's own written in between).

#include <cstddef>
#include <string>
#include <tuple>

#include "data/StaticTableRecord.h"

// The endless and the farm modes. Cells 0-3 and 5-13 are the entry columns;
// cell 4 belongs to the row (the endless mode; not kept by the farm). The
// reward columns close the row and start where the row says.
struct ModeColumns {
    int id = -1;
    int name = 0;  // text ids
    int description = 0;
    int descriptionB = 0;
    int type = 0;  // difficulty class 2, 3 or 4
    int typeDay = 0;
    int unlockStar = 0;
    std::string image;
    int costPower = 0;
    int dayTimes = 0;
    int priceType = 0;
    int rePrice = 0;
    int reTimes = 0;
    int rewardType0 = 0;
    int reward0 = 0;
    int rewardType1 = 0;
    int reward1 = 0;
    int rewardType2 = 0;
    int reward2 = 0;
    int rewardParameter = 0;
    std::string levelFile;
    int maxGet = 0;

protected:
    ModeColumns() = default;
    explicit ModeColumns(table::JsonFields& json);
    void read(const table::Cells& cells, size_t firstReward);
    // Cells 0-13, with cell4 in cell 4.
    table::Line entryLine(int cell4) const;
    table::Line& addRewards(table::Line& line) const;
    auto columns() const {
        return std::tie(id, name, description, descriptionB, type, typeDay, unlockStar, image, costPower, dayTimes,
                        priceType, rePrice, reTimes, rewardType0, reward0, rewardType1, reward1, rewardType2, reward2,
                        rewardParameter, levelFile, maxGet);
    }
};

// The main and the daily tasks: cells 0-10.
struct TaskColumns {
    int id = -1;
    int name = 0;  // text id of the title
    std::string image;
    int description = 0;  // text id
    int missionType = 0;  // which reports advance the task
    int missionCondition = 0;
    int condition = 0;  // the target
    int rewardType0 = 0;
    int reward0 = 0;
    int rewardType1 = 0;
    int reward1 = 0;

protected:
    TaskColumns() = default;
    explicit TaskColumns(table::JsonFields& json);
    void read(const table::Cells& cells);
    table::Line line() const;
    auto columns() const {
        return std::tie(id, name, image, description, missionType, missionCondition, condition, rewardType0, reward0,
                        rewardType1, reward1);
    }
};

// The endless and the farm exchanges: cells 0-5.
struct ExchangeColumns {
    int id = -1;
    int price = 0;  // mode coins asked
    int itemType = 0;
    int itemId = 0;
    int itemNumber = 0;
    int nextId = 0;

protected:
    ExchangeColumns() = default;
    explicit ExchangeColumns(table::JsonFields& json);
    void read(const table::Cells& cells);
    table::Line line() const;
    auto columns() const { return std::tie(id, price, itemType, itemId, itemNumber, nextId); }
};
