// The single-value parts, the positional guide and red-point parts, the
// tutorial's stamina floor and the account parts.

#include <functional>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "data/DataController.h"
#include "host/CredentialStore.h"
#include "menu/MenuScene.h"
#include "support/LogCapture.h"

namespace profile_test {
namespace {

// Takes the small parts of the profile through their saved form and back. A test usually sets
// fields or saves a text, calls one write or read method, then checks the file, the fields, or a
// second UserInfo that has nothing but the files to go by. Guide and red-point values are saved
// without their keys, so position alone decides where a value belongs. The password takes another
// way: it lives in the credential store, and an older coded file is used up by the next read or
// save.
class ValueParts : public ProfileFixture {
protected:
    // The hook is static and one test points it at a lambda that refers to a local vector, so it
    // must be replaced before a later test can call it.
    void TearDown() override {
        MenuScene::upDateAction = emptySetMoney;
        ProfileFixture::TearDown();
    }
};

TEST_F(ValueParts, GoldAndStaminaAreOneNumberEach) {
    ASSERT_TRUE(profile->writeGold(-25));
    ASSERT_TRUE(profile->writeAction(118));
    // The time has a file of its own. Its value is above 2147483647, so a reader that went through
    // a 32-bit int would spoil it.
    saveText("userdata_action_last_checkTime", "4102444800");
    EXPECT_EQ(savedText("userdata_gold"), "-25");
    EXPECT_EQ(savedText("userdata_action"), "118");
    profile->readGold();
    profile->readAction();
    EXPECT_EQ(profile->_gold, -25);
    EXPECT_EQ(profile->_action, 118);
    EXPECT_EQ(profile->_action_check_time, 4102444800) << "a time after 2038 reads whole";
    EXPECT_EQ(profile->_action_max, 120);
}

TEST_F(ValueParts, GoldAndStaminaDefaultToTheInitialRowAndTheClock) {
    // Nothing has been saved, so 500 and 30 come from the initial row and the time from the clock.
    profile->readGold();
    profile->readAction();
    EXPECT_EQ(profile->_gold, 500);
    EXPECT_EQ(profile->_action, 30);
    EXPECT_EQ(profile->_action_check_time, kNow);
    EXPECT_EQ(profile->_action_max, 120);
}

TEST_F(ValueParts, GameDataIsThreeNumbersJoinedByColons) {
    profile->_game_data_time = 4102444800;
    profile->_games = 12;
    profile->_wins = 7;
    ASSERT_TRUE(profile->writeGameData());
    EXPECT_EQ(savedText("userdata_gamedata"), "4102444800:12:7");
    UserInfo fresh;
    fresh.readGameData();
    EXPECT_EQ(fresh._game_data_time, 4102444800);
    EXPECT_EQ(fresh._games, 12);
    EXPECT_EQ(fresh._wins, 7);
}

TEST_F(ValueParts, MissingGameDataIsCreatedAtOnce) {
    // A leftover value, to show that reading a missing part resets the fields in memory as well as
    // creating the file.
    profile->_games = 3;
    profile->readGameData();
    EXPECT_EQ(profile->_game_data_time, kNow);
    EXPECT_EQ(profile->_games, 0);
    EXPECT_EQ(savedText("userdata_gamedata"), "1709251200:0:0");
}

TEST_F(ValueParts, ShortGameAndFarmTextsReadMissingPiecesAsZero) {
    profile->_games = 3;
    profile->_wins = 2;
    // The text holds the time alone, so games and wins must drop from 3 and 2 to 0 instead of
    // keeping their old values.
    profile->analysisGameData("99");
    EXPECT_EQ(profile->_game_data_time, 99);
    EXPECT_EQ(profile->_games, 0);
    EXPECT_EQ(profile->_wins, 0);
    profile->_farm_data_value = 4;
    profile->analysisFarmData("");
    EXPECT_EQ(profile->_farm_data_time, 0);
    EXPECT_EQ(profile->_farm_data_value, 0);
}

TEST_F(ValueParts, FarmDataIsReadButNeverWrittenByTheReader) {
    profile->_farm_data_time = 4102444800;
    profile->_farm_data_value = 6;
    EXPECT_EQ(profile->getFarmDataString(), "4102444800;6");
    // Without a file the fields fall back to the clock and 0, but unlike readGameData this reader
    // leaves the file uncreated.
    profile->readFarmData();
    EXPECT_EQ(profile->_farm_data_time, kNow);
    EXPECT_EQ(profile->_farm_data_value, 0);
    EXPECT_FALSE(exists("userdata_farmdata"));
    saveText("userdata_farmdata", "4102444800;6");
    profile->readFarmData();
    EXPECT_EQ(profile->_farm_data_time, 4102444800);
    EXPECT_EQ(profile->_farm_data_value, 6);
}

TEST_F(ValueParts, GuideDefaultsAreSavedAs31ValuesWithTheGapsAsZero) {
    profile->readGuideData();
    // Keys 0 to 22 and key 30 have defaults. The seven zeros stand for keys 23 to 29; without them
    // 3130 would be read back under key 23.
    EXPECT_EQ(profile->getGuideString(),
              ";-1000;100;-3000;-4000;-5000;2100;2000;2600;-9000;-10000;2500;-1000;-1100;1200;-1200;-1200;"
              "-1200;2300;2400;2200;2700;1400;1700;0;0;0;0;0;0;0;3130;");
    ASSERT_TRUE(profile->writeGuideData());
    UserInfo fresh;
    fresh.readGuideData();
    EXPECT_EQ(fresh._guide_data, profile->_guide_data);
    EXPECT_EQ(fresh._guide_data.at(30), 3130);
}

TEST_F(ValueParts, AShortGuideTextChangesOnlyTheFirstKeys) {
    saveText("userdata_guidedata", ";5;6;");
    profile->readGuideData();
    EXPECT_EQ(profile->_guide_data.at(0), 5);
    EXPECT_EQ(profile->_guide_data.at(1), 6);
    EXPECT_EQ(profile->_guide_data.at(2), -3000);
    EXPECT_EQ(profile->_guide_data.at(30), 3130);
    // Keys 0 to 22 and key 30 make 24; the two values read replace existing entries.
    EXPECT_EQ(profile->_guide_data.size(), 24u) << "the default keys and no others";
}

TEST_F(ValueParts, RedPointsAreSavedByPositionOnEveryChange) {
    // The key comes first here and the value second. The text runs up to the highest key, with 0
    // for the missing ones before it, and is saved without a separate write call.
    profile->updataTipData(3, 2);
    EXPECT_EQ(savedText("userdata_tipdata"), ";0;0;0;2;");
    profile->updataTipData(1, 5);
    EXPECT_EQ(savedText("userdata_tipdata"), ";0;5;0;2;");
}

TEST_F(ValueParts, RedPointResetSetsKeysZeroToTenAndKeepsTheRest) {
    saveText("userdata_tipdata", ";9;9;9;");
    profile->_tip_data = {{2, 4}, {12, 3}};
    profile->readTipData();
    // Keys 0 to 10 make 11 entries and the kept key 12 makes 12, so key 11 is not created. The
    // nines in the file are not taken over.
    EXPECT_EQ(profile->_tip_data.size(), 12u);
    for (int key = 0; key <= 10; ++key) EXPECT_EQ(profile->_tip_data.at(key), 0) << key;
    EXPECT_EQ(profile->_tip_data.at(12), 3);
}

TEST_F(ValueParts, NegativeKeysAreNotWrittenAndDoNotStopTheWalk) {
    profile->_tip_data = {{-1, 7}, {1, 2}};
    // Key -1 has no position in the text and is passed over; position 0 is filled with 0 and key 1
    // follows with 2. With negative keys alone just the opening semicolon is left.
    EXPECT_EQ(profile->getTipString(), ";0;2;");
    profile->_tip_data = {{-3, 1}};
    EXPECT_EQ(profile->getTipString(), ";");
}

TEST_F(ValueParts, StaminaFloorRaisesElevenOrLessToTwelve) {
    std::vector<int> shown;
    MenuScene::upDateAction = [&](int value) { shown.push_back(value); };
    profile->_action = 5;
    profile->actionProtect();
    EXPECT_EQ(profile->_action, 12);
    EXPECT_EQ(savedText("userdata_action"), "12");
    EXPECT_EQ(shown, std::vector<int>{12});
    // From 12 up nothing happens: the hook is not called again, and the file still says 12 after
    // the run with 40, so nothing was saved either.
    for (int action : {12, 40}) {
        profile->_action = action;
        profile->actionProtect();
        EXPECT_EQ(profile->_action, action);
    }
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(savedText("userdata_action"), "12");
}

TEST_F(ValueParts, AccountNamesAreCodedFilesAndThePasswordIsACredential) {
    // Created before the save, so the search at the end covers both the writing and the reading of
    // the password.
    holdline_test::LogCapture log;
    profile->_account = "player@example";
    profile->_password = "s3cret-Word";
    profile->_quick_account = "guest-77";
    ASSERT_TRUE(profile->saveLoginInfo());
    EXPECT_EQ(savedText("userdata_account"), "player@example");
    EXPECT_EQ(savedText("userdata_qaccount"), "guest-77");
    EXPECT_FALSE(exists("userdata_password"));
    EXPECT_EQ(host::CredentialStore::get("userdata_password"), std::optional<std::string>("s3cret-Word"));

    UserInfo fresh;
    fresh.readAccountData();
    EXPECT_EQ(fresh._account, "player@example");
    EXPECT_EQ(fresh._password, "s3cret-Word");
    EXPECT_EQ(fresh._quick_account, "guest-77");
    for (const auto& line : log.all()) EXPECT_EQ(line.message.find("s3cret"), std::string::npos) << line.message;
}

TEST_F(ValueParts, MissingAccountPartsReadAsEmpty) {
    profile->_account = "old";
    profile->_password = "old";
    profile->_quick_account = "old";
    profile->readAccountData();
    EXPECT_EQ(profile->_account, "");
    EXPECT_EQ(profile->_password, "");
    EXPECT_EQ(profile->_quick_account, "");
}

TEST_F(ValueParts, APasswordFromAnOlderCodedFileMovesIntoTheCredentialStore) {
    struct Case {
        const char* what;
        bool cutMainFile;
    };
    for (const Case c : {Case{"main file", false}, Case{"twin only", true}}) {
        // The case before leaves its password in the store; erasing it makes sure that the value
        // found later was moved there from the file.
        ASSERT_TRUE(host::CredentialStore::erase("userdata_password"));
        saveText("userdata_password", "legacy-pw");
        // Three bytes are not a whole file, so the reader has to fall back to the backup twin.
        // Both copies must be gone afterwards.
        if (c.cutMainFile) writeRaw("userdata_password", rawFile("userdata_password").substr(0, 3));
        profile->readAccountData();
        EXPECT_EQ(profile->_password, "legacy-pw") << c.what;
        EXPECT_EQ(host::CredentialStore::get("userdata_password"), std::optional<std::string>("legacy-pw")) << c.what;
        EXPECT_FALSE(exists("userdata_password")) << c.what;
        EXPECT_FALSE(exists("userdata_password.backup")) << c.what;
    }
}

TEST_F(ValueParts, AnOlderPasswordFileWithoutAPasswordIsRemovedAndTheStoredOneStays) {
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"emptied by the data reset", [] { DataController::destoryADataOnce("userdata_password"); }},
        {"the empty text in both copies", [] { saveText("userdata_password", ""); }},
        {"unreadable in both copies",
         [this] {
             writeRaw("userdata_password", "no line end");
             writeRaw("userdata_password.backup", "no line end");
         }},
        {"main file cut short, empty twin",
         [this] {
             // Saving fills both copies and the next line empties the main one, so the reader
             // finds a cut main file beside a twin that holds the empty text.
             saveText("userdata_password", "");
             writeRaw("userdata_password", "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored anew for each case, so a case that lost the password cannot affect the next one.
        ASSERT_TRUE(host::CredentialStore::set("userdata_password", "current"));
        c.write();
        profile->readAccountData();
        EXPECT_EQ(profile->_password, "current");
        EXPECT_EQ(host::CredentialStore::get("userdata_password"), std::optional<std::string>("current"));
        EXPECT_FALSE(exists("userdata_password"));
        EXPECT_FALSE(exists("userdata_password.backup"));
    }
}

TEST_F(ValueParts, SavingThePasswordRetiresAnOlderCodedCopy) {
    // If this file outlived the save, the next readAccountData could take up the old password from
    // it.
    saveText("userdata_password", "stale");
    profile->_password = "fresh";
    ASSERT_TRUE(profile->saveLoginInfo());
    EXPECT_FALSE(exists("userdata_password"));
    profile->readAccountData();
    EXPECT_EQ(profile->_password, "fresh");
}

}  // namespace
}  // namespace profile_test
