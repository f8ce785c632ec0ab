/*
 * Answers the host's account, analytics and message calls with handlers registered on the bridge,
 * so a test can play a login through and read back what was asked of the host. Login and share
 * calls start an attempt; getLoginComplete counts it down and, if it succeeds, turns on the
 * logged-in state, which logout turns off. Each handler logs its call as a text line for the
 * reading methods to filter. A mutex guards the log and the account texts.
 */
#include "support/FakeHostAccount.h"

#include "host/Bridge.h"

namespace holdline_test {

namespace {

const char* const kAccount = "sdk.linker.account/SdkAccount";
const char* const kAnalytics = "sdk.linker.analytics/SdkAnalytics";
const char* const kActivity = "org.hostapp.cpp/AppActivity";

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

// The handlers hold this object's address, so they must be gone before it is. This clears the
// whole bridge, including methods registered elsewhere.
FakeHostAccount::~FakeHostAccount() { host::Bridge::unregisterAll(); }

void FakeHostAccount::install() {
    using host::BridgeArgs;
    using host::BridgeValue;
    // Builds a handler that logs the method name and its arguments parted by spaces, such as
    // "doLoginPlatform 2". The name is captured by value because the handler outlives install.
    const auto say = [this](const std::string& name) {
        return [this, name](const BridgeArgs& args) {
            std::string line = name;
            for (const host::BridgeArg& arg : args)
                line += " " + (std::holds_alternative<int>(arg) ? std::to_string(std::get<int>(arg))
                                                                  : std::get<std::string>(arg));
            record(line);
            return BridgeValue{};
        };
    };
    const auto starts = [this, say](const std::string& name) {
        return [this, line = say(name)](const BridgeArgs& args) {
            line(args);
            startAttempt();
            return BridgeValue{};
        };
    };
    host::Bridge::registerMethod(kAccount, "doLoginPlatform", "(I)V", starts("doLoginPlatform"));
    host::Bridge::registerMethod(kAccount, "doLoginAutomatic", "()V", starts("doLoginAutomatic"));
    host::Bridge::registerMethod(kAccount, "doShareGame", "(Ljava/lang/String;)V", starts("doShareGame"));
    host::Bridge::registerMethod(kAccount, "doLogoutPlatform", "()V", [this, line = say("doLogoutPlatform")](
                                                                         const BridgeArgs& args) {
        line(args);
        loggedIn.store(false);
        return BridgeValue{};
    });
    host::Bridge::registerMethod(kAccount, "getLoginComplete", "()Z", [this](const BridgeArgs&) {
        record("getLoginComplete");
        return BridgeValue{complete()};
    });
    // Only reads the attempt: it uses up no poll and answers false until getLoginComplete has
    // brought the count to 0.
    host::Bridge::registerMethod(kAccount, "getLoginSuccess", "()Z", [this](const BridgeArgs&) {
        record("getLoginSuccess");
        return BridgeValue{attempted.load() && pollsLeft.load() == 0 && succeeds.load()};
    });
    host::Bridge::registerMethod(kAccount, "checkLoginState", "()Z", [this](const BridgeArgs&) {
        record("checkLoginState");
        return BridgeValue{loggedIn.load()};
    });
    for (const char* method : {"getLoginAccount", "getLoginType", "getNickName"})
        host::Bridge::registerMethod(kAccount, method, "()Ljava/lang/String;",
                                     [this, name = std::string(method)](const BridgeArgs&) {
                                         record(name);
                                         return BridgeValue{text(name)};
                                     });
    host::Bridge::registerMethod(kActivity, "popTextTip", "(Ljava/lang/String;)V", say("popTextTip"));
    host::Bridge::registerMethod(kAnalytics, "logEvent", "(Ljava/lang/String;)V", say("logEvent"));
    host::Bridge::registerMethod(kAnalytics, "logSignIn", "(Ljava/lang/String;)V", say("logSignIn"));
    host::Bridge::registerMethod(kAnalytics, "logSignOff", "()V", say("logSignOff"));
}

void FakeHostAccount::setAccount(const std::string& id, const std::string& type, const std::string& nickname) {
    std::lock_guard<std::mutex> lock(_mutex);
    _id = id;
    _type = type;
    _nickname = nickname;
}

std::string FakeHostAccount::text(const std::string& which) const {
    std::lock_guard<std::mutex> lock(_mutex);
    if (which == "getLoginAccount") return _id;
    if (which == "getLoginType") return _type;
    return _nickname;
}

void FakeHostAccount::startAttempt() {
    // The count is set before the flag, so on a first attempt a thread that sees the flag also
    // sees the new count.
    pollsLeft.store(pollsToComplete.load());
    attempted.store(true);
}

// An unfinished attempt counts this query down.
bool FakeHostAccount::complete() {
    int left = pollsLeft.load();
    // A failed exchange reloads left and tries again, so two threads never use up the same poll. A
    // successful one leaves left at the old value: with pollsToComplete 2, the queries see 2, 1
    // and 0 and answer false, false, true.
    while (left > 0 && !pollsLeft.compare_exchange_weak(left, left - 1)) {
    }
    if (left > 0) return false;
    if (attempted.load() && succeeds.load()) loggedIn.store(true);
    return true;
}

void FakeHostAccount::record(const std::string& line) {
    std::lock_guard<std::mutex> lock(_mutex);
    _calls.push_back(line);
}

std::vector<std::string> FakeHostAccount::calls() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _calls;
}

// Works on the copy that calls() returns; holding the mutex here as well would lock it twice.
std::vector<std::string> FakeHostAccount::callsOf(const std::string& method) const {
    std::vector<std::string> out;
    // The added space keeps out methods whose names merely begin with the one asked for.
    for (const std::string& line : calls())
        if (line == method || startsWith(line, method + " ")) out.push_back(line);
    return out;
}

std::vector<std::string> FakeHostAccount::tips() const {
    std::vector<std::string> out;
    // The handler writes the space even before an empty tip, so the line has at least 11
    // characters and substr does not throw.
    for (const std::string& line : callsOf("popTextTip")) out.push_back(line.substr(std::string("popTextTip ").size()));
    return out;
}

std::vector<std::string> FakeHostAccount::analytics() const {
    std::vector<std::string> out;
    for (const std::string& line : calls()) {
        if (startsWith(line, "logEvent ")) out.push_back("event " + line.substr(9));
        if (startsWith(line, "logSignIn ")) out.push_back("signIn " + line.substr(10));
        if (line == "logSignOff") out.push_back("signOff");
    }
    return out;
}

// Empties the log only; a running attempt and the logged-in state stay as they are.
void FakeHostAccount::clearCalls() {
    std::lock_guard<std::mutex> lock(_mutex);
    _calls.clear();
}

}  // namespace holdline_test
