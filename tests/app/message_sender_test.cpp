// The offline transport and the server discovery's reply handling.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MessageSender.h"
#include "support/DeepJson.h"
#include "support/LogCapture.h"

namespace {

// The sender and the holder keep their state in static members, so each test starts and ends with
// the default text id, the default landing address and no stored callbacks.
class Transport : public ::testing::Test {
protected:
    void SetUp() override { restart(); }
    void TearDown() override { restart(); }
    static void restart() {
        MessageSender::getFiledId = [] { return 10170; };
        MessageHolder::_host_url = MessageHolder::landingUrl(MessageHolder::kDefaultLandingHost);
        // The callbacks stored by discover() capture the fixture, which is destroyed after its
        // test. Dropping them keeps a later reply from calling into a dead object.
        MessageHolder::_getUrlSuccess = nullptr;
        MessageHolder::_getUrlFailed = nullptr;
    }
    // Starts a discovery that records which callback ran.
    void discover() {
        // The offline transport fails inside this call, so "failure" is already in seen when
        // discover() returns.
        MessageSender::getServerUrl([this] { seen.push_back("success"); }, [this] { seen.push_back("failure"); });
    }
    std::vector<std::string> seen;
};

TEST_F(Transport, SendAnswersAtOnceThroughTheFailureCallbackWithNone) {
    std::vector<std::string> replies;
    bool returned = false;
    MessageSender::sendMessage(
        "/login.json", "uid=1&token=x",
        [&](const char* reply) {
            EXPECT_FALSE(returned) << "inside the sending call";
            replies.push_back(reply);
        },
        [&](const char*) { replies.push_back("success ran"); });
    // Set only after the send has returned, so a reply delivered later would trip the check in the
    // callback.
    returned = true;
    EXPECT_EQ(replies, std::vector<std::string>{"NONE"});
}

TEST_F(Transport, TheHolderKeepsItsOwnCopiesOfTheCallbacks) {
    // The failure handler destroys the caller's function objects; the
    // holder's copies must carry the call through.
    auto failure = std::make_unique<MessageCallback>();
    auto success = std::make_unique<MessageCallback>([](const char*) {});
    int calls = 0;
    // Captured by value, so each copy of the function object owns its own string. Reading it after
    // both resets works only if the copy being run is not the caller's.
    std::string kept = "still here";
    *failure = [&, kept](const char*) {
        failure.reset();
        success.reset();
        ++calls;
        EXPECT_EQ(kept, "still here");
    };
    MessageSender::sendMessage("/x.json", "", *failure, *success);
    EXPECT_EQ(calls, 1);
}

// Leaving out either callback stops the whole request: the one that was given is not called
// either, and the refusal shows only as a log line naming the path.
TEST_F(Transport, RequestWithoutACallbackIsRefused) {
    holdline_test::LogCapture log;
    int calls = 0;
    MessageSender::sendMessage("/x.json", "", nullptr, [&](const char*) { ++calls; });
    MessageSender::sendMessage("/y.json", "", [&](const char*) { ++calls; }, nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.said("/x.json"));
    EXPECT_TRUE(log.said("/y.json"));
}

TEST_F(Transport, DiscoveryFailsAtOnceAndKeepsTheMessageId) {
    discover();
    EXPECT_EQ(seen, std::vector<std::string>{"failure"});
    EXPECT_EQ(MessageSender::getFiledId(), 10170);
    // Starting a discovery moves the host address from the default landing host to the discovery
    // one, and the failure does not move it back.
    EXPECT_EQ(MessageHolder::_host_url, MessageHolder::landingUrl(MessageHolder::kDiscoveryLandingHost));
    EXPECT_NE(MessageHolder::_host_url, MessageHolder::landingUrl(MessageHolder::kDefaultLandingHost));
    EXPECT_EQ(MessageHolder::landingUrl("h"), "http://h:10000/Landing_server");
}

TEST_F(Transport, DiscoveryRepliesPickTheServerOrTheFailureText) {
    struct Case {
        const char* reply;
        const char* ran;
        int textId;
        const char* url;  // null: unchanged
    };
    // One reply stops inside the nesting and the other is closed properly, so the second must fail
    // for a reason other than being cut short. Both strings have to outlive the table, which holds
    // pointers into them.
    const std::string deep = holdline_test::deeplyNested(R"({"resultCode":1,"data":)", false);
    const std::string deepClosed = holdline_test::deeplyNested(R"({"resultCode":1,"data":)", true, "}");
    const Case cases[] = {
        {deep.c_str(), "failure", 10170, nullptr},
        {deepClosed.c_str(), "failure", 10170, nullptr},
        {R"({"resultCode":1,"data":"10.1.2.3:8080"})", "success", 10170, "http://10.1.2.3:8080/Game_server"},
        {R"({"resultCode":1,"data":"game-1.example.org"})", "success", 10170, "http://game-1.example.org/Game_server"},
        {R"({"resultCode":11})", "failure", 10169, nullptr},
        {R"({"resultCode":2,"data":"h"})", "failure", 10170, nullptr},
        {R"({"resultCode":1})", "failure", 10170, nullptr},
        {R"({"resultCode":1,"data":42})", "failure", 10170, nullptr},
        {R"({"resultCode":1,"data":""})", "failure", 10170, nullptr},
        {R"({"resultCode":1,"data":"evil.org/path?x=1"})", "failure", 10170, nullptr},
        {R"({"resultCode":1,"data":"host name"})", "failure", 10170, nullptr},
        {R"({"resultCode":"1","data":"h"})", "failure", 10170, nullptr},
        {R"({"resultCode":11.5})", "failure", 10170, nullptr},
        {R"({"data":"h"})", "failure", 10170, nullptr},
        {R"([1,"h"])", "failure", 10170, nullptr},
        {R"("resultCode")", "failure", 10170, nullptr},
        {"not json", "failure", 10170, nullptr},
        {"", "failure", 10170, nullptr},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters so that a failing deep reply does not flood the test output.
        SCOPED_TRACE(std::string(c.reply).substr(0, 60));
        MessageSender::getFiledId = [] { return 10169; };  // a reply sets it, whatever was there
        discover();
        // Removes the "failure" that discover() itself recorded, leaving only the callback run by
        // the reply.
        seen.clear();
        // Read after discover(), which changes the address itself; taken earlier, it would not
        // match in the rows that expect no change.
        const std::string before = MessageHolder::_host_url;
        MessageHolder::onGetUrlSuccess(c.reply);
        EXPECT_EQ(seen, std::vector<std::string>{c.ran});
        // The text id is compared for failures only; in the success rows the column plays no part.
        if (std::string(c.ran) == "failure") {
            EXPECT_EQ(MessageSender::getFiledId(), c.textId);
        }
        EXPECT_EQ(MessageHolder::_host_url, c.url ? std::string(c.url) : before);
    }
}

TEST_F(Transport, RefusedThenOtherFailureSwitchesTheTextBack) {
    discover();
    MessageHolder::onGetUrlSuccess(R"({"resultCode":11})");
    // The fixture starts at 10170, so 10169 can only come from the reply with code 11.
    EXPECT_EQ(MessageSender::getFiledId(), 10169);
    discover();  // the stub's own failure leaves it as the last reply set it
    EXPECT_EQ(MessageSender::getFiledId(), 10169);
    MessageHolder::onGetUrlSuccess(R"({"resultCode":2})");
    EXPECT_EQ(MessageSender::getFiledId(), 10170);
}

TEST_F(Transport, ADiscoveryCallbackMayStartANewDiscovery) {
    // The retry replaces the stored callback while that callback runs; what
    // it captured must stay usable until it returns (AddressSanitizer sees
    // the difference).
    int failures = 0;
    std::vector<std::string> tags;
    // At 64 characters the text is too long for the usual in-object string buffers and lives on
    // the heap, where a read after release can be detected.
    const std::string tag(64, 'r');
    std::function<void()> retry;
    retry = [&failures, &tags, &retry, tag] {
        // Each start fails at once and so calls retry again inside this call. The counter goes 1,
        // 2, 3, and the third run starts nothing; then the three calls unwind and each adds its
        // tag.
        if (++failures < 3) MessageSender::getServerUrl([] {}, retry);
        // Reads the capture after the nested discovery has replaced the stored callback, the
        // moment at which a callback run in place would already be gone.
        tags.push_back(tag);
    };
    MessageSender::getServerUrl([] {}, retry);
    EXPECT_EQ(failures, 3);
    // An object without a result code counts as a failure, so the stored retry runs a fourth time.
    // The counter is then 4, which starts no further discovery, and the fourth tag is added.
    MessageHolder::onGetUrlSuccess("{}");
    EXPECT_EQ(failures, 4);
    EXPECT_EQ(tags, std::vector<std::string>(4, tag));
}

}  // namespace
