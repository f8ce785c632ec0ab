// The host bridges: which host method each operation calls, with which
// arguments, and what comes back with and without the host.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/AccountTools.h"
#include "app/EventLogManage.h"
#include "app/SdkCenter.h"
#include "app/SystemTools.h"
#include "engine/Random.h"
#include "host/Bridge.h"
#include "support/LogCapture.h"

namespace {

// One recorded call to a fake host method. The class, method and signature are joined into one
// text, so a single comparison covers all three.
struct HostCall {
    std::string method;  // "class method signature"
    host::BridgeArgs args;
    // EXPECT_EQ on whole call lists relies on this, and a difference in either the name or an
    // argument makes two calls unequal.
    bool operator==(const HostCall& o) const { return method == o.method && args == o.args; }
};

// Lets a failed comparison print readable calls, with texts in quotes so that the number 1 and the
// text "1" look different. An argument that is not an int is read as a text; std::get throws if it
// is neither.
std::ostream& operator<<(std::ostream& os, const HostCall& c) {
    os << c.method;
    for (const auto& a : c.args) {
        if (std::holds_alternative<int>(a))
            os << " " << std::get<int>(a);
        else
            os << " \"" << std::get<std::string>(a) << "\"";
    }
    return os;
}

// Some of these names mix dots and slashes and kCenter has slashes only. Fakes are registered
// under the exact text, so keep each as it stands.
const char* const kAccount = "sdk.linker.account/SdkAccount";
const char* const kAnalytics = "sdk.linker.analytics/SdkAnalytics";
const char* const kActivity = "org.hostapp.cpp/AppActivity";
const char* const kCenter = "org/hostapp/cpp/NativeCenter";

class HostBridges : public ::testing::Test {
protected:
    // The registry is static and shared by all tests in the process, so each test starts with no
    // host methods at all.
    void SetUp() override { host::Bridge::unregisterAll(); }
    // The fakes capture the fixture, so they must be gone from the registry before it is
    // destroyed.
    void TearDown() override { host::Bridge::unregisterAll(); }

