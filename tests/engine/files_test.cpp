// Asset roots, the writable directory and the names that must not get out.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;

using holdline_test::readFile;
using holdline_test::writeFile;

// Exercises the shared FileUtils object against real files in a temporary folder: lookup through
// two search roots, refusal of names that lead outside, the writable directory, atomic writes and
// groups of them. Set-up points the object at the roots "first" and "second" and at the writable
// folder "data". A test then places files directly on disk, calls the object, and compares the
// results, what is left in the folders and the number of logged problems. The last test kills a
// writing process to see what survives.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        files = FileUtils::getInstance();
        files->setSearchPaths({(tmp / "first").string(), (tmp / "second").string()});
        // A fatal check here keeps the test body from running without its writable directory.
        ASSERT_TRUE(files->setWritablePath((tmp / "data").string()));
    }
    // The object is shared between tests, so roots left set would still name this test's folder in
    // the next one.
    void TearDown() override { files->setSearchPaths({}); }
    // The count runs over the whole life of the capture. Tests that expect one more warning per
    // step therefore take the number before the step and compare with that plus one.
    size_t warningsFromFiles() const { return log.problems("files"); }

    holdline_test::TempDir tmp{"files"};
    holdline_test::LogCapture log;
    FileUtils* files = nullptr;
};

TEST_F(Files, RootsAreSearchedInOrder) {
    writeFile(tmp / "first/Tables/a.csv", "from first");
    writeFile(tmp / "second/Tables/a.csv", "from second");
    writeFile(tmp / "second/Tables/b.csv", "only second");
    // The length is given because the text holds a zero byte, at which a C string would end. The
    // 0xff, line feed and carriage return would show up any text conversion on the way.
    const std::string bytes("\x00\xff\n\r\x7f", 5);
    writeFile(tmp / "second/raw.bin", bytes);

    // Both roots hold a.csv, so the answer shows which one was asked first; b.csv then shows that
    // the search goes on to the second.
    EXPECT_EQ(files->getStringFromFile("Tables/a.csv"), "from first");
    EXPECT_EQ(files->getStringFromFile("Tables/b.csv"), "only second");
    EXPECT_EQ(files->fullPathForFilename("Tables/b.csv"), (tmp / "second/Tables/b.csv").string());
    EXPECT_EQ(files->getDataFromFile("raw.bin"), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(files->getStringFromFile("raw.bin"), bytes);
    EXPECT_EQ(warningsFromFiles(), 0u);
}

TEST_F(Files, MissingFilesAndFoldersAreEmptyWithoutComplaint) {
    fs::create_directories(tmp / "first/Tables");
    // "Tables" really exists as a folder, so it and "Tables/" check that a folder does not count
    // as a file. Absence is an ordinary answer here, unlike a refused name, which costs a warning.
    for (const std::string name : {"nothing.txt", "Tables", "Tables/", "no/such/dir/x"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files->isFileExist(name));
        EXPECT_EQ(files->fullPathForFilename(name), "");
        EXPECT_EQ(files->getStringFromFile(name), "");
        EXPECT_TRUE(files->getDataFromFile(name).empty());
    }
    EXPECT_EQ(warningsFromFiles(), 0u);
}

TEST_F(Files, NamesReachingOutsideAreRefusedWithOneWarningEach) {
    // Real files sit where each refused name would lead, so an empty result
    // means refusal, not absence.
    writeFile(tmp / "secret", "outside");
    // This file is what "sub/x\0.png" would open if the name were cut at its zero byte. The length
    // 10 in the list covers 5 characters, the zero and 4 more.
    writeFile(tmp / "first/sub/x", "inside");
    writeFile(tmp / "outside/file", "outside");
    const std::string outsideAbsolute = (tmp / "outside/file").string();
    // A bare comparison with ".../data" would accept ".../data-evil/file"; the match has to end at
    // a folder boundary.
    const std::string trickyPrefix = (tmp / "data").string() + "-evil/file";  // shares the writable prefix
    writeFile(trickyPrefix, "outside");
    // The step up is refused wherever it stands in the name, even in "sub/../x", which would not
    // leave the root. The absolute names lie outside both the roots and the writable directory, or
    // leave it again through "..".
    const std::vector<std::string> refused = {
        "../secret", "sub/../../secret", "sub/../x", "..", "sub/..", "/etc/passwd", outsideAbsolute, trickyPrefix,
        files->getWritablePath() + "../secret", std::string("sub/x\0.png", 10), "",
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files->isSafeName(name));
        // Taken after isSafeName, so that the one expected warning belongs to the read alone.
        size_t before = warningsFromFiles();
        EXPECT_EQ(files->getStringFromFile(name), "");
        EXPECT_EQ(warningsFromFiles(), before + 1);
        EXPECT_TRUE(files->getDataFromFile(name).empty());
        EXPECT_FALSE(files->isFileExist(name));
        EXPECT_EQ(files->fullPathForFilename(name), "");
    }
}

