// Stored settings: round trips, damaged files, and the atomic replace.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::UserDefault;

// Gives each test a writable directory of its own and drops the UserDefault singleton before and
// after, so no values carry over between tests.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the singleton is dropped, so the instance created next works with the
        // temporary directory.
        ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(tmp.string()));
        UserDefault::destroyInstance();
        file = tmp / UserDefault::fileName();
    }
    void TearDown() override { UserDefault::destroyInstance(); }
    // Forces the next reads to come from disk instead of memory. Pointers from an earlier
    // getInstance() are dead after this, so callers take the returned one.
    UserDefault* reloaded() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    size_t warningCount() const { return log.problems(); }
    std::vector<std::string> folderEntries() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(tmp.path())) names.push_back(entry.path().filename().string());
        return names;
    }

    holdline_test::TempDir tmp{"settings"};
    holdline_test::LogCapture log;
    fs::path file;
};

TEST_F(Settings, MissingFileGivesDefaults) {
    UserDefault* settings = UserDefault::getInstance();
    EXPECT_FALSE(settings->getBoolForKey("AllowPrivacyPolicy"));
    EXPECT_TRUE(settings->getBoolForKey("AllowPrivacyPolicy", true));
    EXPECT_EQ(settings->getIntegerForKey("volume", 7), 7);
    EXPECT_EQ(settings->getStringForKey("name", "none"), "none");
    EXPECT_FALSE(fs::exists(file)) << "reading must not create the file";
    EXPECT_EQ(warningCount(), 0u);
}

TEST_F(Settings, ValuesSurviveAReload) {
    UserDefault* settings = UserDefault::getInstance();
    ASSERT_TRUE(settings->setBoolForKey("AllowPrivacyPolicy", true));
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be a plain negated literal.
    ASSERT_TRUE(settings->setIntegerForKey("low", -2147483647 - 1));
    ASSERT_TRUE(settings->setIntegerForKey("high", 2147483647));
    ASSERT_TRUE(settings->setStringForKey("empty", ""));

    settings = reloaded();
    EXPECT_TRUE(settings->getBoolForKey("AllowPrivacyPolicy", false));
    EXPECT_EQ(settings->getIntegerForKey("low"), -2147483647 - 1);
    EXPECT_EQ(settings->getIntegerForKey("high"), 2147483647);
    EXPECT_EQ(settings->getStringForKey("empty", "default"), "");

    ASSERT_TRUE(settings->setBoolForKey("AllowPrivacyPolicy", false));
    // The default is the opposite of the stored value, so a lost entry would show.
    EXPECT_FALSE(reloaded()->getBoolForKey("AllowPrivacyPolicy", true));
}

TEST_F(Settings, OddKeysAndValuesRoundTrip) {
    // The string with a nul inside is given its length, 8, as it would otherwise end after "nul".
    const std::vector<std::string> odd = {
        "with spaces",  "a=b=c",       "back\\slash\\", "line\nbreak\r\n", std::string("nul\0byte", 8),
        "\\x41",        "=leading",    "trailing\\",    "\xE5\xA3\xB0\xE9\x9F\xB3", "#not a comment",
        "\x01\x7f\xff", "",
    };
    UserDefault* settings = UserDefault::getInstance();
    for (size_t i = 0; i < odd.size(); ++i) {
        // Each string is the key for its neighbour, the last one wrapping round to the first, so
        // every oddity is tried on both sides of the separator.
        ASSERT_TRUE(settings->setStringForKey(odd[i], odd[(i + 1) % odd.size()]));
    }
    settings = reloaded();
    for (size_t i = 0; i < odd.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(settings->getStringForKey(odd[i], "missing"), odd[(i + 1) % odd.size()]);
    }
    EXPECT_EQ(warningCount(), 0u);
}

TEST_F(Settings, GarbageFileReadsAsDefaultsAndIsReplacedOnTheNextSet) {
    // The explicit length keeps the leading nul byte from cutting the text short.
    const std::vector<std::string> garbage = {
        std::string("\x00\xff\xfe garbage = true\n", 18),
        "AllowPrivacyPolicy=true\n",  // a line that looks right without the header
        "",
    };
    for (const std::string& text : garbage) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(holdline_test::writeFile(file, text));
        UserDefault* settings = reloaded();
        EXPECT_FALSE(settings->getBoolForKey("AllowPrivacyPolicy"));
        ASSERT_TRUE(settings->setIntegerForKey("after", 3));
        // Read back through a new instance, which shows that the file now on disk is readable
        // again.
        EXPECT_EQ(reloaded()->getIntegerForKey("after"), 3);
    }
}

