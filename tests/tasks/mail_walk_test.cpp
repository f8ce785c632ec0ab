// The mailbox walked on the desktop host online
// (assets/scripts/mailbox.touch): the seeded guest logs in with three mails
// and one notice, closes the daily popup, opens the mailbox, reads and
// claims the first mail, goes back, looks at the notice and closes. The
// pictures along the way are kept in the build's artefacts
// ("mail_walk_*.png").

#include <filesystem>
#include <string>
#include <vector>

#include "data/UserInitializationInfo.h"
#include "menu/OnlineHostWalk.h"
#include "profile/UserInfo.h"

namespace {

using menu_test::OnlinePlayer;
using Via = holdline_test::ScriptedTransport::Via;
using When = holdline_test::ScriptedTransport::When;

constexpr const char* kMailPath = "/getEmail.json";
constexpr const char* kUploadPath = "/updateCData.json";

class MailWalk : public menu_test::OnlineHostWalk {
protected:
    // Screenshots at these frames, named mail_walk_<name>.png.
    static std::vector<std::string> pictures(const std::vector<std::pair<int, std::string>>& shots) {
        std::vector<std::pair<int, std::string>> named;
        for (const auto& [frame, name] : shots) named.emplace_back(frame, "mail_walk_" + name + ".png");
        return screenshotArgs(named);
    }
};

TEST_F(MailWalk, TheGuestReadsAndClaimsTheFirstMailThenLooksAtTheNotice) {
    if (builtAssets().empty()) GTEST_SKIP() << "run through ctest to use the built package";
    ASSERT_TRUE(std::filesystem::exists(builtAssets() / "scripts" / "mailbox.touch")) << "build the assets target";
    OnlinePlayer player;
    player.mails = "501:Welcome:0:1709250000000;502:Supplies:0:1709253600000;503:Results:1:1709257200000";
    goOnline(player);
    transport.answer(kMailPath,
                     R"({"resultCode":1,"data":{"id":501,"title":"Welcome","content":"Two gifts to start with.",)"
                     R"("status":0,"other":"0:0:500;2:0:10"}})",
                     Via::Success, When::NextFrame, "type=1");
    transport.answer(kMailPath, R"({"resultCode":1,"data":{"other":"0:0:500;2:0:10"}})", Via::Success, When::InSend,
                     "type=2");
    transport.answer(kUploadPath, R"({"resultCode":1})");

    const std::vector<std::pair<int, std::string>> shots = {
        {630, "list"}, {670, "detail"}, {720, "reward"}, {800, "back"}, {840, "notice"}, {900, "closed"}};
    int code = -1;
    const std::string log = walk("mailbox.touch", 920, pictures(shots), code);
    ASSERT_EQ(code, 0) << err.str() << log;
    EXPECT_NE(log.find(": scene MenuScene"), std::string::npos) << log;

    std::vector<std::string> mailRequests;
    for (const auto& request : transport.requests())
        if (request.path == kMailPath) mailRequests.push_back(request.body);
    ASSERT_EQ(mailRequests.size(), 2u) << log;
    for (const char* pair : {"emailId=501", "type=1"})
        EXPECT_TRUE(holdline_test::ScriptedTransport::bodyHolds(mailRequests[0], pair)) << mailRequests[0];
    for (const char* pair : {"emailId=501", "type=2"})
        EXPECT_TRUE(holdline_test::ScriptedTransport::bodyHolds(mailRequests[1], pair)) << mailRequests[1];
    EXPECT_EQ(transport.count(kUploadPath), 1u) << "the upload after the claim";

    const UserInfo* profile = UserInfo::getInstance();
    EXPECT_EQ(profile->_login_type, 1) << "no reconnect on the way";
    // The new profile's gold and stamina, and the two attachments.
    ASSERT_FALSE(UserInitializationInfo::infoList.empty());
    const UserInitializationInfo& start = UserInitializationInfo::infoList.front();
    EXPECT_EQ(profile->_gold, start.gold + 500);
    EXPECT_EQ(profile->_action, start.action + 10);
    ASSERT_EQ(profile->_mails.size(), 3u);
    EXPECT_TRUE(profile->_mails[0].read && profile->_mails[0].received);
    EXPECT_FALSE(profile->_mails[1].read || profile->_mails[1].received);
    for (const auto& [frame, name] : shots)
        EXPECT_TRUE(std::filesystem::exists(artefacts() / ("mail_walk_" + name + ".png"))) << name;
}

}  // namespace
