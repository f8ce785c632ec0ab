// Integer formats filled from packaged or server texts without printf.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/DataController.h"

namespace {

// Values are taken from left to right by integer conversions alone. Text such as %s or %n is
// copied through and uses up nothing, so {7, 8} still fills both ends of "%d then %s then %d".
// Spare values are ignored, and a conversion without a value stays as written.
TEST(FormatIntegers, FillsOnlyIntegerConversionsAndKeepsTheRestAsWritten) {
    struct Case {
        const char* text;
        std::vector<int64_t> values;
        const char* expected;
    };
    // A length modifier is accepted but not needed: plain %d prints the whole 64-bit range.
    const Case cases[] = {
        {"Buy a reset for %d diamonds? %d left today.", {10, 2}, "Buy a reset for 10 diamonds? 2 left today."},
        {"%s and %n stay", {1, 2}, "%s and %n stay"},
        {"%d then %s then %d", {7, 8}, "7 then %s then 8"},
        {"%d %d %d", {1, 2}, "1 2 %d"},
        {"%02d:%02d:%02d", {25, 1, 1}, "25:01:01"},
        {"Day %d", {7}, "Day 7"},
        {"%ld", {4294967296}, "4294967296"},
        {"no conversion", {1, 2}, "no conversion"},
        {"%d", {1, 2, 3}, "1"},
        {"%d", {}, "%d"},
        {"100%% sure: %i", {5}, "100% sure: 5"},
        {"dangling %", {5}, "dangling %"},
        {"%-", {5}, "%-"},
        {"%5d|%-5d|%05d|%+d|% d", {42, 42, 42, 42, 42}, "   42|42   |00042|+42| 42"},
        {"%.3d|%.0d|%8.3d", {7, 0, -7}, "007||    -007"},
        {"%ld %lld %hhd %zu %jd", {1, 2, 3, 4, 5}, "1 2 3 4 5"},
        {"%d", {INT64_MIN}, "-9223372036854775808"},
        {"%d", {INT64_MAX}, "9223372036854775807"},
        {"%u", {-1}, "18446744073709551615"},
        {"%*d", {3, 4}, "%*d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataController::formatIntegers(c.text, c.values), c.expected) << c.text;
}

TEST(FormatIntegers, CapsWidthAndPrecision) {
    // Both limits are 64: the padding or zeros take 63 places and the digit the last. The digit
    // run overflows an int, so it must be capped while it is read.
    EXPECT_EQ(DataController::formatIntegers("%99999d", {1}), std::string(63, ' ') + "1");
    EXPECT_EQ(DataController::formatIntegers("%.99999999999999999999d", {1}), std::string(63, '0') + "1");
    EXPECT_EQ(DataController::formatIntegers("%-999d|", {12}).size(), 65u);
}

}  // namespace
