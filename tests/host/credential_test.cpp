// Credential store: private modes on disk, round trips, bad names, and
// secrets that never reach the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "host/CredentialStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using host::CredentialStore;

// The tests point the engine's process-wide writable path at a temporary folder, drive the static
// store calls, and judge the results from outside: modes through lstat, folder contents through
// the filesystem library, messages through the captured log. SetUp sets that path before the first
// store call, since the expected store folder lies under it. The log test searches for the piece
// "pa55" of this secret, so a change to the text must keep that piece or change the search as
// well.
const std::string kSecret = "pa55-Secret!word";

// lstat looks at a symlink itself and not at its target. A path that cannot be examined gives
// 07777, which no real result can equal because the mask limits those to 0777, so a missing file
// fails the mode checks.
unsigned modeOf(const fs::path& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return 07777;
    return st.st_mode & 0777;
}

class Credentials : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath((tmp / "data").string()));
        store = tmp / "data/private/credentials";
        // With a mask of 0 nothing is filtered out: a file opened with mode 0666 stays 0666, where
        // a mask of 022 would turn it into 0644 and hide part of the mistake. The mask belongs to
        // the whole process, so the old one is kept for TearDown.
        previousUmask = umask(0);  // the store must set its modes itself
    }
    void TearDown() override { umask(previousUmask); }
    // Every line logged, info lines too, as "tag: message".
    std::vector<std::string> logLines() const {
        std::vector<std::string> texts;
        for (const auto& line : log.all()) texts.push_back(line.tag + ": " + line.message);
        return texts;
    }

    holdline_test::TempDir tmp{"credentials"};
    holdline_test::LogCapture log;
    // Worked out from the test's own layout and not asked of the store, so a store that writes
    // elsewhere is noticed.
    fs::path store;
    mode_t previousUmask = 0;
};

TEST_F(Credentials, SecretRoundTripsInAPrivateFile) {
    EXPECT_FALSE(CredentialStore::get("userdata_password").has_value());
    ASSERT_TRUE(CredentialStore::set("userdata_password", kSecret));
    // The modes as the writer left them: a read tightens loose modes, so it
    // must not come first.
    EXPECT_EQ(modeOf(tmp / "data/private"), 0700u);
    EXPECT_EQ(modeOf(store), 0700u);
    EXPECT_EQ(modeOf(store / "userdata_password"), 0600u);
    ASSERT_TRUE(CredentialStore::set("userdata_password", kSecret + "2"));
    EXPECT_EQ(modeOf(store / "userdata_password"), 0600u) << "a replaced secret stays private";

    EXPECT_EQ(CredentialStore::get("userdata_password"), kSecret + "2");
    EXPECT_EQ(CredentialStore::directory(), store.string() + "/");

    // The explicit length is needed because the text starts with a NUL, at which the plain
    // constructor would stop and give an empty string. The eight bytes are NUL, newline, 0xff and
    // the five of " tail".
    const std::string binary("\0\n\xff tail", 8);
    ASSERT_TRUE(CredentialStore::set("userdata_password", binary));
    EXPECT_EQ(CredentialStore::get("userdata_password"), binary);
    // An empty secret is still a stored secret: get must give an empty string, not the missing
    // value it gives for an unknown name.
    ASSERT_TRUE(CredentialStore::set("empty", ""));
    EXPECT_EQ(CredentialStore::get("empty"), std::string());

    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(store)) entries.push_back(e.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"empty", "userdata_password"})) << "no temporary file left";
}

TEST_F(Credentials, EraseRemovesTheSecret) {
    ASSERT_TRUE(CredentialStore::set("a", "1"));
    ASSERT_TRUE(CredentialStore::set("b", "2"));
    EXPECT_TRUE(CredentialStore::erase("a"));
    EXPECT_FALSE(CredentialStore::get("a").has_value());
    EXPECT_FALSE(fs::exists(store / "a"));
    EXPECT_EQ(CredentialStore::get("b"), "2");
    EXPECT_TRUE(CredentialStore::erase("a")) << "erasing what is gone is not an error";
    EXPECT_TRUE(logLines().empty());
}

