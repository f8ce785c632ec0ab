// Texts by id: the server file first, then the packaged text.

#include <filesystem>
#include <fstream>
#include <string>

#include "data/DataController.h"
#include "data/DataFixture.h"

namespace {

using Texts = DataFixture;

TEST_F(Texts, PackagedTextTurnsEachParenIntoTwoLineFeeds) {
    writeAsset("TEXTID/10136", "one(two((three");
    EXPECT_EQ(DataController::readStrFromId("10136"), "one\n\ntwo\n\n\n\nthree");
    EXPECT_EQ(DataController::readStrFromId(10136), "one\n\ntwo\n\n\n\nthree");
    writeAsset("TEXTID/Game_Title", "Hold \x02the\x03 line");  // marks mean nothing here
    EXPECT_EQ(DataController::readStrFromId("Game_Title"), "Hold \x02the\x03 line");
}

TEST_F(Texts, NegativeIdsUseTheirDecimalForm) {
    writeAsset("TEXTID/-5", "minus five");
    EXPECT_EQ(DataController::readStrFromId(-5), "minus five");
}

TEST_F(Texts, MissingEverywhereGivesEmpty) {
    EXPECT_EQ(DataController::readStrFromId("10170"), "");
    EXPECT_EQ(DataController::readStrFromId(10170), "");
}

TEST_F(Texts, WrittenServerTextWinsForBothForms) {
    writeAsset("TEXTID/10136", "packaged");
    DataController::inputNewText(10136, "from(server");
    EXPECT_EQ(readData("Text_10136.txt"), "\x02" "from(server" "\x03");
    EXPECT_EQ(DataController::readStrFromId("10136"), "from\n\nserver");
    EXPECT_EQ(DataController::readStrFromId(10136), "from\n\nserver");
    DataController::inputNewText(10136, "again");  // replaces the whole file
    EXPECT_EQ(readData("Text_10136.txt"), "\x02" "again" "\x03");
}

TEST_F(Texts, ServerFileContents) {
    struct Case {
        std::string file;
        std::string expected;
    };
    const Case cases[] = {
        {std::string("\x02\x03"), ""},          // empty, yet it wins over the package
        {std::string("no start mark"), ""},
        {std::string(""), ""},
        {std::string("xyz\x02" "abc\x03" "def"), "abc"},
        {std::string("\x02" "abc"), "abc"},      // no end mark: up to the end
        {std::string("\x02" "a\x02" "b\x03"), "a\x02" "b"},  // later 0x02 is text
        {std::string("\x02" "a\0b\x03", 5), std::string("a\0b", 3)},
    };
    writeAsset("TEXTID/777", "packaged");
    for (const Case& c : cases) {
        writeData("Text_777.txt", c.file);
        EXPECT_EQ(DataController::readStrFromId(777), c.expected) << "file: " << c.file;
    }
}

TEST_F(Texts, WriterStopsAtNulAndReaderAtEndMark) {
    DataController::inputNewText(5, std::string("keep\0drop", 9));
    EXPECT_EQ(readData("Text_5.txt"), "\x02" "keep\x03");
    DataController::inputNewText(6, "cut\x03here");
    EXPECT_EQ(DataController::readStrFromId(6), "cut");
}

TEST_F(Texts, IdsThatWouldLeaveTheirFolderAreRefused) {
    // "Text_" + "x/../../leak" + ".txt" would climb out of the writable directory.
    std::filesystem::create_directories(data / "Text_x");
    std::ofstream(tmp / "leak.txt") << "\x02leak\x03";
    const std::string ids[] = {"x/../../leak", "../leak", "/etc/passwd", "a\\b", std::string("7\0", 2)};
    for (const std::string& id : ids) EXPECT_EQ(DataController::readStrFromId(id), "") << id;
    EXPECT_EQ(problemsMentioning("refused text id"), 5u);
}

}  // namespace

// Ids reach file names and some come from outside (a host's account type in
// an account tag): only letters, digits, '_' and '-' are read, even where a
// file of that name exists.
TEST_F(Texts, OnlyIdsOfLettersDigitsUnderscoresAndHyphensAreRead) {
    writeAsset("TEXTID/Platform_2", "bound");
    writeAsset("TEXTID/Login-Reconfirm_9", "sure?");
    EXPECT_EQ(DataController::readStrFromId("Platform_2"), "bound");
    EXPECT_EQ(DataController::readStrFromId("Login-Reconfirm_9"), "sure?");
    const std::string ids[] = {"Platform_a b", "Platform_a.b", "Platform_x:y", "Platform_\xC3\xA9", "", "a+b"};
    for (const std::string& id : ids) {
        if (!id.empty()) std::ofstream(data / ("Text_" + id + ".txt")) << "\x02leaked\x03";
        EXPECT_EQ(DataController::readStrFromId(id), "") << id;
    }
    EXPECT_EQ(problemsMentioning("refused text id"), 6u);
}
