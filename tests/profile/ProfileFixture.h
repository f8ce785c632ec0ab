#pragma once
// A fresh writable directory, a wall clock the test sets and a small set of static
// tables for each profile test, and a fresh profile object.
//
// The tables:
//   roles 1000, 1001, 1002;
//   weapons (row: family, type, level): 10100: 101,0,0  10101: 101,0,1
//     10102: 101,0,2  20101: 201,1,1  30100: 301,2,0  9901: 99,3,1
//     100001: 1000,3,1;
//   enemies 11000 (5 points), 11001 (7 points);
//   levels 1000, 1001, 1002 (normal, free, no next level, no unlocks),
//     all in chapter 1;
//   main tasks 1 (type 2), 2 (type 4), 3 (type 1);
//   daily tasks 10 (type 1), 11 (type 15), 12 (type 3);
//   events 1000 (type 0), 1001 (type 5);
//   initial row: gold 500, stamina 30, roles 1000 (owned) and 1001,
//     weapons 10101 and 20101, main tasks 1 (progress 0) and 2 (progress 3).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/DataController.h"
#include "support/TempDir.h"

#include "profile/UserInfo.h"

class MenuScene;

namespace profile_test {

// 2024-03-01 00:00:00 UTC; day 19783.
inline constexpr int64_t kNow = 1709251200;

class ProfileFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A coded data file of the writable directory, read or written as the
    // profile does (main file, then its twin).
    static std::string savedText(const std::string& name);
    static void saveText(const std::string& name, const std::string& text);
    // The raw bytes of a file of the writable directory.
    std::string rawFile(const std::string& name) const;
    void writeRaw(const std::string& name, const std::string& bytes) const;
    bool exists(const std::string& name) const;

    // Replaces one table by rows in its file form and loads it.
    template <class Table>
    static void loadTable(std::initializer_list<std::string> rows) {
        std::vector<std::string> lines(rows);
        ASSERT_TRUE(DataController::writeStaticTable(Table::kFile, lines));
        Table::preloadInfo();
    }

    // The profile load.
    static void loadAll(UserInfo& p);

    // A new menu layer (null when it cannot be made). The menu fills its
    // counters from the process's profile, whose rules save the gold and
    // stamina as they go: this test's files of those parts are put back as
    // they were.
    MenuScene* createMenu() const;

    // Texts by id for the messages a rule shows: written under <dir>/assets,
    // which becomes the asset root. Returns the search paths it replaced.
    std::vector<std::string> useTexts(std::initializer_list<std::pair<const char*, const char*>> texts) const;
    // Catches the host toasts (how a message shows with no box on stage).
    static void catchToasts(std::vector<std::string>& out);
    // A fresh profile loaded from the saved files holds what the rules left
    // in the test's profile: the single values and the texts of the parts
    // the rules save.
    void expectReloadsSame() const;

    // A level table line.
    struct Level {
        int id;
        int type = 0;  // 0 normal, 1 elite
        int cost = 0;  // stamina
        std::vector<int> next{};
        std::vector<int> weapons{};  // unlocked by a victory
        int role = 0;                // unlocked by a victory
        int box = 0;                 // treasure box
    };
    static std::string levelRow(const Level& level);

    // A table line of count cells: the given ones, "0" elsewhere.
    static std::string line(size_t count, std::initializer_list<std::pair<size_t, std::string>> cells);
    // A weapon table line as the fixture's weapons have it: family, type
    // and level (of a family of top level 3).
    static std::string weaponRow(int id, int family, int type, int level);

    // The wall clock the profile reads; tests move it.
    int64_t now = kNow;
    holdline_test::TempDir dir{"holdline-profile"};
    std::unique_ptr<UserInfo> profile = std::make_unique<UserInfo>();
};

}  // namespace profile_test