TEST_F(Settings, DamagedLinesAreSkippedAndTheRestKept) {
    // One good line followed by three damaged ones: an unknown escape, a line without '=' and a
    // value ending in a lone backslash.
    ASSERT_TRUE(holdline_test::writeFile(file, "holdline-settings 1\nkeep=1\nbroken\\q=2\nno separator\ntail=\\\n"));
    size_t before = warningCount();
    UserDefault* settings = reloaded();
    EXPECT_EQ(settings->getIntegerForKey("keep"), 1);
    EXPECT_EQ(settings->getIntegerForKey("broken\\q", -1), -1);
    EXPECT_EQ(settings->getStringForKey("tail", "default"), "default");
    EXPECT_EQ(warningCount(), before + 1) << "one line for the file, not one per damaged line";
}

TEST_F(Settings, StoredTextOfAnotherTypeGivesTheDefault) {
    UserDefault* settings = UserDefault::getInstance();
    // As integers these fail in different ways: no digits, a leading space, trailing text and a
    // value beyond int. A number must be the whole text, so "5x" does not read as 5.
    const std::pair<const char*, const char*> stored[] = {
        {"word", "abc"}, {"spaced", " 5"}, {"partial", "5x"}, {"huge", "99999999999"}, {"capital", "True"},
    };
    for (const auto& [key, text] : stored) ASSERT_TRUE(settings->setStringForKey(key, text));
    for (const auto& [key, text] : stored) {
        SCOPED_TRACE(key);
        EXPECT_EQ(settings->getIntegerForKey(key, -9), -9);
        // Asked with both defaults, because a single one could match a wrongly parsed value by
        // chance.
        EXPECT_TRUE(settings->getBoolForKey(key, true));
        EXPECT_FALSE(settings->getBoolForKey(key, false));
    }
    ASSERT_TRUE(settings->setIntegerForKey("number", 1));
    EXPECT_TRUE(settings->getBoolForKey("number", true));
}

TEST_F(Settings, EverySetReplacesTheFileAtomically) {
    UserDefault* settings = UserDefault::getInstance();
    ASSERT_TRUE(settings->setBoolForKey("AllowPrivacyPolicy", true));
    const std::string before = holdline_test::readFile(file);
    // A second name for the current file: a replace by rename keeps it whole.
    fs::create_hard_link(file, tmp / "held");

    ASSERT_TRUE(settings->setIntegerForKey("volume", 4));
    // Writing into the existing file would have changed the text under this name too, as both
    // names would still share one file.
    EXPECT_EQ(holdline_test::readFile(tmp / "held"), before);
    EXPECT_NE(holdline_test::readFile(file), before);
    // Removed first, so that the listing shows just what the settings code left behind.
    fs::remove(tmp / "held");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{UserDefault::fileName()}) << "no temporary file left";
}

TEST_F(Settings, FailedWriteIsReportedAndKeptForTheRun) {
    fs::create_directory(file);  // the file's place is taken: nothing can be renamed onto it
    UserDefault* settings = UserDefault::getInstance();
    size_t before = warningCount();
    EXPECT_FALSE(settings->setBoolForKey("AllowPrivacyPolicy", true));
    EXPECT_GT(warningCount(), before);
    // The value stays in memory although the write failed, so the running program still sees it.
    EXPECT_TRUE(settings->getBoolForKey("AllowPrivacyPolicy", false));
    // The value is still unsaved, so flush tries again and fails for the same reason.
    EXPECT_FALSE(settings->flush());
    EXPECT_EQ(folderEntries(), std::vector<std::string>{UserDefault::fileName()}) << "no temporary file left";

    // Once the place is free again, the same value is written (it was never saved).
    fs::remove(file);
    EXPECT_TRUE(settings->setBoolForKey("AllowPrivacyPolicy", true));
    EXPECT_TRUE(reloaded()->getBoolForKey("AllowPrivacyPolicy", false));
}

TEST_F(Settings, EachWritableDirectoryHasItsOwnSettings) {
    ASSERT_TRUE(UserDefault::getInstance()->setIntegerForKey("level", 9));
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath((tmp / "other").string()));
    // The new instance looks in the new directory, where "level" was never stored, so the 9 saved
    // under the first one must not appear.
    EXPECT_EQ(reloaded()->getIntegerForKey("level", 0), 0);
    EXPECT_EQ(UserDefault::getInstance()->getFilePath(), (tmp / "other" / UserDefault::fileName()).string());
}

}  // namespace
