// The profile instance and the resume hook the application runs when it
// returns to the foreground.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "profile/UserInfo.h"
#include "support/LogCapture.h"

namespace {

// Checks the one callback that UserInfo keeps for the return to the foreground: setting, running,
// replacing and clearing it. The hook is reached through static calls and outlives a test, so it
// is cleared on both sides of each one; otherwise a callback could run later with references to
// locals that are gone.
class ResumeHook : public ::testing::Test {
protected:
    void SetUp() override { UserInfo::clearGameResumeCallBack(); }
    void TearDown() override { UserInfo::clearGameResumeCallBack(); }
};

TEST_F(ResumeHook, TheInstanceIsOneAndTheSame) {
    UserInfo* first = UserInfo::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UserInfo::getInstance(), first);
}

TEST_F(ResumeHook, IdleDoesNothingArmedRunsOncePerResumeClearedStopsAgain) {
    UserInfo::doResumeCall();  // idle: nothing to see, nothing to break
    int pauses = 0;
    UserInfo::setGameResumeCallBack([&] { ++pauses; });
    UserInfo::doResumeCall();
    UserInfo::doResumeCall();
    EXPECT_EQ(pauses, 2) << "running it does not disarm it";
    UserInfo::clearGameResumeCallBack();
    UserInfo::doResumeCall();
    EXPECT_EQ(pauses, 2);
}

TEST_F(ResumeHook, SettingReplacesAndReleasesThePreviousCallback) {
    auto first = std::make_shared<int>(0);
    std::weak_ptr<int> watch = first;
    UserInfo::setGameResumeCallBack([first] { ++*first; });
    // Leaves the copy inside the callback as the sole owner, so watch expires exactly when the
    // hook lets that callback go.
    first.reset();
    EXPECT_FALSE(watch.expired());
    std::vector<std::string> ran;
    UserInfo::setGameResumeCallBack([&] { ran.push_back("second"); });
    EXPECT_TRUE(watch.expired()) << "the replaced callback is released";
    UserInfo::doResumeCall();
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST_F(ResumeHook, AnEmptyCallbackIsRefusedAndTheHookStaysCallable) {
    holdline_test::LogCapture log;
    UserInfo::setGameResumeCallBack([] { FAIL() << "replaced by the empty one"; });
    // The empty callback is not stored, but the earlier one goes as well: its FAIL would fire in
    // the next call if it were still armed.
    UserInfo::setGameResumeCallBack(nullptr);
    UserInfo::doResumeCall();
    EXPECT_TRUE(log.said("resume callback"));
}

TEST_F(ResumeHook, ACallbackThatClearsTheHookFinishesItsRun) {
    // What it captured must outlive its own replacement (AddressSanitizer
    // sees the difference).
    const std::string note(64, 'b');
    std::vector<std::string> seen;
    // Clears the hook first and reads note afterwards. The running callback must therefore be kept
    // alive by doResumeCall until it returns. At 64 characters note is too long for the usual
    // in-object string storage, so it lies on the heap.
    UserInfo::setGameResumeCallBack([&seen, note] {
        UserInfo::clearGameResumeCallBack();
        seen.push_back(note);
    });
    UserInfo::doResumeCall();
    UserInfo::doResumeCall();
    EXPECT_EQ(seen, std::vector<std::string>{note});
}

}  // namespace