TEST_F(Credentials, BadNamesAreRefused) {
    ASSERT_TRUE(CredentialStore::set("ok", "x"));
    fs::create_directories(tmp / "data/elsewhere");
    // The NUL entry is built with its length, 5, so that the name really continues past the NUL.
    // The last one has 129 characters, one more than the longest name accepted below.
    const std::vector<std::string> bad = {
        "", ".hidden", ".", "..", "a/b", "../elsewhere/x", "/etc/passwd", "a b", "tab\t", "\xC3\xBC",
        std::string("nul\0x", 5), std::string(129, 'n'),
    };
    for (const std::string& name : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(CredentialStore::isValidName(name));
        // Counted after isValidName, so the three new lines stand for the three refused calls that
        // follow.
        size_t before = logLines().size();
        EXPECT_FALSE(CredentialStore::set(name, kSecret));
        EXPECT_FALSE(CredentialStore::get(name).has_value());
        EXPECT_FALSE(CredentialStore::erase(name));
        EXPECT_EQ(logLines().size(), before + 3);
    }
    EXPECT_TRUE(fs::is_empty(tmp / "data/elsewhere"));
    EXPECT_EQ(CredentialStore::get("ok"), "x");
    for (const std::string& good : std::vector<std::string>{"userdata_password", "a.b-c_D9", std::string(128, 'n')})
        EXPECT_TRUE(CredentialStore::isValidName(good)) << good;
}

TEST_F(Credentials, LooseModesOnDiskAreTightened) {
    fs::create_directories(store);
    chmod((tmp / "data/private").c_str(), 0755);
    chmod(store.c_str(), 0777);
    ASSERT_TRUE(holdline_test::writeFile(store / "old", "legacy"));
    chmod((store / "old").c_str(), 0644);

    // This is the only store call in the test, so a single read has to correct the file and both
    // folders above it.
    EXPECT_EQ(CredentialStore::get("old"), "legacy");
    EXPECT_EQ(modeOf(store / "old"), 0600u);
    EXPECT_EQ(modeOf(tmp / "data/private"), 0700u);
    EXPECT_EQ(modeOf(store), 0700u);
}

TEST_F(Credentials, SymlinksAreNotFollowed) {
    ASSERT_TRUE(tmp.write("outside", "not a secret"));
    fs::create_directories(store);
    fs::create_symlink(tmp / "outside", store / "linked");

    EXPECT_FALSE(CredentialStore::get("linked").has_value());
    // The link has to be replaced by a file of its own. Writing through it would change "outside",
    // which is read back next.
    ASSERT_TRUE(CredentialStore::set("linked", kSecret));
    EXPECT_EQ(tmp.read("outside"), "not a secret");
    EXPECT_EQ(CredentialStore::get("linked"), kSecret);

    // The private folder itself replaced by a link elsewhere: nothing is written there.
    fs::remove_all(tmp / "data/private");
    fs::create_directories(tmp / "elsewhere");
    fs::create_directory_symlink(tmp / "elsewhere", tmp / "data/private");
    EXPECT_FALSE(CredentialStore::set("x", kSecret));
    EXPECT_TRUE(fs::is_empty(tmp / "elsewhere"));
}

TEST_F(Credentials, SecretTextNeverReachesTheLog) {
    // Every path that speaks: bad names, a blocked private folder, a
    // secret that is not a file, and the normal round trip.
    CredentialStore::set("bad/name", kSecret);
    // The secret travels as the name here, so a message that quotes the name it was given would
    // print it.
    CredentialStore::set(kSecret, "name");  // name and secret swapped by mistake
    CredentialStore::set("", kSecret);
    ASSERT_TRUE(CredentialStore::set("userdata_password", kSecret));
    CredentialStore::get("userdata_password");
    fs::create_directory(store / "folder");
    CredentialStore::get("folder");
    CredentialStore::set("folder", kSecret);
    fs::remove_all(tmp / "data/private");
    // A plain file now holds the place of the private folder, so the set that follows cannot
    // create its directories.
    ASSERT_TRUE(tmp.write("data/private", "blocks the folder"));
    CredentialStore::set("userdata_password", kSecret);

    const std::vector<std::string> said = logLines();
    // Without this check a silent store would pass, since the loop below would have no line to
    // look at.
    EXPECT_FALSE(said.empty()) << "the failures above must be reported";
    for (const std::string& line : said) EXPECT_EQ(line.find("pa55"), std::string::npos) << line;
}

TEST_F(Credentials, BlockedPrivateFolderFailsCleanly) {
    ASSERT_TRUE(tmp.write("data/private", "a file where the folder belongs"));
    EXPECT_FALSE(CredentialStore::set("userdata_password", kSecret));
    EXPECT_FALSE(CredentialStore::get("userdata_password").has_value());
    EXPECT_FALSE(CredentialStore::erase("userdata_password"));
    // Listing the parent shows that the failed calls neither replaced the blocking file nor left
    // anything beside it.
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(tmp / "data")) entries.push_back(e.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"private"});
    EXPECT_FALSE(logLines().empty());
}

}  // namespace
