// Host bridge: registered methods are reached with their arguments; anything
// else reports the method missing, so the caller takes its fallback.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "host/Bridge.h"

namespace {

using host::Bridge;
using host::BridgeArgs;
using host::BridgeValue;

// Registers handlers in the bridge's table under class, method and signature, then calls them by
// the same three strings and checks what comes back. A typed call returns a found flag beside its
// value, a void call just the flag, and anything that does not match exactly must come back as not
// found. The table is static and outlives a test, so the fixture empties it before and after. It
// also collects the log lines, because several tests count how often a problem is reported.
const std::string kAccount = "sdk.linker.account/SdkAccount";

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Handlers left over from elsewhere would make a method count as found that a test expects
        // to be missing.
        Bridge::unregisterAll();
        previousSink = engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& m) {
            // The sink writes the list and lineCount reads it, both under this mutex, so a line
            // logged from another thread cannot break the count.
            std::lock_guard<std::mutex> lock(linesMutex);
            lines.push_back(tag + ": " + m);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so the old one goes back before the fixture is
        // destroyed.
        engine::setLogSink(previousSink);
        Bridge::unregisterAll();
    }
    size_t lineCount() {
        std::lock_guard<std::mutex> lock(linesMutex);
        return lines.size();
    }

    engine::LogSink previousSink;
    std::mutex linesMutex;
    std::vector<std::string> lines;
};

TEST_F(BridgeTest, RegisteredCallReachesTheHandlerWithItsArguments) {
    BridgeArgs received;
    int calls = 0;
    // The signature is in JNI form: a string and an int as parameters, void as the result. The
    // handler returns an empty BridgeValue to match the void.
    ASSERT_TRUE(Bridge::registerMethod("org.hostapp.cpp/AppActivity", "share", "(Ljava/lang/String;I)V",
                                       [&](const BridgeArgs& args) {
                                           // Copied out so the arguments can be compared after the
                                           // call has returned.
                                           received = args;
                                           ++calls;
                                           return BridgeValue{};
                                       }));
    const std::string text = "\xE5\xA5\xBD SharePlatform/3.jpg";  // UTF-8 passes byte for byte
    EXPECT_TRUE(Bridge::callStaticVoidMethod("org.hostapp.cpp/AppActivity", "share", "(Ljava/lang/String;I)V",
                                             {text, -7}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received, (BridgeArgs{text, -7}));
}

// Covers one method for each of boolean, int and string results. The int handler doubles its
// argument, so 21 comes back as 42 and shows that the argument got there. The found flag is
// checked beside the value, since a value alone does not tell a real result from a default.
TEST_F(BridgeTest, EachResultKindComesBack) {
    ASSERT_TRUE(Bridge::registerMethod(kAccount, "getLoginComplete", "()Z", [](const BridgeArgs&) { return true; }));
    ASSERT_TRUE(Bridge::registerMethod(kAccount, "getCount", "(I)I", [](const BridgeArgs& a) {
        return BridgeValue{std::get<int>(a[0]) * 2};
    }));
    ASSERT_TRUE(Bridge::registerMethod(kAccount, "getNickName", "()Ljava/lang/String;", [](const BridgeArgs&) {
        return BridgeValue{std::string("\xE5\xB0\x8F\xE6\x98\x8E")};
    }));
    ASSERT_TRUE(Bridge::registerMethod(kAccount, "getLoginType", "()Ljava/lang/String;",
                                       [](const BridgeArgs&) { return BridgeValue{std::string()}; }));

    auto flag = Bridge::callStaticBooleanMethod(kAccount, "getLoginComplete", "()Z");
    EXPECT_TRUE(flag.found);
    EXPECT_TRUE(flag.value);
    auto count = Bridge::callStaticIntMethod(kAccount, "getCount", "(I)I", {21});
    EXPECT_TRUE(count.found);
    EXPECT_EQ(count.value, 42);
    auto name = Bridge::callStaticStringMethod(kAccount, "getNickName", "()Ljava/lang/String;");
    EXPECT_TRUE(name.found);
    EXPECT_EQ(name.value, "\xE5\xB0\x8F\xE6\x98\x8E");
    auto empty = Bridge::callStaticStringMethod(kAccount, "getLoginType", "()Ljava/lang/String;");
    EXPECT_TRUE(empty.found);
    EXPECT_EQ(empty.value, "");
}

// Three rounds over three missing methods make nine calls but three log lines. The caller gets a
// harmless default with found false in every round, including those that log nothing.
TEST_F(BridgeTest, UnregisteredMethodIsMissingAndLoggedOnce) {
    for (int i = 0; i < 3; ++i) {
        auto account = Bridge::callStaticStringMethod(kAccount, "getLoginAccount", "()Ljava/lang/String;");
        EXPECT_FALSE(account.found);
        EXPECT_EQ(account.value, "");
        auto complete = Bridge::callStaticBooleanMethod(kAccount, "getLoginComplete", "()Z");
        EXPECT_FALSE(complete.found);
        EXPECT_FALSE(complete.value);
        EXPECT_FALSE(Bridge::callStaticVoidMethod("org/hostapp/cpp/NativeCenter", "jumpToPrivacy", "()V"));
    }
    EXPECT_EQ(lineCount(), 3u) << "one line per missing method, not per call";

    // A method that was registered and then dropped has to be missing again, like one that was
    // never there.
    Bridge::registerMethod(kAccount, "getLoginComplete", "()Z", [](const BridgeArgs&) { return true; });
    Bridge::unregisterAll();
    EXPECT_FALSE(Bridge::callStaticBooleanMethod(kAccount, "getLoginComplete", "()Z").found);
}

TEST_F(BridgeTest, CallsThatDoNotFitTheRegisteredMethodAreMissing) {
    int calls = 0;
    ASSERT_TRUE(Bridge::registerMethod(kAccount, "doLoginPlatform", "(I)V", [&](const BridgeArgs&) {
        ++calls;
        return BridgeValue{};
    }));
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; kAccount is
        // visible to them at namespace scope.
        bool (*call)();
    };
    const Case cases[] = {
        {"other signature", [] { return Bridge::callStaticVoidMethod(kAccount, "doLoginPlatform", "()V"); }},
        {"other class", [] { return Bridge::callStaticVoidMethod("sdk/linker/account/SdkAccount", "doLoginPlatform",
                                                                 "(I)V", {1}); }},
        {"string for int", [] { return Bridge::callStaticVoidMethod(kAccount, "doLoginPlatform", "(I)V", {"1"}); }},
        {"too few arguments", [] { return Bridge::callStaticVoidMethod(kAccount, "doLoginPlatform", "(I)V"); }},
        {"too many arguments",
         [] { return Bridge::callStaticVoidMethod(kAccount, "doLoginPlatform", "(I)V", {1, 2}); }},
        {"int call on void method", [] { return Bridge::callStaticIntMethod(kAccount, "doLoginPlatform", "(I)V",
                                                                           {1}).found; }},
        {"malformed signature", [] { return Bridge::callStaticVoidMethod(kAccount, "doLoginPlatform", "(I", {1}); }},
    };
    // Each call differs from the registered method in one respect, such as dots against slashes in
    // the class name, "1" for 1, or the kind of result asked for. The handler must not run for any
    // of them, hence calls stays at 0 until the matching call makes it 1.
    for (const Case& c : cases) EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Bridge::callStaticVoidMethod(kAccount, "doLoginPlatform", "(I)V", {1}));
    EXPECT_EQ(calls, 1);
}

