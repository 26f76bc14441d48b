#include "runtime/Condition.h"

#include "document/Error.h"
#include "runtime/Signals.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

std::string Refusal(const std::string& text) {
    try {
        ParseCondition(ConditionWords(text), "expect Y0 on", "expect D3 = 120");
    } catch (const TorvaleError& error) {
        return error.what();
    }
    return "(parsed)";
}

} // namespace

TEST(Condition, SplitsCompareSignsOffTheWordsTheyTouch) {
    EXPECT_EQ(ConditionWords("D5>100"), (std::vector<std::string>{"D5", ">", "100"}));
    EXPECT_EQ(ConditionWords(" D5 <=-3 "), (std::vector<std::string>{"D5", "<=", "-3"}));
    EXPECT_EQ(ConditionWords("D5<>7"), (std::vector<std::string>{"D5", "<>", "7"}));
    EXPECT_EQ(ConditionWords("y0  ON"), (std::vector<std::string>{"y0", "ON"}));
}

TEST(Condition, HoldsAsItsDeviceAndCompareSay) {
    const struct {
        const char* text;
        std::int32_t value;
        bool holds;
    } cases[] = {
        {"Y0 on", 1, true},      {"Y0 on", 0, false},      {"t31 OFF", 0, true},
        {"D5 > 100", 101, true}, {"D5 > 100", 100, false}, {"D5 >= 100", 100, true},
        {"D5 < -1", -2, true},   {"D5 <= -1", -1, true},   {"D5 <> 3", 3, false},
        {"D5 = 3", 3, true},     {"D5 = 65535", -1, true}, // the 16-bit pattern
    };
    for (const auto& c : cases) {
        const Condition condition = ParseCondition(ConditionWords(c.text), "", "");
        EXPECT_EQ(Holds(condition, c.value), c.holds) << c.text << " at " << c.value;
    }
    const Condition d5 = ParseCondition(ConditionWords("D5>100"), "", "");
    EXPECT_EQ(d5.signal, RegisterSignalBase + 5);
    EXPECT_EQ(d5.text, "D5 > 100");
    EXPECT_EQ(ExpectedText(d5), "> 100");
    EXPECT_EQ(ExpectedText(ParseCondition(ConditionWords("D5 = 7"), "", "")), "7");
    EXPECT_EQ(ExpectedText(ParseCondition(ConditionWords("Y0 off"), "", "")), "off");
}

TEST(Condition, RefusesWithTheReasonAndTheForm) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"Y0", "write it as 'expect Y0 on'"},
        {"Y0 dim", "expected on or off, not 'dim'"},
        {"Y0 > 1", "write it as 'expect Y0 on'"},
        {"D3 120", "write it as 'expect D3 = 120'"},
        {"D3 == 120", "write it as 'expect D3 = 120'"},
        {"D3 on", "write it as 'expect D3 = 120'"},
        {"D3 = 70000", "'70000' is no 16-bit value"},
        {"D3 = 1x", "'1x' is no 16-bit value"},
        {"D256 = 1", "D256 lies outside D0 to D255"},
        {"K3 on", "'K3' is no device X, Y, M, S, T, C or register D"},
        {"", "a condition needs a device, such as 'Y0 on' or 'D5 > 100'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(c.text), c.message) << c.text;
}

TEST(Condition, ReadsTimesInSecondsOrMilliseconds) {
    const struct {
        const char* text;
        std::int64_t ms;
    } cases[] = {{"2s", 2000}, {"1500ms", 1500}, {"0.5s", 500}, {"1.25S", 1250},
                 {"0ms", 0},   {"1.5ms", -1},    {"2", -1},     {"s", -1},
                 {"-1s", -1},  {"1.2345s", -1},  {"2h", -1},    {"99999999999s", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseDuration(c.text), c.ms) << c.text;
}