    // A fake host method that records its calls and answers `result`.
    void provide(const char* className, const char* method, const char* signature,
                 host::BridgeValue result = std::monostate{}) {
        const std::string name = std::string(className) + " " + method + " " + signature;
        // The name and the answer are captured by value because the fake is called long after
        // provide has returned. The answer is fixed at registration and the same for every call.
        ASSERT_TRUE(host::Bridge::registerMethod(className, method, signature,
                                                 [this, name, result](const host::BridgeArgs& args) {
                                                     calls.push_back({name, args});
                                                     return result;
                                                 }));
    }
    std::vector<HostCall> calls;
};

TEST_F(HostBridges, EachOperationCallsItsHostMethodWithItsArguments) {
    struct Case {
        std::function<void()> operation;
        const char* className;
        const char* method;
        const char* signature;
        host::BridgeArgs args;
    };
    // The signatures use JNI notation: "(I)V" takes an int and returns nothing, "()Z" returns a
    // boolean, and "(Ljava/lang/String;)V" takes a text.
    const Case cases[] = {
        {[] { AccountTools::tryLogin(1); }, kAccount, "doLoginPlatform", "(I)V", {1}},
        {[] { AccountTools::tryLogin(0); }, kAccount, "doLoginPlatform", "(I)V", {0}},
        {AccountTools::tryAutoLogin, kAccount, "doLoginAutomatic", "()V", {}},
        {AccountTools::tryLogout, kAccount, "doLogoutPlatform", "()V", {}},
        {[] { AccountTools::getLoginComplete(); }, kAccount, "getLoginComplete", "()Z", {}},
        {[] { AccountTools::getLoginSuccess(); }, kAccount, "getLoginSuccess", "()Z", {}},
        {[] { AccountTools::checkLoginState(); }, kAccount, "checkLoginState", "()Z", {}},
        {[] { AccountTools::getAccountID(); }, kAccount, "getLoginAccount", "()Ljava/lang/String;", {}},
        {[] { AccountTools::getAccountType(); }, kAccount, "getLoginType", "()Ljava/lang/String;", {}},
        {[] { AccountTools::getAccountNickName(); }, kAccount, "getNickName", "()Ljava/lang/String;", {}},
        {[] { EventLogManage::logEvent("stage_clear"); }, kAnalytics, "logEvent", "(Ljava/lang/String;)V",
         {std::string("stage_clear")}},
        {[] { EventLogManage::logSignIn("10023"); }, kAnalytics, "logSignIn", "(Ljava/lang/String;)V",
         {std::string("10023")}},
        {EventLogManage::logSignOff, kAnalytics, "logSignOff", "()V", {}},
        {[] { SystemTools::popTip("saved"); }, kActivity, "popTextTip", "(Ljava/lang/String;)V",
         {std::string("saved")}},
        {SystemTools::restartGameApp, kActivity, "restartMyGameApp", "()V", {}},
        {SystemTools::rateUs, kActivity, "popWebViewJin", "(Ljava/lang/String;)V",
         {std::string(SystemTools::kStorePage)}},
        {SystemTools::contactUs, kActivity, "popWebViewJin", "(Ljava/lang/String;)V",
         {std::string(SystemTools::kContactAddress)}},
        {[] { SdkCenter::getInstance()->jumpToPrivacy(); }, kCenter, "jumpToPrivacy", "()V", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Leaves only this case's method registered, so an operation that went to another method
        // would record nothing and fail the comparison.
        host::Bridge::unregisterAll();
        calls.clear();
        const std::string sig = c.signature;
        // Queries get an answer of the type their signature promises; operations that return
        // nothing keep the empty value.
        host::BridgeValue answer = std::monostate{};
        if (sig == "()Z") answer = true;
        if (sig == "()Ljava/lang/String;") answer = std::string("x");
        provide(c.className, c.method, c.signature, answer);
        c.operation();
        const std::string name = std::string(c.className) + " " + c.method + " " + c.signature;
        // Compares the whole list, so a second call fails the case just as a missing or wrong one
        // does.
        EXPECT_EQ(calls, std::vector<HostCall>({{name, c.args}}));
    }
}

TEST_F(HostBridges, WithoutTheHostFlagsAreFalseTextsAreZerosAndCallsDoNothing) {
    holdline_test::LogCapture log;
    EXPECT_FALSE(AccountTools::getLoginComplete());
    EXPECT_FALSE(AccountTools::getLoginSuccess());
    EXPECT_FALSE(AccountTools::checkLoginState());
    // Eight zeros stand for a missing host method. A host that answers with an empty text gives an
    // empty text, which the next test checks.
    EXPECT_EQ(AccountTools::getAccountID(), "00000000");
    EXPECT_EQ(AccountTools::getAccountType(), "00000000");
    EXPECT_EQ(AccountTools::getAccountNickName(), "00000000");
    // These have no result to compare; the test only requires that they return without a host
    // behind them.
    AccountTools::tryLogin(0);
    AccountTools::tryShareTheGame();
    SystemTools::popTip("hello");
    EventLogManage::logEvent("e");
    SdkCenter::getInstance()->jumpToPrivacy();
    // Two calls must give the same object.
    EXPECT_EQ(SdkCenter::getInstance(), SdkCenter::getInstance());
}

TEST_F(HostBridges, HostAnswersComeBackAsTheyAre) {
    // The text is 11 bytes of UTF-8, four of them for the emoji, and it must come back byte for
    // byte.
    const std::string nick = "\xe5\xbc\xa0\xe4\xb8\x89 \xf0\x9f\x8e\xae";  // two Chinese characters and an emoji
    provide(kAccount, "getNickName", "()Ljava/lang/String;", nick);
    provide(kAccount, "getLoginAccount", "()Ljava/lang/String;", std::string());
    provide(kAccount, "getLoginType", "()Ljava/lang/String;", std::string("2"));
    provide(kAccount, "getLoginComplete", "()Z", true);
    provide(kAccount, "getLoginSuccess", "()Z", false);
    EXPECT_EQ(AccountTools::getAccountNickName(), nick);
    EXPECT_EQ(AccountTools::getAccountID(), "") << "an empty host text is no missing method";
    EXPECT_EQ(AccountTools::getAccountType(), "2");
    EXPECT_TRUE(AccountTools::getLoginComplete());
    EXPECT_FALSE(AccountTools::getLoginSuccess());
    // A repeated query. The five above plus this one make the six calls expected below, so a
    // cached answer would leave only five.
    AccountTools::getAccountType();
    EXPECT_EQ(calls.size(), 6u) << "each query asks the host anew";
}

TEST_F(HostBridges, ShareSendsOneOfTheTenPictures) {
    provide(kAccount, "doShareGame", "(Ljava/lang/String;)V");
    // A fixed seed makes every run draw the same pictures. With ten equally likely ones, 400 draws
    // would miss a given picture with a chance of 0.9 to the power 400, practically zero.
    engine::Random::seed(99);
    for (int i = 0; i < 400; ++i) AccountTools::tryShareTheGame();
    std::set<std::string> expected, seen;
    for (int n = 1; n <= 10; ++n) expected.insert("SharePlatform/" + std::to_string(n) + ".jpg");
    for (const HostCall& c : calls) {
        // Stops the test before args[0] is read from a call that carried no argument.
        ASSERT_EQ(c.args.size(), 1u);
        seen.insert(std::get<std::string>(c.args[0]));
    }
    // Equal sets rule out both a picture that is never drawn and a number outside 1 to 10, such as
    // 0.jpg or 11.jpg.
    EXPECT_EQ(seen, expected);

    // The draw comes from the shared engine: the same seed, the same pictures.
    std::vector<HostCall> first(calls.begin(), calls.begin() + 20);
    // The first 20 calls are copied before this, so the list can be emptied and filled again by
    // the replay alone.
    calls.clear();
    // Seeding again restarts the sequence. The comparison holds only while sharing draws from this
    // generator and nothing else draws in between.
    engine::Random::seed(99);
    for (int i = 0; i < 20; ++i) AccountTools::tryShareTheGame();
    EXPECT_EQ(calls, first);
}

}  // namespace
