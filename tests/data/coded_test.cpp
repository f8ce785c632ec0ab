// The substitution, coded data files with their twins, and level files.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "data/DataController.h"
#include "data/DataFixture.h"

namespace {

namespace fs = std::filesystem;

// Checks the character substitution first, then the saved files and level files built on it. This
// helper applies the single-character pass a given number of times, and the substitution tests
// compare the faster whole-text functions with it. The file tests then use coded::encodeData to
// prepare or check raw bytes on disk, while DataController does the reading and writing. A saved
// text is one coded line ended by a line feed, kept under its name and again under the name with
// ".backup"; a copy without that line feed counts as broken.
char encodeTimes(char c, int times) {
    for (int i = 0; i < times; ++i) c = DataController::getCodeChar(c);
    return c;
}

TEST(Substitution, IsAPermutationOfThePrintablesAndLeavesTheRestAlone) {
    std::set<int> images;
    // The loop counts in int because an unsigned char would wrap at 255 and never end; the casts
    // keep bytes above 127 from turning negative in the comparisons.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const unsigned char coded = static_cast<unsigned char>(DataController::getCodeChar(c));
        if (b >= 33 && b <= 126) {
            EXPECT_GE(coded, 33);
            EXPECT_LE(coded, 126);
            EXPECT_NE(coded, b) << "byte " << b << " is left as it is";
            images.insert(coded);
            EXPECT_EQ(DataController::getResultChar(static_cast<char>(coded)), c) << "byte " << b;
            // Both tables start at byte 33, so 'A' (65) is found at index 32 and the last index is
            // 93.
            EXPECT_EQ(DataController::codeKey[b - 33], coded);
            EXPECT_EQ(DataController::codeResult[coded - 33], b);
        } else {
            EXPECT_EQ(coded, b) << "byte " << b;
            EXPECT_EQ(DataController::getResultChar(c), c) << "byte " << b;
        }
    }
    // 33 to 126 is 94 bytes. With 94 different images inside the same range, no two bytes share a
    // code and decoding is unambiguous.
    EXPECT_EQ(images.size(), 94u);
}

TEST(Substitution, PassesPerPosition) {
    // Passes for positions 0..30, as the position rule gives them.
    const int expected[31] = {1, 6, 5, 4, 3, 2, 1, 6, 3, 4, 2, 6, 1, 6, 5, 2,
                              3, 6, 1, 6, 2, 4, 5, 6, 1, 2, 5, 4, 3, 6, 1};
    // Comparing with six passes alone is enough to tell all six counts apart. If two and four
    // passes gave the same character, the pass being a permutation, two more would bring any
    // result back to itself, and four would equal six.
    for (int passes = 1; passes < 6; ++passes)  // so a wrong count shows
        ASSERT_NE(encodeTimes('A', passes), encodeTimes('A', 6));
    // One repeated character makes the position the only thing that can change the coded byte.
    const std::string plain(31, 'A');
    const std::string codedText = coded::encodeData(plain);
    for (int i = 0; i <= 30; ++i) {
        EXPECT_EQ(coded::stepsAt(static_cast<size_t>(i)), expected[i]) << "position " << i;
        EXPECT_EQ(codedText[static_cast<size_t>(i)], encodeTimes('A', expected[i])) << "position " << i;
    }
    EXPECT_EQ(coded::decodeData(codedText), plain);
}

