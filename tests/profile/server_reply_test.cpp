// Reading replies leniently: whatever the server (or the offline
// transport) sends, every read gives a value, never a crash.

#include <gtest/gtest.h>

#include "profile/FormBody.h"
#include "profile/ServerReply.h"
#include "support/DeepJson.h"

namespace {

TEST(ServerReply, AnythingButAnObjectReadsAsAnEmptyObject) {
    // The texts cover a word that is no JSON, valid JSON of other kinds, an object cut short and a
    // null pointer. The object with trailing text must give code 0 too, although a code 1 stands
    // at its start: a text readable only in part counts as unreadable.
    const char* const texts[] = {"NONE", "", "[]", "{", "1", "\"x\"", "{\"resultCode\":1} trailing", nullptr};
    for (const char* text : texts) {
        const ServerReply reply(text);
        EXPECT_EQ(reply.code(), 0) << (text ? text : "null");
        EXPECT_TRUE(reply.data().IsNull());
        EXPECT_EQ(reply.message(), "");
    }
}

TEST(ServerReply, RepliesNestedDeeperThanAnyStackReadWithoutACrash) {
    using holdline_test::deeplyNested;
    // Unfinished: unreadable, so an empty object.
    for (const std::string& text : {deeplyNested("", false), deeplyNested(R"({"resultCode":1,"data":)", false)}) {
        const ServerReply reply(text.c_str());
        EXPECT_EQ(reply.code(), 0);
        EXPECT_TRUE(reply.data().IsNull());
    }
    // Finished: read as sent, the deep part as a value of the wrong kind
    // for every lenient read.
    const std::string closed = deeplyNested(R"({"resultCode":1,"data":)", true, R"(,"resultMessage":"m"})");
    // Depth alone does not spoil a finished reply: the code before the deep part and the message
    // after it both survive, and only the deep member falls back to 0 or "".
    const ServerReply reply(closed.c_str());
    EXPECT_EQ(reply.code(), 1);
    EXPECT_EQ(reply.message(), "m");
    EXPECT_TRUE(reply.data().IsArray());
    EXPECT_EQ(ServerReply::asInt(reply.data()), 0);
    EXPECT_EQ(ServerReply::asText(reply.data()), "");
}

TEST(ServerReply, MembersOfAnotherKindReadAsTheirDefaults) {
    // Nothing is converted between kinds: the text "1" is not a success code, "7" is not 7, and
    // 2.5 is not cut to 2.
    const ServerReply reply(
        R"({"resultCode":"1","data":{"rmb":2.5,"coin":"7","big":5000000000,"name":12,"ok":3,"text":"a;b:c"},)"
        R"("resultMessage":["x"]})");
    EXPECT_EQ(reply.code(), 0);
    EXPECT_EQ(reply.message(), "");
    const auto& data = reply.data();
    EXPECT_EQ(ServerReply::intAt(data, "rmb"), 0);
    EXPECT_EQ(ServerReply::intAt(data, "coin"), 0);
    // 5000000000 is above the int limit of 2147483647, so the int read gives the default and not a
    // wrapped number; the 64-bit read keeps it.
    EXPECT_EQ(ServerReply::intAt(data, "big"), 0) << "does not fit an int";
    EXPECT_EQ(ServerReply::int64At(data, "big"), 5000000000);
    EXPECT_EQ(ServerReply::textAt(data, "name"), "");
    EXPECT_EQ(ServerReply::intAt(data, "ok"), 3);
    EXPECT_EQ(ServerReply::textAt(data, "text"), "a;b:c");
    EXPECT_EQ(ServerReply::intAt(data, "absent"), 0);
    // Asking a number for a member also gives the default, so reads can be chained without
    // checking the kind in between.
    EXPECT_EQ(ServerReply::intAt(ServerReply::memberAt(data, "ok"), "inside a number"), 0);
}

TEST(ServerReply, TheFirstOfTwoEqualKeysCounts) {
    EXPECT_EQ(ServerReply(R"({"resultCode":1,"resultCode":0})").code(), 1);
}

TEST(FormBody, TextsAreEncodedAndRecordTextsPassOnlyWhenPlain) {
    FormBody body;
    // Encoding goes byte by byte, so the two bytes C3 A9 become %C3%A9, and a space becomes %20,
    // not a plus. The record signs ; : , and - pass through value(), while the | comes out as %7C.
    // An empty value keeps its key.
    body.text("nickname", "a&b=c d/\xC3\xA9~._-")
        .value("list", ";1:2,-3;")
        .value("odd", "1|2")
        .value("n", -42)
        .value("empty", "");
    EXPECT_EQ(body.str(), "nickname=a%26b%3Dc%20d%2F%C3%A9~._-&list=;1:2,-3;&odd=1%7C2&n=-42&empty=");
}

}  // namespace