// The signature promises a boolean, but the handler hands back a string. The kind can be checked
// only once the handler has returned; the caller then gets found false with a false value, and one
// line is logged.
TEST_F(BridgeTest, HandlerReturningTheWrongKindCountsAsMissing) {
    ASSERT_TRUE(Bridge::registerMethod(kAccount, "getLoginSuccess", "()Z",
                                       [](const BridgeArgs&) { return BridgeValue{std::string("yes")}; }));
    auto result = Bridge::callStaticBooleanMethod(kAccount, "getLoginSuccess", "()Z");
    EXPECT_FALSE(result.found);
    EXPECT_FALSE(result.value);
    EXPECT_EQ(lineCount(), 1u);
}

TEST_F(BridgeTest, UnsupportedSignaturesAndEmptyHandlersAreNotRegistered) {
    auto handler = [](const BridgeArgs&) { return BridgeValue{}; };
    // Some entries are malformed, such as the class name without its semicolon or the extra letter
    // in "()VV". Others are valid JNI that the bridge does not take: a long or boolean parameter,
    // a byte array result. A boolean is accepted as a result, as "()Z" shows above.
    for (const char* sig : {"", "()", "V", "(J)V", "(Z)V", "()[B", "(Ljava/lang/String)V", "()VV", "(I)X",
                            "(Ljava/lang/Object;)V"}) {
        SCOPED_TRACE(sig);
        // Counted afresh for each signature: every refusal logs its own line, even though the
        // class and method name stay the same.
        size_t before = lineCount();
        EXPECT_FALSE(Bridge::registerMethod(kAccount, "m", sig, handler));
        EXPECT_EQ(lineCount(), before + 1);
    }
    // The signature is fine here, so the refusal comes from the empty handler, which could not be
    // called later.
    EXPECT_FALSE(Bridge::registerMethod(kAccount, "m", "()V", host::BridgeHandler()));
}

}  // namespace
