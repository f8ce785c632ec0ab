// Number and text conversion, splitting, the name test, dates and the clock.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "data/DataController.h"
#include "support/ZoneScope.h"

namespace {

using holdline_test::ZoneScope;
using Pieces = std::vector<std::string>;

// Each byte adds its code minus 48 to ten times the sum so far, with no check that it is a digit.
// For "3.5" that gives 3, then 30 - 2 = 28, then 280 + 5 = 285.
TEST(Str2Int, KeepsItsOwnArithmeticForEveryInput) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    const Case cases[] = {
        {"", 0},
        {"-", 0},
        {"0", 0},
        {"-12", -12},
        {"007", 7},
        {"+5", -45},          // '+' counts as the digit -5
        {" 7", -153},         // a space counts as -16
        {"3.5", 285},         // '.' counts as -2
        {"1-2", 72},          // only a leading '-' is a sign
        {"a", 49},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MIN},  // wraps
        {"-2147483648", INT32_MIN},
        {"4294967296", 0},
        {"--1", 29},  // the second '-' is the digit -3
    };
    for (const Case& c : cases) EXPECT_EQ(DataController::str2int(c.text), c.expected) << '"' << c.text << '"';
}

// The byte has to be widened as signed; taken as 228, the same arithmetic would give 180.
TEST(Str2Int, TakesBytesAboveAsciiAsNegative) {
    // 0xE4 is -28 as a signed byte: -28 - 48 = -76.
    EXPECT_EQ(DataController::str2int(std::string(1, '\xE4')), -76);
}

// The 64-bit forms follow the rules of str2int, down to "+5" giving -5 * 10 + 5 = -45. They wrap
// one past the largest int64_t instead of stopping there.
TEST(Str2Long, ReadsSixtyFourBitValuesAndWraps) {
    EXPECT_EQ(DataController::str2long("-"), 0);
    EXPECT_EQ(DataController::str2longlong("-"), 0);
    EXPECT_EQ(DataController::str2long("1700000000123"), 1700000000123LL);
    EXPECT_EQ(DataController::str2longlong("1700000000123"), 1700000000123LL);
    EXPECT_EQ(DataController::str2long("-1700000000123"), -1700000000123LL);
    EXPECT_EQ(DataController::str2long("9223372036854775808"), INT64_MIN);
    EXPECT_EQ(DataController::str2longlong("+5"), -45);
}