// Long texts take the block-wise path: every byte value at every position
// of the 60-byte rule, and a tail that is not a whole block, against one
// pass at a time.
TEST(Substitution, LongTextsCodeEveryByteAtEveryPosition) {
    std::string plain;
    // In block k at position p the byte is (421 * k + 7 * p) % 256. As 421 is odd, the 256 blocks
    // bring each byte value to each position exactly once. The last 37 bytes are the partial
    // block.
    for (size_t i = 0; i < 60 * 256 + 37; ++i) plain += static_cast<char>((i / 60 + i * 7) % 256);
    const std::string data = coded::encodeData(plain);
    const std::string table = coded::encodeTable(plain);
    ASSERT_EQ(data.size(), plain.size());
    ASSERT_EQ(table.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        // ASSERT stops at the first wrong byte; with EXPECT one wrong pass count could print
        // thousands of failures.
        ASSERT_EQ(data[i], encodeTimes(plain[i], coded::stepsAt(i)))
            << "position " << i << ", byte " << int(static_cast<unsigned char>(plain[i]));
        ASSERT_EQ(table[i], DataController::getCodeChar(plain[i])) << "position " << i;
    }
    EXPECT_EQ(coded::decodeData(data), plain);
    EXPECT_EQ(coded::decodeTable(table), plain);
    // Decoding on its own, from coded bytes that were never encoded here.
    const std::string decoded = coded::decodeData(plain);
    // The plain text stands in for coded input here, so an encoder and decoder that share the same
    // mistake can't cancel it out. The expected byte takes as many inverse passes as encoding
    // takes at that position.
    for (size_t i = 0; i < plain.size(); ++i) {
        char back = plain[i];
        for (int k = 0; k < coded::stepsAt(i); ++k) back = DataController::getResultChar(back);
        ASSERT_EQ(decoded[i], back) << "position " << i;
    }
}

TEST(Substitution, TableFormCodesEachPrintableOnce) {
    // Mixes printables with bytes on both sides of the range: carriage return, line feed and space
    // below 33, 0x7f and 0xe4 above 126.
    const std::string plain = "id,a;b:c\r\n 1\x7f\xe4";
    const std::string codedText = coded::encodeTable(plain);
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(codedText[i], DataController::getCodeChar(plain[i])) << "position " << i;
    // Offsets 8 to 10 hold the line end and the space. They must survive coding, or a coded table
    // would lose its line breaks.
    EXPECT_EQ(codedText.substr(8, 3), "\r\n ");
    EXPECT_EQ(coded::decodeTable(codedText), plain);
}

// Adds nothing to the fixture but a suite name of its own; each test still starts with fresh
// folders.
class CodedFiles : public DataFixture {};

// The line feed is left out because it marks the end of the stored text. A round is 255 bytes, so
// the second puts each byte 15 places further on in the 60-byte rule: byte 0 sits at position 0
// with one pass, then at 255 with two.
TEST_F(CodedFiles, EveryByteButTheLineFeedRoundTrips) {
    std::string text;
    for (int round = 0; round < 2; ++round)  // every byte at several positions
        for (int b = 0; b < 256; ++b)
            if (b != '\n') text += static_cast<char>(b);
    ASSERT_TRUE(DataController::writeCodedDataToFile("userdata_all", text));
    std::string back;
    EXPECT_TRUE(DataController::readDataFromCodedFile("userdata_all", back));
    EXPECT_EQ(back, text);
    EXPECT_EQ(readData("userdata_all"), readData("userdata_all.backup"));
    const std::string file = readData("userdata_all");
    // 510 text bytes and the closing line feed make 511, so nothing is escaped or padded.
    ASSERT_EQ(file.size(), text.size() + 1);
    EXPECT_EQ(file.back(), '\n');
    // Bytes outside 33..126 are stored as they are, at their positions.
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char u = static_cast<unsigned char>(text[i]);
        if (u < 33 || u > 126) {
            EXPECT_EQ(file[i], text[i]) << "position " << i;
        }
    }
}

// The lone line feed is what tells a saved empty text from a file that was cut to nothing.
// Starting from "stale" proves that the reader overwrites the caller's string.
TEST_F(CodedFiles, EmptyTextIsOneLineFeedInBothCopies) {
    ASSERT_TRUE(DataController::writeCodedDataToFile("userdata_gold", ""));
    EXPECT_EQ(readData("userdata_gold"), "\n");
    EXPECT_EQ(readData("userdata_gold.backup"), "\n");
    std::string text = "stale";
    EXPECT_TRUE(DataController::readDataFromCodedFile("userdata_gold", text));
    EXPECT_EQ(text, "");
    text = "stale";
    // The Once form reads exactly the file it is given, so the twin can be checked without the
    // main copy answering for it.
    EXPECT_TRUE(DataController::readDataFromCodedFileOnce("userdata_gold.backup", text));
    EXPECT_EQ(text, "");
}

