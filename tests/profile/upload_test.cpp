// The bodies the profile sends: the upload, the registration and the
// server time check, byte for byte, with the server-given id and token
// and the typed texts encoded so none can add a field.

#include <gtest/gtest.h>

#include <string>

#include "RequestFixture.h"
#include "profile/ProfileText.h"

namespace profile_test {
namespace {

namespace file = profile_text::file;

// Compares the request bodies with exact expected texts. fill puts known values into the profile,
// kData is the stretch of the body they lead to, and each test adds what goes before and after it:
// session pairs or registration fields in front, guide and elite values behind. A field that is
// added, renamed or moved in the body therefore has to change in kData too, and then counts for
// uploads and registrations alike.
class Upload : public RequestFixture {
protected:
    // A profile filled here, with one kill record (3 kills of 5 points).
    void fill() {
        UserInfo& p = *profile;
        p._user_id = "10 01";
        p._token = "a&b=c";
        p._action = 57;
        // kData still expects physicalmax=120, so the 150 set here must not reach the body.
        p._action_max = 150;
        p._action_check_time = 1709250000;
        p._farm_data_time = 0;
        p._farm_data_value = 7;
        p._game_data_time = 99;
        p._games = 12;
        p._wins = 5;
        p._gold = 321;
        p._selected_character = 1001;
        p._selected_chapter = 2;
        p.pushNewEnemy(EnemyInfoData(11000, 3));
    }

    // The data that follow the session pairs, without the last two pairs.
    static constexpr const char* kData =
        "physical=57&physicalmax=120&physicaltime=1709250000&datetime=1709251200&checkpointdata=;"
        "&taskdaily=19783;&enemy=;11000:3;&vipdata=1,1000&totalscore=15&taskactivity=;&farmData=0;7"
        "&gameData=99:12:5&gold=321&itemdata=;&taskmain=;&roledata=;&equipdata=;&weaponforkill=;"
        "&selectedcharacter=1001&chapter=2";
};

TEST_F(Upload, BodyHoldsEveryPartWithTheSessionFirst) {
    fill();
    // A wrong total on purpose: building the body replaces it with 3 kills of 5 points, 15.
    profile->_total_kills = 999;
    EXPECT_EQ(profile->getUpDate(1),
              std::string("userId=10%2001&token=a%26b%3Dc&") + kData + "&guideid=&elitenumber=3:0");
    EXPECT_EQ(profile->_total_kills, 15) << "recomputed from the kill records";
    // With 0 the userId and token pairs are left out and the rest stays the same.
    EXPECT_EQ(profile->getUpDate(0), std::string(kData) + "&guideid=&elitenumber=3:0");
}

TEST_F(Upload, GuideAndEliteValuesAreReadFreshFromTheirFiles) {
    fill();
    saveText(file::kGuideData, ";1;0;2");
    saveText(file::kEliteNumber, "2");
    saveText(file::kEliteDay, "19783");
    EXPECT_EQ(profile->getUpDate(0), std::string(kData) + "&guideid=;1;0;2&elitenumber=2:19783");
    saveText(file::kEliteNumber, "1");
    // No load runs between the two saves, so the new number can only come from the file.
    EXPECT_NE(profile->getUpDate(0).find("&elitenumber=1:19783"), std::string::npos);
}

TEST_F(Upload, RegistrationEncodesTheTypedTextsAndSendsTheVersionOfThisAccountOnly) {
    fill();
    profile->setRegisterData("me&you", "p=1 2", "Zo\xC3\xAB");
    struct Case {
        const char* stored;  // the account stored on the device, or null
        int version;         // phoneVer sent
    };
    for (const Case& c : {Case{"me&you", 5}, Case{"someone", 0}, Case{nullptr, 0}}) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        // Clears the account saved by the case before, or the case without a stored account would
        // still find one.
        DataController::destoryADataOnce(file::kAccount);
        if (c.stored) saveText(file::kAccount, c.stored);
        // Set again for each case because building the body overwrites it: a stored account that
        // differs from the typed one, or is missing, turns 5 into 0.
        profile->_save_version = 5;
        EXPECT_EQ(profile->getRegisterBuffer(), "account=me%26you&password=p%3D1%202&nickname=Zo%C3%AB&phoneVer=" +
                                                    std::to_string(c.version) + "&" + kData +
                                                    "&guideid=&elitenumber=3:0");
        EXPECT_EQ(profile->_save_version, c.version);
    }
}

TEST_F(Upload, RecordTextsWithOtherBytesAreEncodedWhole) {
    fill();
    saveText(file::kGuideData, ";1&gold=9");
    const std::string body = profile->getUpDate(0);
    // One odd byte gets the whole text encoded, even the semicolon that goes out plain in an
    // ordinary guide text. The real gold pair is gold=321, so a plain gold=9 could only come from
    // the guide text.
    EXPECT_NE(body.find("&guideid=%3B1%26gold%3D9&"), std::string::npos) << body;
    EXPECT_EQ(body.find("gold=9"), std::string::npos);
}

TEST_F(Upload, TimeCheckSendsTheSessionAndTheTimeInMilliseconds) {
    logInAsServerUser();
    profile->_token = "t&k";
    profile->_action = 50;
    profile->_action_max = 120;
    profile->_action_check_time = kNow - 600;
    ASSERT_TRUE(profile->updateActionCooling());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/checkCTime.json");
    EXPECT_EQ(sent[0].body, "userId=1001&token=t%26k&cTime=1709251200000");
    EXPECT_TRUE(profile->_time_check_pending) << "its reply handlers do nothing";
    EXPECT_EQ(profile->_login_type, 1);
}

TEST_F(Upload, NoBodyTokenOrPasswordReachesALog) {
    fill();
    logInAsServerUser();
    // Set after the login, so this token is in place whatever the login stored.
    profile->_token = "secret-token";
    profile->setRegisterData("acc", "secret-password", "nick");
    profile->UpdateStart();
    profile->GameLogin();
    profile->AutoUpdata();
    // Token and password both contain "secret", and "physical=" opens the upload data, so two
    // searches cover the credentials and the body.
    for (const auto& line : logs.all()) {
        EXPECT_EQ(line.message.find("secret"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("physical="), std::string::npos) << line.message;
    }
}

}  // namespace
}  // namespace profile_test
