// The version reply's updates: notices, table rows and texts, and the
// install marker that brackets them. Each case starts from installed
// tables with the marker "012" (read as 12, so nothing is installed), so
// a marker the reply never touched still reads "012".

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "data/DataController.h"
#include "data/EnemyInfo.h"
#include "data/GuideInfo.h"
#include "data/UpdateInfo.h"
#include "data/WeaponInfo.h"
#include "profile/UserInfo.h"
#include "support/TempDir.h"

namespace login_test {
namespace {

namespace fs = std::filesystem;

const char* const kUntouched = "012";

// SetUp() installs the tables and lets discovery succeed, so the start-up chain gets as far as the
// version check. checkWith() then runs one start with a given reply, and the tests compare the
// rows in memory, the files in the data folder and the marker.
class VersionUpdate : public LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        // A skip or failure in the base SetUp() ends only that call, so it is checked before the
        // install.
        if (IsSkipped() || HasFatalFailure()) return;
        preinstall(kUntouched);
        transport.answer(kDiscovery, kDiscoveryOk);
        // The profile is shared between tests, so notices from an earlier one could still be
        // there.
        UserInfo::getInstance()->_notices.clear();
    }
    // One start whose version check gets `reply`; returns when the chain
    // has come to rest.
    void checkWith(const std::string& reply) {
        // Scripted before start(), since the chain sends the check by itself once it runs.
        transport.answer(kVersion, reply);
        start();
        settle();
        // Exactly one check per start. A test that starts twice clears the recorded requests in
        // between.
        ASSERT_EQ(transport.count(kVersion), 1u);
    }
    // The file as it lies on disk, still coded. That is enough to see whether it was rewritten;
    // the rows themselves are read through DataController.
    std::string tableFile(const char* name) const { return holdline_test::readFile(tmp / "data" / name); }
    bool textFile(int id) const { return fs::exists(tmp / "data" / ("Text_" + std::to_string(id) + ".txt")); }
};

TEST_F(VersionUpdate, PassingWithoutDataUpdatesNothingAndGoesOn) {
    checkWith(R"({"resultCode":1})");
    EXPECT_EQ(panelShown(), Panel::Login);
    EXPECT_EQ(marker(), kUntouched);
    EXPECT_TRUE(UserInfo::getInstance()->_notices.empty());
}

// Elements of the wrong kind are passed over without stopping the rest: 5 and null among the
// names, and a string among the text rows. The row after that string, 10004, is still stored,
// while 100000 is beyond the last id taken.
TEST_F(VersionUpdate, TextsUpToId99999AreStoredAndShownInPlaceOfThePackagedOnes) {
    checkWith(R"({"resultCode":1,"data":{"tableNames":[5,"text",null],"updateMap":{"text":[
        {"id":10001,"sc":"abc"},{"id":100000,"sc":"x"},"not an object",{"id":10004,"sc":"Offline"}]}}})");
    EXPECT_EQ(DataController::readStrFromId(10001), "abc");
    EXPECT_EQ(DataController::readStrFromId(10004), "Offline");
    EXPECT_FALSE(textFile(100000));
    EXPECT_EQ(marker(), "12");
    EXPECT_EQ(panelShown(), Panel::Login);
}

TEST_F(VersionUpdate, ANewVersionTableIsWhatTheNextCheckSends) {
    checkWith(R"({"resultCode":1,"data":{"tableNames":["version"],"updateMap":{"version":[
        {"id":1,"tableName":"weapon","version":"7"},{"id":2,"tableName":"enemy","version":"3"}]}}})");
    EXPECT_EQ(marker(), "12");
    // The next start loads the rewritten file and asks with its versions.
    transport.clearRequests();
    // With the rows in memory gone, the versions in the next request can only come from the file.
    UpdateInfo::infoList.clear();
    start();
    settle();
    // The version rows become name=version pairs in their order, followed by the client's own
    // field.
    EXPECT_EQ(transport.lastBody(kVersion), "weapon=7&enemy=3&cVertion=305");
}

TEST_F(VersionUpdate, AnUnknownNameIsSkippedAndTheMarkerEndsAt12) {
    // Read before the check, as the reply could rewrite the file.
    const std::string guideFile = tableFile(GuideInfo::kFile);
    checkWith(R"({"resultCode":1,"data":{"tableNames":["guide"],"updateMap":{"guide":[{"id":1}]}}})");
    EXPECT_EQ(marker(), "12");
    EXPECT_EQ(tableFile(GuideInfo::kFile), guideFile);
    std::vector<std::string> rows;
    DataController::readStringLinesFromCodedFile(GuideInfo::kFile, rows);
    // More than one packaged row is needed here: the reply sends a single row, and with one
    // packaged row the count below could not tell the two apart.
    EXPECT_GT(rows.size(), 1u);
    EXPECT_EQ(GuideInfo::infoList.size(), rows.size()) << "the packaged rows, not the one sent";
}