// The two minimum values matter most here: their positive counterparts do not fit the type, so a
// conversion that first negates the number would overflow.
TEST(Int2Str, WritesPlainDecimal) {
    EXPECT_EQ(DataController::int2str(0), "0");
    EXPECT_EQ(DataController::int2str(-7), "-7");
    EXPECT_EQ(DataController::int2str(INT32_MIN), "-2147483648");
    EXPECT_EQ(DataController::int2str(1234567), "1234567");
    EXPECT_EQ(DataController::long2str(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(DataController::long2str(1700000000123LL), "1700000000123");
}

TEST(Splitting, DropsEmptyPieces) {
    struct Case {
        const char* text;
        char flag;
        Pieces expected;
    };
    // In the first long text the flags sit at offsets 15 and 32, the last byte of one block and
    // the first of another; in the second, one sits at 16. The UTF-8 case puts its flag at offset
    // 15, after bytes with the high bit set.
    const Case cases[] = {
        {",a,,b,", ',', {"a", "b"}},
        {",,,", ',', {}},
        {"", ';', {}},
        {"abc", ';', {"abc"}},
        {"1:2;;3:4;", ';', {"1:2", "3:4"}},
        {"1:2", ':', {"1", "2"}},
        {" , ", ',', {" ", " "}},  // spaces are not empty
        {"a\"b,c", ',', {"a\"b", "c"}},  // no quoting
        // Longer texts are searched sixteen bytes at a time: flags on and
        // either side of those edges, runs of flags across them.
        {"0123456789abcde,fghijklmnopqrstu,v", ',', {"0123456789abcde", "fghijklmnopqrstu", "v"}},
        {"0123456789abcdef,0123456789abcdef,", ',', {"0123456789abcdef", "0123456789abcdef"}},
        {"a,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,b", ',', {"a", "b"}},
        {"1;22;333;4444;55555;666666;7777777;88888888", ';',
         {"1", "22", "333", "4444", "55555", "666666", "7777777", "88888888"}},
        {"\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80;x", ';',
         {"\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80", "x"}},
    };
    for (const Case& c : cases) {
        // The old element must be gone afterwards: the split replaces what the vector held and
        // does not append to it.
        Pieces pieces = {"left over"};
        DataController::cutStringByFlag(c.text, pieces, c.flag);
        EXPECT_EQ(pieces, c.expected) << '"' << c.text << "\" at " << c.flag;
    }
}

// Semicolons and colons stay inside their piece, so a cell that holds a list survives the split of
// its row and can be cut later.
TEST(Splitting, LineReaderSplitsAtCommasOnly) {
    Pieces pieces = {"left over"};
    DataController::readStringsFromStringLine("1;2,,x:y,", pieces);
    EXPECT_EQ(pieces, (Pieces{"1;2", "x:y"}));
}

TEST(ChekStringLaw, RefusesControlBytesUpTo20AndFifteenCharacters) {
    const std::string refused = "!\"&'(),:;=[]{}|";
    // The counter is an int on purpose. As signed chars the bytes from 128 up would be negative,
    // and b <= 20 would count them as refused. Byte 0 is tried too, since adding a char to a
    // std::string keeps it in the text.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool expected = !(b <= 20 || refused.find(c) != std::string::npos);
        EXPECT_EQ(DataController::chekStringLaw(std::string("ab") + c + "cd"), expected) << "byte " << b;
    }
}

// Colon and semicolon also separate the fields and records of saved texts such as roleData, so a
// name that held one would be cut apart there.
TEST(ChekStringLaw, TypicalTexts) {
    EXPECT_TRUE(DataController::chekStringLaw(""));
    EXPECT_TRUE(DataController::chekStringLaw("mr smith-jr_2"));
    EXPECT_TRUE(DataController::chekStringLaw("\xE7\x8E\xA9\xE5\xAE\xB6"));  // Chinese letters
    EXPECT_FALSE(DataController::chekStringLaw("a:b"));
    EXPECT_FALSE(DataController::chekStringLaw("a;b"));
    EXPECT_FALSE(DataController::chekStringLaw("line\nfeed"));
}

// Fields are read at fixed offsets and as local time, hence the fixed zone. In "2024-3-5
// 7:8:9xxxxx" the month cell "3-" reads as 3, the day cell " 7" as 0 and the hour cell "8:" as 8;
// day 0 of March then becomes February 29th.
TEST(GetTick, ReadsUtcDates) {
    ZoneScope zone("UTC");
    struct Case {
        const char* text;
        int64_t expected;
    };
    const Case cases[] = {
        {"1970-01-02 00:00:00", 86400},
        {"1970-01-01 00:00:00", 0},
        {"2024-02-29 12:34:56", 1709210096},
        {"2024-01-31 24:00:00", 1706745600},  // fields are normalised: Feb 1st
        {"2024-13-01 00:00:00", 1735689600},  // month 13 is January 2025
        {"2024-03-05 07:08:09 and more", 1709622489},
        {"2024-03-05T07:08:09", 1709622489},  // separators are not checked
        {"2024-3-5 7:8:9xxxxx", 1709193600},  // fixed offsets: day 0 of March, 08:00
    };
    for (const Case& c : cases) EXPECT_EQ(DataController::GetTick(c.text), c.expected) << c.text;
}

// A full date and time takes 19 characters; the third text has 18. A date alone gives 0 too, not
// its midnight, and 0 is also the valid result for the epoch itself.
TEST(GetTick, ShortTextsGiveZero) {
    ZoneScope zone("UTC");
    for (const char* text : {"", "2024", "2024-03-05 07:08:0", "1970-01-02"})
        EXPECT_EQ(DataController::GetTick(text), 0) << '"' << text << '"';
}

TEST(GetTick, UsesTheLocalZoneWithItsDaylightSaving) {
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");  // central Europe, no zone files needed
    // Winter (UTC+1) and summer (UTC+2).
    EXPECT_EQ(DataController::GetTick("1970-01-02 00:00:00"), 86400 - 3600);
    // Noon is 11:00 UTC in January but 10:00 UTC in July, so the offset has to be chosen for each
    // date; a single offset for the zone would put one of them 3600 seconds off.
    EXPECT_EQ(DataController::GetTick("2024-01-15 12:00:00"), 1705316400);
    EXPECT_EQ(DataController::GetTick("2024-07-15 12:00:00"), 1721037600);
}

// The third value is the very second at which daylight saving starts, written as 03:00:00. The
// last falls on the evening before it ends, a few hours short of the repeated hour, where one text
// would stand for two different seconds.
TEST(GetTick, ALocalTimeWrittenOutReadsBackToTheSameSecond) {
    ZoneScope zone("EST5EDT,M3.2.0,M11.1.0");  // US eastern
    // Away from the hour that repeats when daylight saving ends.
    for (const int64_t seconds : {int64_t(1704103200), int64_t(1720000000), int64_t(1710054000), int64_t(1730600000)}) {
        const std::time_t t = static_cast<std::time_t>(seconds);
        std::tm local{};
        localtime_r(&t, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
        EXPECT_EQ(DataController::GetTick(text), seconds) << text;
    }
}

// The table loads' form reads the zone once; it must give what mktime gives,
// in and around the hours that daylight saving skips or repeats too.
TEST(GetTick, TheFormForTableLoadsAgreesWithMktime) {
    // 02:30 on March 10th does not exist in the US zone and 01:30 on November 3rd happens twice
    // there; March 31st and October 27th do the same to 02:30 in central Europe. The 1901 date is
    // the lowest 32-bit time in UTC, and the texts made of large digits force every field to be
    // normalised.
    const char* const texts[] = {
        "1970-01-01 00:00:00", "2024-02-29 12:34:56", "2024-01-31 24:00:00", "2024-13-01 00:00:00",
        "2024-3-5 7:8:9xxxxx", "2024-03-10 02:30:00", "2024-03-10 01:59:59", "2024-03-10 03:00:00",
        "2024-03-09 02:30:00", "2024-11-03 01:30:00", "2024-11-03 00:59:59", "2024-11-03 02:00:00",
        "2024-11-04 01:30:00", "2024-03-31 02:30:00", "2024-10-27 02:30:00", "1901-12-13 20:45:52",
        "1234567890123456789", "9999-99-99 99:99:99", "2024-07-15 12:00:00",
    };
    // POSIX zone texts count westwards, so the last one is 5:45 ahead of UTC and catches code that
    // assumes whole hours.
    for (const char* zoneName : {"UTC", "EST5EDT,M3.2.0,M11.1.0", "CET-1CEST,M3.5.0,M10.5.0/3", "<+0545>-5:45"}) {
        ZoneScope zone(zoneName);
        for (const char* text : texts)
            EXPECT_EQ(DataController::GetTickInCurrentZone(text), DataController::GetTick(text)) << zoneName << ": " << text;
    }
}

TEST(GetCurrentS, FollowsTheRealClockUnlessATestSetsIt) {
    const int64_t before = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch()).count();
    const int64_t now = DataController::GetCurrentS();
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 2);

    // The lambda holds a reference, so raising the variable moves the clock without setting the
    // source again.
    int64_t fake = 1000;
    DataController::setTimeSourceForTests([&fake] { return fake; });
    EXPECT_EQ(DataController::GetCurrentS(), 1000);
    fake += 300;
    EXPECT_EQ(DataController::GetCurrentS(), 1300);

    // The source must be cleared before the variable it refers to goes out of scope, or later
    // tests in this process would read a dead local. The checks above are EXPECT and not ASSERT,
    // so a failure still reaches this line.
    DataController::setTimeSourceForTests(nullptr);
    EXPECT_GE(DataController::GetCurrentS(), before);
}

}  // namespace