TEST_F(CodedFiles, ReadFallsBackToTheTwin) {
    const std::string twin = coded::encodeData("1:2;3:4") + "\n";
    struct Case {
        const char* what;
        bool mainPresent;
        std::string main;
    };
    // Each main copy here lacks the closing line feed. The last one would decode to "9:9", which
    // differs from the twin, so accepting an unfinished copy shows up as a wrong value.
    const Case cases[] = {
        {"main missing", false, ""},
        {"main empty", true, ""},
        {"main without its line feed", true, coded::encodeData("9:9")},
    };
    for (const Case& c : cases) {
        // Clears the main copy of an earlier case; removing a file that isn't there is no error.
        fs::remove(data / "userdata_role");
        if (c.mainPresent) writeData("userdata_role", c.main);
        writeData("userdata_role.backup", twin);
        std::string text = "stale";
        EXPECT_TRUE(DataController::readDataFromCodedFile("userdata_role", text)) << c.what;
        EXPECT_EQ(text, "1:2;3:4") << c.what;
    }
}

// The tail isn't coded text at all, so decoding any of it would spoil the result.
TEST_F(CodedFiles, ReadStopsAtTheFirstLineFeed) {
    writeData("userdata_item", coded::encodeData("abc") + "\n" + "tail without meaning");
    std::string text;
    EXPECT_TRUE(DataController::readDataFromCodedFile("userdata_item", text));
    EXPECT_EQ(text, "abc");
}