TEST_F(VersionUpdate, NoticesWithoutTableNamesReplaceTheNoticesAndLeaveTheMarker) {
    // This old notice shows that the new ones replace the list and are not added to it.
    UserInfo::getInstance()->_notices.emplace_back("old", "gone", 1);
    checkWith(R"({"resultCode":1,"data":{"updateMap":{"systemNotice":[
        {"title":"Maintenance","content":"Tonight","type":1},7,{"title":"Hi","content":"marquee","type":0},
        {"content":"untitled","type":1}]}}})");
    const auto& notices = UserInfo::getInstance()->_notices;
    // Of the four elements, the number 7 and the type 0 notice are dropped. A missing title does
    // not drop a notice; it reads as empty.
    ASSERT_EQ(notices.size(), 2u) << "the type 1 notices, in order; the element that is no object is skipped";
    EXPECT_EQ(notices[0].title, "Maintenance");
    EXPECT_EQ(notices[0].content, "Tonight");
    EXPECT_EQ(notices[1].title, "");
    EXPECT_EQ(notices[1].content, "untitled");
    // The marker is written only around table updates, and this reply lists no tables.
    EXPECT_EQ(marker(), kUntouched);
    EXPECT_EQ(panelShown(), Panel::Login);
}

// Rows for the enemy table as the server sends them.
const char* const kEnemyRows = R"([{"id":12000,"name":"22000","description":"22100","image":"zombie_9","hp":50,"point":3}])";

TEST_F(VersionUpdate, AListedTableWithItsRowsIsRebuiltAndWritten) {
    checkWith(std::string(R"({"resultCode":1,"data":{"tableNames":["enemy"],"updateMap":{"enemy":)") + kEnemyRows +
              "}}}");
    ASSERT_EQ(EnemyInfo::infoList.size(), 1u);
    EXPECT_EQ(EnemyInfo::getInfoById(12000).point, 3);
    std::vector<std::string> rows;
    DataController::readStringLinesFromCodedFile(EnemyInfo::kFile, rows);
    ASSERT_EQ(rows.size(), 1u) << "the file holds the new rows";
    // Finding the text at position 0 means the row starts with it: the id is the first field of a
    // stored row.
    EXPECT_EQ(rows[0].rfind("12000,", 0), 0u) << rows[0];
    EXPECT_EQ(marker(), "12");
}

TEST_F(VersionUpdate, ANameListedOverAndOverIsAppliedOnce) {
    std::string names;
    // Each round ends in a comma, so the single "enemy" added after the loop closes the array
    // properly. That makes 300001 names, of which three differ.
    for (int i = 0; i < 100000; ++i) names += R"("enemy","text","weapon",)";
    checkWith(R"({"resultCode":1,"data":{"tableNames":[)" + names + R"("enemy"],"updateMap":{"enemy":)" +
              kEnemyRows + R"(,"text":[{"id":10001,"sc":"abc"}]}}})");
    ASSERT_EQ(EnemyInfo::infoList.size(), 1u);
    EXPECT_EQ(EnemyInfo::getInfoById(12000).point, 3);
    EXPECT_EQ(DataController::readStrFromId(10001), "abc");
    // The weapon table is listed but no rows are sent for it, so its old rows stay, and the marker
    // still ends at 12.
    EXPECT_FALSE(WeaponInfo::infoList.empty());
    EXPECT_EQ(marker(), "12");
    size_t notSent = 0;
    for (const std::string& line : logs.messages(engine::LogLevel::Warning, "login"))
        if (line.find("'weapon' is listed but not sent") != std::string::npos) ++notSent;
    // One warning for 100000 listings shows that repeats are dropped before the names are worked
    // through.
    EXPECT_EQ(notSent, 1u);
    EXPECT_EQ(panelShown(), Panel::Login);
}

// A listed table whose update does not land leaves the marker at "00", so
// the next start installs the packaged tables again.
struct KeptCase {
    const char* name;
    // Raw JSON, placed as it stands into a reply that always lists weapon and enemy.
    const char* updateMap;
    bool writeBlocked;  // a folder where the enemy table file goes
    const char* marker;
};
// Lets the test framework print the case by name in its messages.
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class KeptTable : public VersionUpdate, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(KeptTable, TheTableStaysAndTheMarkerSaysWhetherTheUpdateLanded) {
    const KeptCase& c = GetParam();
    if (c.writeBlocked) {
        // A file cannot be opened for writing where a folder has its name. The installed file has
        // to go first, because create_directory() does not replace it.
        fs::remove(tmp / "data" / EnemyInfo::kFile);
        fs::create_directory(tmp / "data" / EnemyInfo::kFile);
    }
    // None of the cases sends usable weapon rows, so the weapon file must match this copy byte for
    // byte at the end.
    const std::string before = tableFile(WeaponInfo::kFile);
    checkWith(std::string(R"({"resultCode":1,"data":{"tableNames":["weapon","enemy"],"updateMap":)") + c.updateMap +
              "}}");
    EXPECT_EQ(tableFile(WeaponInfo::kFile), before) << "the weapon table file is never rewritten here";
    EXPECT_FALSE(WeaponInfo::infoList.empty()) << "nor its rows dropped";
    EXPECT_EQ(marker(), c.marker);
    EXPECT_EQ(panelShown(), Panel::Login) << "the login goes on";
}

// A listed table with no entry in the map counts as nothing to do, and the marker ends at 12. An
// entry that is present but unusable, a string or an empty array, leaves 00, and so does a good
// row whose file cannot be written.
INSTANTIATE_TEST_SUITE_P(
    Updates, KeptTable,
    ::testing::Values(KeptCase{"NotSent", "{}", false, "12"},
                      KeptCase{"Refused", R"({"weapon":"rows","enemy":[]})", false, "00"},
                      KeptCase{"WriteFails", R"({"enemy":[{"id":12000,"point":3}]})", true, "00"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace login_test