TEST_F(Files, DotsInsideNamesAreNotParentSteps) {
    writeFile(tmp / "first/..data/v..1.txt", "ok");
    writeFile(tmp / "first/a/b.txt", "ab");
    // Only a whole component equal to ".." is a step up. "..data" and "v..1.txt" merely contain
    // the dots, while "." and a doubled slash stay in the same folder.
    for (const std::string name : {"..data/v..1.txt", "./a/b.txt", "a/./b.txt", "a//b.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(files->isSafeName(name));
        EXPECT_FALSE(files->getStringFromFile(name).empty());
    }
}

TEST_F(Files, WritablePathEndsWithSlashAndIsCreated) {
    // The result has exactly one slash at the end whether or not one was given, and inner "//" and
    // "/./" are folded away: "w3//x/./y" becomes "w3/x/y/".
    const std::pair<std::string, std::string> cases[] = {
        {"w1/deep/er", "w1/deep/er/"},
        {"w2/deep/er/", "w2/deep/er/"},
        {"w3//x/./y", "w3/x/y/"},
    };
    // Each case has its own top folder, not there beforehand, so the directory check proves that
    // the call made every level.
    for (const auto& [given, expected] : cases) {
        SCOPED_TRACE(given);
        ASSERT_TRUE(files->setWritablePath(tmp.string() + "/" + given));
        EXPECT_EQ(files->getWritablePath(), tmp.string() + "/" + expected);
        EXPECT_TRUE(fs::is_directory(files->getWritablePath()));
    }
}

TEST_F(Files, WritablePathThatCannotBeMadeIsAnError) {
    // A regular file in the parent position blocks the creation for any user, which a permission
    // bit would not do for root.
    writeFile(tmp / "plain", "a file, not a folder");
    EXPECT_FALSE(files->setWritablePath((tmp / "plain/sub").string()));
    EXPECT_EQ(warningsFromFiles(), 1u);
}

TEST_F(Files, AbsolutePathsInsideTheWritableDirectoryAndRootsAreRead) {
    const std::string saved = files->getWritablePath() + "userdata_gold";
    writeFile(saved, "120");
    EXPECT_TRUE(files->isFileExist(saved));
    EXPECT_EQ(files->getStringFromFile(saved), "120");
    // A relative name is an asset name: it is not looked up in the writable directory.
    EXPECT_FALSE(files->isFileExist("userdata_gold"));

    writeFile(tmp / "second/fonts/a.ttf", "font");
    // The full path that a lookup returns can be handed back as a name, because it lies inside a
    // search root.
    const std::string full = files->fullPathForFilename("fonts/a.ttf");
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(files->getStringFromFile(full), "font");
    EXPECT_EQ(warningsFromFiles(), 0u);
}

TEST_F(Files, AtomicWriteReplacesTheWholeFileAndLeavesNothingElse) {
    const fs::path target = fs::path(files->getWritablePath()) / "state";
    // With 3 new bytes over a longer text, a rewrite that forgot to truncate would leave the old
    // tail behind.
    writeFile(target, "old contents that are longer than the new ones");
    // A second name for the old file: a rename leaves it untouched, an
    // in-place rewrite would change it.
    fs::create_hard_link(target, tmp / "old-link");

    ASSERT_TRUE(files->writeFileAtomically(target.string(), "new", 0600));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(readFile(tmp / "old-link"), "old contents that are longer than the new ones");
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(files->getWritablePath()))
        entries.push_back(entry.path().filename().string());
    // Any temporary still lying beside the target would be a second entry.
    EXPECT_EQ(entries, std::vector<std::string>{"state"});
}

TEST_F(Files, AtomicWriteRefusesOrFailsCleanly) {
    writeFile(tmp / "outside/file", "keep");
    const std::string writable = files->getWritablePath();
    // In turn: an absolute path outside, the same place reached through "..", a relative name, a
    // parent folder that does not exist, and the writable folder itself as the target.
    for (const std::string& path : std::vector<std::string>{(tmp / "outside/file").string(), writable + "../outside/file",
                                   std::string("relative-name"), writable + "missing-folder/file", writable}) {
        SCOPED_TRACE(path);
        size_t before = warningsFromFiles();
        EXPECT_FALSE(files->writeFileAtomically(path, "overwritten"));
        EXPECT_EQ(warningsFromFiles(), before + 1);
    }
    EXPECT_EQ(readFile(tmp / "outside/file"), "keep");
    // A refused or failed write must not leave a temporary behind either.
    EXPECT_TRUE(fs::is_empty(writable));
}

