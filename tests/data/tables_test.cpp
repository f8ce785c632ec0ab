// Table files and the first-run install.

#include <filesystem>
#include <string>
#include <vector>

#include "data/DataController.h"
#include "data/DataFixture.h"
#include "data/EnemyInfo.h"
#include "data/WeaponInfo.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;

class TableFiles : public DataFixture {
protected:
    // Codes the whole text, stores it as a table and reads it back. The row put in beforehand must
    // vanish even when the file yields none, so each case also checks that the reader clears its
    // output.
    Rows rowsOf(const std::string& plainFile) {
        writeData("static_table_level_star.csv", coded::encodeTable(plainFile));
        Rows rows = {"left over"};
        DataController::readStringLinesFromCodedFile("static_table_level_star.csv", rows);
        return rows;
    }
};

TEST_F(TableFiles, ReaderSkipsTheHeaderAndBlankLines) {
    struct Case {
        const char* what;
        std::string file;
        Rows expected;
    };
    // The first line is the header even when it is empty: were it skipped as blank, 1,0 would be
    // taken for the header and lost. A row counts once a break follows it, so the unfinished 2,1
    // is dropped. CR LF, a lone LF and a lone CR each end a line.
    const Case cases[] = {
        {"two rows", "id,type\r\n1,0\r\n2,1\r\n", {"1,0", "2,1"}},
        {"blank lines", "id,type\r\n\r\n1,0\r\n\r\n\n2,1\r\n\r\n", {"1,0", "2,1"}},
        {"lone LF and CR breaks", "id,type\n1,0\r2,1\n", {"1,0", "2,1"}},
        {"empty header line", "\r\n1,0\r\n", {"1,0"}},
        {"last row without a break", "id,type\r\n1,0\r\n2,1", {"1,0"}},
        {"no break at all", "id,type", {}},
        {"empty file", "", {}},
        {"spaces and high bytes kept", "h\r\n a b ,\xe4\xb8\x80\r\n", {" a b ,\xe4\xb8\x80"}},
    };
    for (const Case& c : cases) EXPECT_EQ(rowsOf(c.file), c.expected) << c.what;
}

// Rows are cut out of the file's bytes, which are gone once the load ends:
// the records must hold their own texts (under ASan a record that still
// pointed into the bytes would fail here).
TEST_F(TableFiles, RecordsOutliveTheBytesTheyWereReadFrom) {
    std::string row = "10101,101,a_weapon_image_name_long_enough,0,1,0,0,the_sound_of_the_weapon_firing,"
                      "the_fire_animation_name,the_bullet_sprite_name,1,3;0";
    // The text above holds cells 0 to 11 and the loop adds 12 to 29, each cell holding its own
    // index. The last of the 30 cells is viewlevel, hence the 29 expected below.
    for (int cell = 12; cell < 30; ++cell) row += "," + std::to_string(cell);
    Rows rows = {row};
    ASSERT_TRUE(DataController::writeStaticTable(WeaponInfo::kFile, rows));
    WeaponInfo::preloadInfo();
    Rows others(200, std::string(300, '7'));  // another load over the freed bytes
    ASSERT_TRUE(DataController::writeStaticTable(EnemyInfo::kFile, others));
    EnemyInfo::preloadInfo();
    ASSERT_EQ(WeaponInfo::infoList.size(), 1u);
    const WeaponInfo& weapon = WeaponInfo::infoList[0];
    EXPECT_EQ(weapon.image, "a_weapon_image_name_long_enough");
    EXPECT_EQ(weapon.sfx, "the_sound_of_the_weapon_firing");
    EXPECT_EQ(weapon.fire, "the_fire_animation_name");
    EXPECT_EQ(weapon.bullet, "the_bullet_sprite_name");
    EXPECT_EQ(weapon.viewlevel, 29);
    // The lookup by id is checked too, as it must give the same text as the list.
    EXPECT_EQ(WeaponInfo::getInfoById(10101).bullet, "the_bullet_sprite_name");
}

TEST_F(TableFiles, MissingFileHasNoRows) {
    Rows rows = {"left over"};
    DataController::readStringLinesFromCodedFile("static_table_guide.csv", rows);
    EXPECT_TRUE(rows.empty());
}

// A folder opens like a file and reports a size, often a huge one: it must
// read as no rows, with nothing allocated for that size.
TEST_F(TableFiles, AFolderInPlaceOfTheFileHasNoRows) {
    fs::create_directories(data / "static_table_guide.csv" / "inside");
    Rows rows = {"left over"};
    DataController::readStringLinesFromCodedFile("static_table_guide.csv", rows);
    EXPECT_TRUE(rows.empty());
    std::string text = "left over";
    // The text reader reports the failure through its result, while the row reader above shows it
    // only by leaving no rows. Both clear what the caller passed in.
    EXPECT_FALSE(DataController::readDataFromCodedFile("static_table_guide.csv", text));
    EXPECT_TRUE(text.empty());
}

