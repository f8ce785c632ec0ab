// The scripted transport the login tests stand on: answers by path and
// body field, through either callback, in the send or a frame later, and
// the offline answer for anything unscripted.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MessageSender.h"
#include "support/EngineFixture.h"
#include "support/ScriptedTransport.h"

namespace {

using holdline_test::ScriptedTransport;
using Via = ScriptedTransport::Via;
using When = ScriptedTransport::When;
using Texts = std::vector<std::string>;

// Each test puts up a ScriptedTransport, sends through MessageSender as the game does, and
// compares what the callbacks noted in heard. Checking before and after one step tells a reply
// given inside the send from one given a frame later.
class Scripted : public holdline_test::EngineFixture {
protected:
    // Sends one request; what reached the callbacks, as "failure: ..." or
    // "success: ...".
    void send(const std::string& path, const std::string& body) {
        // The failure callback comes before the success one in the argument list. Both write to
        // the fixture, so a reply that arrives in a later frame still finds its list.
        MessageSender::sendMessage(
            path, body, [this](const char* reply) { heard.push_back(std::string("failure: ") + reply); },
            [this](const char* reply) { heard.push_back(std::string("success: ") + reply); });
    }
    Texts heard;
};

TEST_F(Scripted, AnswersByPathAndBodyFieldThroughTheScriptedCallback) {
    ScriptedTransport transport;
    transport.answer("/shop.json", "general");
    // The last argument limits this answer to bodies that hold the field type=2.
    transport.answer("/shop.json", "type two", Via::Failure, When::InSend, "type=2");
    transport.answer("/mail.json", "late", Via::Success, When::NextFrame);
    struct Case {
        const char* path;
        const char* body;
        Texts inSend;
        Texts nextFrame;
    };
    // The second row shows that the field is matched whole: type=20 begins with type=2 but gets
    // the general answer. The last row has nothing scripted and gets the offline failure.
    const Case cases[] = {
        {"/shop.json", "userId=1&type=2", {"failure: type two"}, {}},
        {"/shop.json", "userId=1&type=20", {"success: general"}, {}},
        {"/shop.json", "type=2", {"failure: type two"}, {}},
        {"/mail.json", "x=1", {}, {"success: late"}},
        {"/other.json", "", {"failure: NONE"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.body);
        heard.clear();
        send(c.path, c.body);
        EXPECT_EQ(heard, c.inSend);
        // Cleared between the two checks, so a reply given in the send is not counted again for
        // the next frame.
        heard.clear();
        step(1);
        EXPECT_EQ(heard, c.nextFrame);
        EXPECT_EQ(transport.lastBody(c.path), c.body);
    }
    // Requests are kept in sending order, repeats and unscripted paths included.
    EXPECT_EQ(transport.paths(), (Texts{"/shop.json", "/shop.json", "/shop.json", "/mail.json", "/other.json"}));
}

TEST_F(Scripted, DiscoveryPassesThroughAndItsStateComesBackWhenTheTransportGoes) {
    // Discovery writes to static state. These copies are taken before the transport exists, to
    // compare with once it is gone.
    const int before = MessageSender::getFiledId();
    const std::string hostBefore = MessageHolder::_host_url;
    Texts outcome;
    {
        // The inner block ends the transport's life before the last checks; outcome is declared
        // outside because the callbacks write to it.
        ScriptedTransport transport;
        transport.answer("/getGameServer.json", R"({"resultCode":11})");
        MessageSender::getServerUrl([&] { outcome.push_back("found"); }, [&] { outcome.push_back("failed"); });
        EXPECT_EQ(MessageSender::getFiledId(), 10169);
        transport.answer("/getGameServer.json", R"({"resultCode":1,"data":"game.test:80"})");
        MessageSender::getServerUrl([&] { outcome.push_back("found"); }, [&] { outcome.push_back("failed"); });
        EXPECT_EQ(MessageHolder::_host_url, "http://game.test:80/Game_server");
        EXPECT_EQ(transport.count("/getGameServer.json"), 2u);
    }
    EXPECT_EQ(outcome, (Texts{"failed", "found"}));
    EXPECT_EQ(MessageSender::getFiledId(), before);
    EXPECT_EQ(MessageHolder::_host_url, hostBefore);
}

TEST_F(Scripted, AReplyDueNextFrameIsDroppedWhenTheTransportGoes) {
    // Held by pointer so that the test can end it while a reply is still waiting.
    auto transport = std::make_unique<ScriptedTransport>();
    transport->answer("/mail.json", "late", Via::Success, When::NextFrame);
    send("/mail.json", "");
    transport.reset();
    // The frame in which the waiting reply was due.
    step(1);
    EXPECT_TRUE(heard.empty());
    send("/mail.json", "");
    EXPECT_EQ(heard, Texts{"failure: NONE"}) << "the offline transport is back";
}

}  // namespace