// The names directly inside a folder.
std::set<std::string> entriesOf(const fs::path& folder) {
    // A set, because a directory listing comes in no fixed order. Subfolders count as one name
    // each and are not entered.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TEST_F(Files, AGroupReplacesItsFilesOnlyAtTheCommit) {
    const fs::path data = files->getWritablePath();
    writeFile(data / "a", "old a");
    fs::create_directories(data / "sub");
    {
        // The writes below are not handed the group; being open is enough for it to take them
        // over. Made without an argument, it covers files directly in the writable directory.
        FileUtils::WriteGroup group;
        ASSERT_TRUE(files->writeFileAtomically((data / "a").string(), "new a"));
        ASSERT_TRUE(files->writeFileAtomically((data / "b").string(), "new b", 0600));
        // Another folder is not the group's: written at once.
        ASSERT_TRUE(files->writeFileAtomically((data / "sub/c").string(), "new c"));
        EXPECT_EQ(readFile(data / "sub/c"), "new c");
        // Staged only: the old file and no new one yet, a temporary each.
        EXPECT_EQ(readFile(data / "a"), "old a");
        EXPECT_FALSE(fs::exists(data / "b"));
        // The folder holds "a" and "sub", plus one temporary each for "a" and "b", which makes 4.
        EXPECT_EQ(entriesOf(data).size(), 2u + 2u);

        EXPECT_TRUE(group.commit());
        EXPECT_EQ(readFile(data / "a"), "new a");
        EXPECT_EQ(readFile(data / "b"), "new b");
        EXPECT_EQ(entriesOf(data), (std::set<std::string>{"a", "b", "sub"}));
        struct stat st;
        ASSERT_EQ(stat((data / "b").c_str(), &st), 0);
        // The mode given when the file was staged must survive until the commit puts it in place.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // A closed group stages nothing more.
        ASSERT_TRUE(files->writeFileAtomically((data / "a").string(), "after"));
        EXPECT_EQ(readFile(data / "a"), "after");
    }
    EXPECT_EQ(warningsFromFiles(), 0u);
}

TEST_F(Files, AGroupLeftWithoutCommitChangesNothingAndLeavesNoTemporary) {
    const fs::path data = files->getWritablePath();
    writeFile(data / "a", "old a");
    {
        // Closing the block destroys the group without a commit, which must drop both staged
        // files.
        FileUtils::WriteGroup group;
        ASSERT_TRUE(files->writeFileAtomically((data / "a").string(), "new a"));
        ASSERT_TRUE(files->writeFileAtomically((data / "b").string(), "new b"));
    }
    EXPECT_EQ(readFile(data / "a"), "old a");
    EXPECT_EQ(entriesOf(data), std::set<std::string>{"a"});
}

TEST_F(Files, AFileStagedTwiceLandsWithItsLastBytes) {
    const fs::path data = files->getWritablePath();
    FileUtils::WriteGroup group;
    for (const char* bytes : {"first", "second", "third"})
        ASSERT_TRUE(files->writeFileAtomically((data / "a").string(), bytes));
    // Staging the same target again replaces what was staged before, so three writes still leave a
    // single entry.
    EXPECT_EQ(entriesOf(data).size(), 1u) << "one temporary for the one target";
    EXPECT_TRUE(group.commit());
    EXPECT_EQ(readFile(data / "a"), "third");
    EXPECT_EQ(entriesOf(data), std::set<std::string>{"a"});
}

TEST_F(Files, AGroupOfMoreFilesThanItKeepsOpenLandsWhole) {
    const fs::path data = files->getWritablePath();
    std::set<std::string> names;
    FileUtils::WriteGroup group;
    // Every file holds its own number, so contents landing under a wrong name would be noticed as
    // well as missing files.
    for (int i = 0; i < 100; ++i) {
        names.insert("part" + std::to_string(i));
        ASSERT_TRUE(files->writeFileAtomically((data / ("part" + std::to_string(i))).string(), std::to_string(i)));
    }
    EXPECT_TRUE(group.commit());
    EXPECT_EQ(entriesOf(data), names);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(readFile(data / ("part" + std::to_string(i))), std::to_string(i));
}

TEST_F(Files, AGroupOpenedInsideAnotherLeavesItsFilesToTheOuterOne) {
    const fs::path data = files->getWritablePath();
    FileUtils::WriteGroup outer;
    {
        FileUtils::WriteGroup inner;
        ASSERT_TRUE(files->writeFileAtomically((data / "a").string(), "a"));
        // The inner commit says true although nothing is in place yet, so a true from a nested
        // group does not mean that the files have landed. Only the outer commit moves them.
        EXPECT_TRUE(inner.commit());
        EXPECT_FALSE(fs::exists(data / "a"));
    }
    EXPECT_TRUE(outer.commit());
    EXPECT_EQ(readFile(data / "a"), "a");
}