// Neither copy has a line feed, so there is nothing whole to return. The caller gets false and an
// empty string, never the broken bytes, and a name with no files behaves the same way.
TEST_F(CodedFiles, BothCopiesBrokenFailsWithEmptyText) {
    writeData("userdata_item", "cut");
    writeData("userdata_item.backup", "short");
    std::string text = "stale";
    EXPECT_FALSE(DataController::readDataFromCodedFile("userdata_item", text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(DataController::readDataFromCodedFile("userdata_never_written", text));
}

// A stored line feed would cut the value on the next read: "new\nsecret content" would come back
// as "new". The refusal has to come before either copy is touched, since both must still hold
// "old".
TEST_F(CodedFiles, TextWithALineFeedIsRefusedAndNothingChanges) {
    ASSERT_TRUE(DataController::writeCodedDataToFile("userdata_tipdata", "old"));
    const std::string before = readData("userdata_tipdata");
    EXPECT_FALSE(DataController::writeCodedDataToFile("userdata_tipdata", "new\nsecret content"));
    EXPECT_FALSE(DataController::writeCodedDataToFileOnce("userdata_tipdata", "x\n"));
    EXPECT_EQ(readData("userdata_tipdata"), before);
    EXPECT_EQ(readData("userdata_tipdata.backup"), before);
    // One report for each of the two refused writes. It names the file, but the loop below makes
    // sure that the text itself stays out of the log.
    EXPECT_EQ(problemsMentioning("userdata_tipdata"), 2u);
    for (const std::string& line : logLines()) EXPECT_EQ(line.find("secret content"), std::string::npos) << line;
}

// A write of a text too large for a file-size limit, in a child process
// (the limit is the process's own, so the parent keeps writing freely).
// The result of writeCodedDataToFile, as the child saw it.
bool writeUnderFileSizeLimit(const std::string& name, rlim_t limit) {
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        const struct rlimit small = {limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(3);
        // With its line feed the coded text takes 4097 bytes, well past the 1024 the caller
        // allows.
        const std::string large(4096, '7');
        // _exit skips destructors and exit handlers; a normal exit could run clean-up that belongs
        // to the parent. Code 0 means saved and 1 means the write failed, while 3 above means the
        // limit was never set.
        _exit(DataController::writeCodedDataToFile(name, large) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Codes above 1, or death by a signal, say nothing about the write, so they fail the test
    // instead of passing as a failed write.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "the child did not get to write";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(CodedFiles, AFullDiskLeavesAWholeCopyWhicheverCopyWasCutBefore) {
    const std::string whole = coded::encodeData("100") + "\n";
    struct Case {
        const char* what;
        std::string main;
        std::string twin;
    };
    // Coding depends only on the character and its position, so the coded "10" and "1" are true
    // prefixes of the coded "100", as an interrupted write would leave them. Taking such a copy as
    // whole would return 10 or 1 in place of 100.
    const Case cases[] = {
        {"both copies whole", whole, whole},
        // The twin is the only whole copy: it is the one written first.
        {"main copy cut short by an earlier kill", coded::encodeData("10"), whole},
        {"twin cut short by an earlier kill", whole, coded::encodeData("1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeData("userdata_gold", c.main);
        writeData("userdata_gold.backup", c.twin);
        // Each case starts with at least one whole copy, and a write that fails must not cost it.
        // Both files are compared byte for byte below, so even the broken copy has to stay as it
        // was.
        EXPECT_FALSE(writeUnderFileSizeLimit("userdata_gold", 1024));
        std::string text;
        EXPECT_TRUE(DataController::readDataFromCodedFile("userdata_gold", text));
        EXPECT_EQ(text, "100");
        EXPECT_EQ(readData("userdata_gold"), c.main) << "a failed write leaves the copy as it was";
        EXPECT_EQ(readData("userdata_gold.backup"), c.twin) << "a failed write leaves the copy as it was";
    }
    DataController::removeLeftoverTemporaries();
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 2)
        << "no temporary file is left by a failed write";
}

TEST_F(CodedFiles, ATwinThatCannotBeOpenedDoesNotStopTheMainWrite) {
    // A folder in the twin's place can't be replaced by a file. The write still returns false
    // although the main copy was saved: true is kept for when both copies are in place.
    fs::create_directories(data / "userdata_gold.backup");
    EXPECT_FALSE(DataController::writeCodedDataToFile("userdata_gold", "300"));
    std::string text;
    EXPECT_TRUE(DataController::readDataFromCodedFile("userdata_gold", text));
    EXPECT_EQ(text, "300");
}

TEST_F(CodedFiles, AMainCopyThatCannotBeReplacedLeavesTheTwinToRead) {
    // The inner folder keeps the one at the main copy's path from being empty, so it can't simply
    // be removed or renamed over. The read then finds no usable main copy and takes the new value
    // from the twin.
    fs::create_directories(data / "userdata_gold/inside");
    EXPECT_FALSE(DataController::writeCodedDataToFile("userdata_gold", "400"));
    std::string text;
    EXPECT_TRUE(DataController::readDataFromCodedFile("userdata_gold", text));
    EXPECT_EQ(text, "400");
    // The semicolon ties the match to the main copy; a message about "userdata_gold.backup"
    // wouldn't contain this text.
    EXPECT_EQ(problemsMentioning("cannot write userdata_gold;"), 1u);
}

TEST_F(CodedFiles, WritesKeepTheBytesAndModeOfBothCopies) {
    ASSERT_TRUE(DataController::writeCodedDataToFile("userdata_gold", "1:2;3"));
    const std::string expected = coded::encodeData("1:2;3") + "\n";
    for (const char* name : {"userdata_gold", "userdata_gold.backup"}) {
        EXPECT_EQ(readData(name), expected) << name;
        struct stat st;
        ASSERT_EQ(stat((data / name).c_str(), &st), 0);
        // The mask drops the file type bits. A copy left readable by its owner alone, at 0600,
        // would fail here.
        EXPECT_EQ(st.st_mode & 0777, 0644u) << name;
    }
}

TEST_F(CodedFiles, LaunchCleanUpRemovesOnlyOurOwnTemporaries) {
    // Names that count as ours: a leading dot, a file name, ".tmp-" and exactly six letters or
    // digits.
    const char* const removed[] = {".userdata_gold.tmp-Ab12Cd", ".static_table_enemy.csv.tmp-000000",
                                   ".Text_10001.txt.tmp-zzzzzz"};
    // Each name misses the pattern in one point, such as five or seven characters at the end, no
    // leading dot, no file name, a '!' or an underscore for the hyphen. Loosening the match would
    // delete files that belong to someone else.
    const char* const kept[] = {
        "userdata_gold",  ".userdata_gold.tmp-Ab12C", ".userdata_gold.tmp-Ab12Cde", "userdata_gold.tmp-Ab12Cd",
        ".tmp-Ab12Cd",    ".userdata_gold.tmp-Ab12C!", ".userdata_gold.tmp_Ab12Cd", ".userdata_gold.part",
    };
    for (const char* name : removed) writeData(name, "left by a kill");
    for (const char* name : kept) writeData(name, "someone else's");
    writeData("sub/.userdata_gold.tmp-Ab12Cd", "not in the writable directory itself");
    // The folder and the link below do match the pattern, but only regular files may go. The
    // link's target lies outside the writable directory and must survive too.
    fs::create_directories(data / ".folder.tmp-abcdef");
    writeAsset("outside", "not ours");
    fs::create_symlink(assets / "outside", data / ".link.tmp-abcdef");

    EXPECT_EQ(DataController::removeLeftoverTemporaries(), 3);
    for (const char* name : removed) EXPECT_FALSE(dataExists(name)) << name;
    for (const char* name : kept) EXPECT_TRUE(dataExists(name)) << name;
    EXPECT_TRUE(dataExists("sub/.userdata_gold.tmp-Ab12Cd"));
    EXPECT_TRUE(fs::is_directory(data / ".folder.tmp-abcdef"));
    EXPECT_TRUE(fs::is_symlink(data / ".link.tmp-abcdef"));
    EXPECT_TRUE(fs::exists(assets / "outside"));
}

TEST_F(CodedFiles, DestroyEmptiesExactlyTheProfileFiles) {
    const char* const profile[] = {
        "userdata_action",          "userdata_action_last_checkTime", "userdata_chapterlevel",
        "userdata_checkedWeapons",  "userdata_dailytask",             "userdata_elite_day",
        "userdata_elite_number",    "userdata_enemy",                 "userdata_eventtask",
        "userdata_farmdata",        "userdata_gamedata",              "userdata_gold",
        "userdata_guidedata",       "userdata_item",                  "userdata_machinecode",
        "userdata_maintask",        "userdata_role",                  "userdata_selected_chapter",
        "userdata_selected_character", "userdata_selected_mode",      "userdata_tipdata",
        "userdata_weapon",          "userdata_weaponforkill",         "userdata_weaponids",
    };
    // These hold no profile progress to wipe, and "userdata_other" shows that the clean-up goes by
    // a fixed list and not by the "userdata_" prefix.
    const char* const kept[] = {"userdata_account", "userdata_password", "userdata_qaccount",
                                "user_static_copy_check", "userdata_other"};
    // Half the profile files exist beforehand; the rest are made empty.
    for (size_t i = 0; i < std::size(profile); i += 2) DataController::writeCodedDataToFile(profile[i], "1");
    for (const char* name : kept) DataController::writeCodedDataToFile(name, "kept");

    DataController::destorySaveDatas();

    for (const char* name : profile) {
        for (const std::string& file : {std::string(name), std::string(name) + ".backup"}) {
            EXPECT_TRUE(dataExists(file)) << file;
            // Emptied files stay in place with zero bytes, without even the line feed of a saved
            // empty text. That is why the read below returns false and not an empty value.
            EXPECT_EQ(readData(file), "") << file;
        }
        std::string text = "stale";
        EXPECT_FALSE(DataController::readDataFromCodedFile(name, text)) << name;
        EXPECT_EQ(text, "");
    }
    for (const char* name : kept) {
        std::string text;
        EXPECT_TRUE(DataController::readDataFromCodedFile(name, text)) << name;
        EXPECT_EQ(text, "kept") << name;
    }
    // Nothing else was made.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(data)) files += entry.is_regular_file() ? 1 : 0;
    // 24 profile names and 5 kept ones, with two copies each, make 58 files.
    EXPECT_EQ(files, 2 * (std::size(profile) + std::size(kept)));
}

TEST_F(CodedFiles, DestroyOneEmptiesItAndItsTwin) {
    DataController::writeCodedDataToFile("userdata_qaccount", "someone");
    // Works on whatever name it is given, including one that destorySaveDatas leaves alone.
    DataController::destoryADataOnce("userdata_qaccount");
    EXPECT_EQ(readData("userdata_qaccount"), "");
    EXPECT_EQ(readData("userdata_qaccount.backup"), "");
}

TEST_F(CodedFiles, NamesThatWouldLeaveTheWritableDirectoryAreRefused) {
    fs::create_directories(data / "sub");
    // Covers a direct climb, a climb that starts in a real subfolder, an absolute path, a
    // backslash, an embedded NUL and no name at all. The NUL name needs its length given, or the
    // string would end after "a".
    const std::string names[] = {"../escaped", "sub/../../escaped", "/tmp/escaped", "a\\b", std::string("a\0b", 3), ""};
    for (const std::string& name : names) {
        EXPECT_FALSE(DataController::writeCodedDataToFile(name, "x")) << name;
        std::string text = "stale";
        EXPECT_FALSE(DataController::readDataFromCodedFile(name, text)) << name;
        EXPECT_EQ(text, "");
        DataController::destoryADataOnce(name);
    }
    // The writable directory is tmp / "data", so "../escaped" would land here if it were followed.
    EXPECT_FALSE(fs::exists(tmp / "escaped"));
    EXPECT_FALSE(fs::exists(tmp / "escaped.backup"));
    // Three calls are tried with each name, so this asks for at least one report per name and not
    // an exact number.
    EXPECT_GE(problemsMentioning("refused file name"), std::size(names));
}

class LevelFiles : public DataFixture {};

TEST_F(LevelFiles, DecodeUpToTheFirstLineFeed) {
    const std::string json = "{\"Scene\":1,\"Waves\":[{\"Type\":\"normal\",\"WaveInfo\":\"5;4000;80;560\"}]}";
    struct Case {
        const char* what;
        std::string file;
        std::string expected;
    };
    // Unlike saved data, a level needs no closing line feed: the first case has none and still
    // decodes in full. Anything after a line feed is dropped, even when it is validly coded.
    const Case cases[] = {
        {"one line", coded::encodeData(json), json},
        {"line feed and more", coded::encodeData(json) + "\n" + coded::encodeData("garbage"), json},
        {"empty file", "", ""},
    };
    for (const Case& c : cases) {
        writeAsset("Levels/level_1_1.level", c.file);
        std::string text = "stale";
        DataController::readLevelString("level_1_1", text);
        EXPECT_EQ(text, c.expected) << c.what;
    }
}

TEST_F(LevelFiles, MissingLevelIsEmpty) {
    // The caller's old text has to be cleared, or a missing level would pass for the one loaded
    // before it.
    std::string text = "stale";
    DataController::readLevelString("level_9_9", text);
    EXPECT_EQ(text, "");
}

TEST_F(LevelFiles, NamesThatWouldLeaveTheLevelFolderAreRefused) {
    // Both files exist and decode properly, so an empty result below comes from the refusal and
    // not from a missing file. "secret.level" lies one folder above Levels, where "../secret"
    // leads.
    writeAsset("Levels/sub/inner.level", coded::encodeData("{\"inner\":1}"));
    writeAsset("secret.level", coded::encodeData("{\"secret\":1}"));
    // The length 10 takes in the NUL after the nine characters of "sub/inner"; without it the name
    // would be the valid one read at the end.
    const std::string names[] = {"../secret", "sub/../../secret", "/secret", "sub\\inner", std::string("sub/inner\0", 10), ".."};
    for (const std::string& name : names) {
        std::string text = "stale";
        DataController::readLevelString(name, text);
        EXPECT_EQ(text, "") << name;
    }
    EXPECT_EQ(problemsMentioning("refused level name"), std::size(names));
    std::string text;
    DataController::readLevelString("sub/inner", text);  // a plain subfolder is fine
    EXPECT_EQ(text, "{\"inner\":1}");
}

}  // namespace