TEST_F(TableFiles, WriterStartsWithAnEmptyHeaderAndEndsLinesWithCrLf) {
    Rows rows = {"1,2;3:4", "b"};
    ASSERT_TRUE(DataController::writeStaticTable("static_table_vip.csv", rows));
    const std::string file = readData("static_table_vip.csv");
    // The breaks stand uncoded between rows that are coded one by one. The leading empty line
    // takes the place of the header, which the reader drops; without it the first row would be
    // lost on the way back.
    EXPECT_EQ(file, "\r\n" + coded::encodeTable("1,2;3:4") + "\r\n" + coded::encodeTable("b") + "\r\n");
    Rows back;
    DataController::readStringLinesFromCodedFile("static_table_vip.csv", back);
    EXPECT_EQ(back, rows);
}

TEST_F(TableFiles, WriterRefusesRowsWithLineBreaksAndKeepsTheOldFile) {
    Rows good = {"1,a"};
    ASSERT_TRUE(DataController::writeStaticTable("static_table_vip.csv", good));
    // A break inside a row would come back as a row boundary: 2,b and 3,c would be read as two
    // rows. A lone CR at the end is refused as well.
    for (const char* row : {"2,b\n3,c", "2,b\r"}) {
        Rows bad = {"1,a", row};
        EXPECT_FALSE(DataController::writeStaticTable("static_table_vip.csv", bad));
    }
    Rows back;
    DataController::readStringLinesFromCodedFile("static_table_vip.csv", back);
    EXPECT_EQ(back, good);
    // Each refused write reports one problem, and the accepted one reports none.
    EXPECT_EQ(problemsMentioning("static_table_vip.csv"), 2u);
}

// Shared by the install tests: one helper reads the marker that decides whether tables are copied,
// the other fills the package with tables that can be told apart.
class Install : public DataFixture {
protected:
    // The result of the read is ignored, so a marker that does not exist shows as an empty text.
    std::string marker() {
        std::string text;
        DataController::readDataFromCodedFile("user_static_copy_check", text);
        return text;
    }
    // The single row of each table holds the table's own file name, so a copy that landed under
    // another name would be noticed.
    void packageEveryTable() {
        for (const std::string& name : DataController::staticTableFiles())
            writeAsset("Tables/" + name, coded::encodeTable("id,name\r\n1," + name + "\r\n"));
    }
};

TEST_F(Install, ListsTheTwentyTwoTablesInInstallOrder) {
    const Rows expected = {
        "static_table_weapon.csv",        "static_table_role_skill.csv",
        "static_table_role.csv",          "static_table_item_shop.csv",
        "static_table_vipbuy.csv",        "static_table_vip.csv",
        "static_table_endless.csv",       "static_table_farm.csv",
        "static_table_endlessexchange.csv", "static_table_farmexchange.csv",
        "static_table_taskmission.csv",   "static_table_taskdaily.csv",
        "static_table_taskevent.csv",     "static_table_chapter.csv",
        "static_table_level.csv",         "static_table_level_star.csv",
        "static_table_enemy.csv",         "static_table_userInitialization.csv",
        "static_table_update.csv",        "static_table_guide.csv",
        "static_table_treasureBox.csv",   "static_table_pay_reword.csv",
    };
    // Comparing the vectors fixes the order as well as the names: two swapped entries fail.
    EXPECT_EQ(DataController::staticTableFiles(), expected);
}

TEST_F(Install, MarkerDecidesWhetherToCopy) {
    struct Case {
        const char* what;
        std::string file;  // empty: no marker at all
        bool needed;
    };
    // Done means a coded 12 with a line feed after it. The same code without the line feed, or a
    // 12 that was never coded, leads to a new install, as do other values and a missing file.
    const Case cases[] = {
        {"done", coded::encodeData("12") + "\n", false},
        {"update in progress", coded::encodeData("00") + "\n", true},
        {"zero", coded::encodeData("0") + "\n", true},
        {"missing", "", true},
        {"cannot be decoded", coded::encodeData("12"), true},  // no line feed
        {"12 uncoded", "12\n", true},
    };
    for (const Case& c : cases) {
        // Both copies of the marker go, so a case starts with nothing but the file it writes
        // itself.
        fs::remove(data / "user_static_copy_check");
        fs::remove(data / "user_static_copy_check.backup");
        if (!c.file.empty()) writeData("user_static_copy_check", c.file);
        EXPECT_EQ(DataController::needToCopy(), c.needed) << c.what;
    }
}