// One file of the group fails: its target keeps the old bytes, the others
// are replaced, the commit says false and no temporary stays.
TEST_F(Files, AGroupWithAFailedFileReplacesTheOthersAndReportsIt) {
    const fs::path data = files->getWritablePath();
    struct Case {
        const char* what;
        // A name relative to the writable directory; the test also uses it to tell the folder case
        // from the other.
        std::string target;
        bool stageFails;  // the write itself says false (its temporary cannot be made)
    };
    // A target name so long that its temporary's name is too long; a
    // target that is a folder with a file in it, which no rename replaces.
    const std::vector<Case> cases = {{"temporary refused", std::string(250, 'n'), true},
                                     {"rename refused", "folder", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share the directory, so the second must not see files of the first.
        fs::remove_all(data);
        fs::create_directories(data);
        writeFile(data / "before", "old before");
        writeFile(data / "after", "old after");
        writeFile(data / "folder/inside", "kept");
        // In the folder case the target already exists, made as the parent of "inside".
        if (c.target != "folder") writeFile(data / c.target, "old failing");
        const std::set<std::string> names = entriesOf(data);
        // The capture runs across both cases, so each one counts from where the last ended.
        const size_t problemsBefore = log.problems("files");

        FileUtils::WriteGroup group;
        EXPECT_TRUE(files->writeFileAtomically((data / "before").string(), "new before"));
        // The long name fails at once and the write says false. The folder can be staged, so the
        // write says true and the failure comes only at the commit. It stands between two good
        // files, to show that those on either side still land.
        EXPECT_EQ(files->writeFileAtomically((data / c.target).string(), "new failing"), !c.stageFails);
        EXPECT_TRUE(files->writeFileAtomically((data / "after").string(), "new after"));
        // False in both cases: the commit also remembers a file that failed while being staged.
        EXPECT_FALSE(group.commit());

        EXPECT_EQ(readFile(data / "before"), "new before");
        EXPECT_EQ(readFile(data / "after"), "new after");
        if (c.target == "folder")
            EXPECT_EQ(readFile(data / "folder/inside"), "kept");
        else
            EXPECT_EQ(readFile(data / c.target), "old failing");
        EXPECT_EQ(entriesOf(data), names);
        EXPECT_EQ(log.problems("files"), problemsBefore + 1);
    }
}

// A writer process saves three files in one group again and again and is
// killed at random moments: every file stays one whole version, and the
// next launch's clean-up leaves the targets alone.
TEST_F(Files, AGroupKilledAtAnyMomentLeavesEveryFileWhole) {
    const fs::path data = files->getWritablePath();
    const std::vector<std::string> names = {"one", "two", "three"};
    // The two versions differ in letter and length, 3004 bytes against 1704 for "one", so a cut or
    // mixed file equals neither. The name at the end exposes bytes that landed in the wrong file.
    auto version = [](const std::string& name, char which) {
        return std::string(which == 'A' ? 3000 : 1700, which) + ":" + name;
    };
    // Written before the first kill, so that even a writer stopped at once leaves three whole
    // files to read.
    for (const std::string& name : names) ASSERT_TRUE(files->writeFileAtomically((data / name).string(), version(name, 'A')));
    // A fixed seed, so that runs with the same library use the same delays; where the writer
    // stands at the kill still varies.
    std::mt19937 random(61);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int leftTemporaries = 0;
    for (int round = 0; round < 30; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot return into the test framework and
            // run the remaining tests a second time.
            for (char which = 'B';; which = which == 'A' ? 'B' : 'A') {
                FileUtils::WriteGroup group;
                for (const std::string& name : names)
                    files->writeFileAtomically((data / name).string(), version(name, which));
                group.commit();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        // SIGKILL cannot be caught, so no destructor of the child runs and staged temporaries stay
        // on disk.
        kill(child, SIGKILL);
        int status = 0;
        // Waiting ensures that the writer is gone before the files are read, and leaves no zombie
        // behind. The check after it confirms that the child died from a signal and did not end by
        // itself.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        for (const std::string& name : names) {
            const std::string bytes = readFile(data / name);
            // Each file is judged alone. One may already hold the new version while another still
            // has the old, since a kill can fall between two renames.
            EXPECT_TRUE(bytes == version(name, 'A') || bytes == version(name, 'B'))
                << "round " << round << ": " << name << " holds " << bytes.size() << " bytes";
        }
        // Run after the files were read and before the folder is listed: the listing must then
        // show the three targets and nothing else.
        leftTemporaries += files->removeAtomicTemporaries();
        EXPECT_EQ(entriesOf(data), std::set<std::string>(names.begin(), names.end()));
    }
    // Some kills land while temporaries are staged.
    EXPECT_GT(leftTemporaries, 0);
}

}  // namespace
