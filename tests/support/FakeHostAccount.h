#pragma once
// The host's account service, tips and analytics for tests: install()
// registers the host methods behind AccountTools, SystemTools::popTip and
// EventLogManage on the bridge; while it lives the test is the host. The
// bridge is emptied when it goes.
//
// A login (platform or automatic) or a share starts an attempt: the host
// reports it unfinished to the first `pollsToComplete` completion queries,
// then finished with `succeeds`. Before any attempt it reports finished and
// failed. The account's id, type and nickname are texts the test sets.
//
// Every call is recorded as one line: the method name, then its argument
// ("doLoginPlatform 1", "popTextTip Hello", "getLoginComplete"). Flags and
// counters are atomics and the record is locked, so a worker may call too.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace holdline_test {

class FakeHostAccount {
public:
    FakeHostAccount() = default;
    ~FakeHostAccount();
    FakeHostAccount(const FakeHostAccount&) = delete;
    FakeHostAccount& operator=(const FakeHostAccount&) = delete;

    void install();

    // How the next attempts end.
    void completeAfter(int polls, bool succeeds) {
        pollsToComplete.store(polls);
        this->succeeds.store(succeeds);
    }
    // Finishes the running attempt at the next query, with this result.
    void finishNow(bool succeeds) {
        pollsLeft.store(0);
        this->succeeds.store(succeeds);
    }

    void setAccount(const std::string& id, const std::string& type, const std::string& nickname);

    std::vector<std::string> calls() const;
    // The calls of one method, with their arguments.
    std::vector<std::string> callsOf(const std::string& method) const;
    size_t count(const std::string& method) const { return callsOf(method).size(); }
    // Texts shown as tips, and analytics reports ("event NAME", "signIn ID",
    // "signOff"), in order.
    std::vector<std::string> tips() const;
    std::vector<std::string> analytics() const;
    void clearCalls();

    std::atomic<int> pollsToComplete{0};
    std::atomic<bool> succeeds{true};
    std::atomic<bool> loggedIn{false};

private:
    void record(const std::string& line);
    void startAttempt();
    bool complete();
    std::string text(const std::string& which) const;

    std::atomic<int> pollsLeft{0};
    std::atomic<bool> attempted{false};
    mutable std::mutex _mutex;
    std::vector<std::string> _calls;
    std::string _id = "A100";
    std::string _type = "2";
    std::string _nickname = "Tester";
};

}  // namespace holdline_test