TEST_F(Install, MarkerWriters) {
    // 00 marks work that has begun and 12 work that is done. A stop between the two calls leaves
    // 00 behind, which makes the next start install again.
    DataController::copyRestComplete();
    EXPECT_EQ(marker(), "00");
    EXPECT_TRUE(DataController::needToCopy());
    DataController::copyComplete();
    EXPECT_EQ(marker(), "12");
    std::string twin;
    // The backup is read under its own name, to show that copyComplete wrote 12 there too.
    EXPECT_TRUE(DataController::readDataFromCodedFileOnce("user_static_copy_check.backup", twin));
    EXPECT_EQ(twin, "12");
    EXPECT_FALSE(DataController::needToCopy());
}

TEST_F(Install, FirstRunCopiesEveryTableAndSetsTheMarker) {
    packageEveryTable();
    // Replaces one packaged table with a file whose last row has no break. Read as it is, that row
    // would be dropped, so finding it later proves that the copy added the break.
    writeAsset("Tables/static_table_role.csv", coded::encodeTable("id,name\r\n1,a\r\n2,no break"));
    EXPECT_TRUE(DataController::tableTranslation());
    for (const std::string& name : DataController::staticTableFiles()) {
        Rows rows;
        DataController::readStringLinesFromCodedFile(name, rows);
        if (name == "static_table_role.csv")
            EXPECT_EQ(rows, (Rows{"1,a", "2,no break"}));  // the copy ends the last row
        else
            EXPECT_EQ(rows, Rows{"1," + name});
    }
    EXPECT_EQ(marker(), "12");
    std::string twin;
    DataController::readDataFromCodedFileOnce("user_static_copy_check.backup", twin);
    EXPECT_EQ(twin, "12");
}

TEST_F(Install, DoneMarkerSkipsTheCopy) {
    packageEveryTable();
    DataController::copyComplete();
    EXPECT_TRUE(DataController::tableTranslation());
    // The package is complete, so a table found in the data folder could only come from a copy
    // that should not have run.
    for (const std::string& name : DataController::staticTableFiles()) EXPECT_FALSE(dataExists(name)) << name;
}

TEST_F(Install, InterruptedUpdateInstallsAgain) {
    packageEveryTable();
    Rows updated = {"9,updated"};
    // Plays an update that stopped halfway: the marker is 00 and one table is already rewritten.
    // The install puts the packaged table back over 9,updated, so old and new tables are not
    // mixed.
    DataController::copyRestComplete();
    DataController::writeStaticTable("static_table_weapon.csv", updated);
    EXPECT_TRUE(DataController::tableTranslation());
    Rows rows;
    DataController::readStringLinesFromCodedFile("static_table_weapon.csv", rows);
    EXPECT_EQ(rows, Rows{"1,static_table_weapon.csv"});
    EXPECT_EQ(marker(), "12");
}

TEST_F(Install, MissingPackagedTableBecomesOneLineFeed) {
    packageEveryTable();
    fs::remove(assets / "Tables" / "static_table_guide.csv");
    EXPECT_TRUE(DataController::tableTranslation());
    // A table absent from the package does not fail the install. The lone line feed reads as an
    // empty header with no rows after it.
    EXPECT_EQ(readData("static_table_guide.csv"), "\n");
    EXPECT_EQ(marker(), "12");
}

TEST_F(Install, AFailedCopyLeavesTheMarkerSoTheNextStartInstallsAgain) {
    packageEveryTable();
    DataController::copyRestComplete();
    fs::create_directories(data / "static_table_level.csv");  // cannot be opened for writing
    EXPECT_FALSE(DataController::tableTranslation());
    // The marker moves to 12 only after a full install, so one failed table keeps it at 00
    // although the rest were copied.
    EXPECT_EQ(marker(), "00");
    EXPECT_TRUE(DataController::needToCopy());
    EXPECT_EQ(problemsMentioning("static_table_level.csv"), 1u);
    // The others were still copied.
    Rows rows;
    // This table is the last in install order and static_table_level.csv comes earlier, so its
    // presence shows that the copying went on after the failure.
    DataController::readStringLinesFromCodedFile("static_table_pay_reword.csv", rows);
    EXPECT_EQ(rows, Rows{"1,static_table_pay_reword.csv"});

    // With the folder gone, the second run can write the table and so finishes the install.
    fs::remove(data / "static_table_level.csv");
    EXPECT_TRUE(DataController::tableTranslation());
    EXPECT_EQ(marker(), "12");
}

TEST_F(Install, AFullDiskDuringACopyIsAFailure) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    packageEveryTable();
    // Writing through the link reaches /dev/full, which opens normally but fails writes for lack
    // of space. The failure therefore appears after the open, unlike with the folder in the test
    // above.
    fs::create_symlink("/dev/full", data / "static_table_enemy.csv");
    EXPECT_FALSE(DataController::tableTranslation());
    // No marker existed before this run, and a failed install must not create one.
    EXPECT_FALSE(dataExists("user_static_copy_check"));
    EXPECT_EQ(problemsMentioning("cannot write static_table_enemy.csv"), 1u);
}

}  // namespace
