#include "runtime/TestScript.h"

#include "document/Error.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

std::string RefusalOf(const std::string& script) {
    try {
        ParseTestScript(script);
    } catch (const TorvaleError& error) {
        return error.what();
    }
    return "(parsed)";
}

// LD X0, OUT Y0, LD X0, INC D3, END: Y0 follows X0, D3 counts the scans X0 is on.
ScanEngine Follower() {
    return ScanEngine(ReadByteCode(std::vector<std::uint8_t>{1, 0, 9, 16, 1, 0, 50, 3, 86}));
}

} // namespace

TEST(TestScript, ReadsEachCommandWithCommentsAndBlanks) {
    const auto steps = ParseTestScript("# a comment\n\n  set X15 on  # why\r\n"
                                       "scan 3\nwait 1500ms\nexpect Y0 off\nexpect D3 = -120\n"
                                       "expect C31 on\nset x2 OFF\n");
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::SetInput);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].text, "set X15 on");
    EXPECT_EQ(steps[0].target, 15);
    EXPECT_TRUE(steps[0].on);
    EXPECT_EQ(steps[1].amount, 3);
    EXPECT_EQ(steps[2].kind, ScriptStep::Kind::Wait);
    EXPECT_EQ(steps[2].amount, 1500);
    EXPECT_EQ(steps[3].target, 16);
    EXPECT_EQ(steps[4].amount, -120);
    EXPECT_EQ(steps[5].target, 223);
    EXPECT_FALSE(steps[6].on);
}

TEST(TestScript, RefusesWhatItDoesNotUnderstandNamingTheLine) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"scan 1\nrun 5", "line 2: 'run' is no command: set, scan, wait, until or expect"},
        {"set Y0 on", "line 1: only the inputs X0 to X15 can be set"},
        {"set X16 on", "line 1: X16 lies outside X0 to X15"},
        {"set X0 maybe", "line 1: expected on or off, not 'maybe'"},
        {"set X0", "line 1: write it as 'set X0 on'"},
        {"scan -1", "line 1: '-1' is no count of scans"},
        {"wait 1.5s", "line 1: '1.5s' is no time in milliseconds such as 1500ms"},
        {"wait 1500", "line 1: '1500' is no time in milliseconds such as 1500ms"},
        {"expect D3 120", "line 1: write it as 'expect D3 = 120'"},
        {"expect D3 == 120", "line 1: write it as 'expect D3 = 120'"},
        {"expect D256 = 1", "line 1: D256 lies outside D0 to D255"},
        {"expect D3 = 70000", "line 1: '70000' is no 16-bit value"},
        {"expect K3 on", "line 1: 'K3' is no device X, Y, M, S, T, C or register D"},
        {"expect M64 on", "line 1: M64 lies outside M0 to M63"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefusalOf(c.script), c.message) << c.script;
}

TEST(TestScript, StopsAtTheFirstFailedExpectationWithWhatItSaw) {
    ScanEngine engine = Follower();
    const auto steps =
        ParseTestScript("set X0 on\nscan 2\nexpect Y0 on\nexpect D3 = 5\nexpect Y0 off\n");
    const ScriptOutcome outcome = RunTestScript(engine, steps, 10);
    EXPECT_FALSE(outcome.passed);
    ASSERT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.failed->line, 4);
    EXPECT_EQ(outcome.seen, "2");
    EXPECT_EQ(outcome.expected, "5");
    EXPECT_EQ(outcome.expectations, 1);
}

TEST(TestScript, WaitScansUntilTheTimeHasPassed) {
    const struct {
        const char* wait;
        int scanMs, scans;
    } cases[] = {
        {"wait 1500ms", 10, 150}, {"wait 15ms", 10, 2}, {"wait 0ms", 10, 0}, {"wait 7ms", 20, 1}};
    for (const auto& c : cases) {
        ScanEngine engine = Follower();
        engine.SetInput(0, true);
        const ScriptOutcome outcome = RunTestScript(engine, ParseTestScript(c.wait), c.scanMs);
        EXPECT_EQ(outcome.scans, c.scans) << c.wait;
        EXPECT_EQ(engine.Register(3), c.scans) << c.wait;
    }
}

TEST(TestScript, InputsReachTheDevicesAtTheNextScan) {
    ScanEngine engine = Follower();
    const auto outcome =
        RunTestScript(engine,
                      ParseTestScript("set X0 on\nexpect X0 off\nscan 1\nexpect X0 on\n"
                                      "expect D3 = 65535\n"),
                      10);
    ASSERT_FALSE(outcome.passed);
    ASSERT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.failed->line, 5); // 65535 is -1 as a 16-bit value, not 1
    EXPECT_EQ(outcome.expected, "-1");
}

TEST(TestScript, UntilScansUntilItsConditionHoldsAndFailsWhenTheTimePassesFirst) {
    ScanEngine engine = Follower();
    const auto steps = ParseTestScript("set X0 on\nuntil D3 >= 7 within 1s\nexpect D3 = 7\n"
                                       "until Y0 on within 0ms\nuntil D3 > 100 within 200ms\n");
    ASSERT_EQ(steps[1].kind, ScriptStep::Kind::Until);
    EXPECT_EQ(steps[1].amount, 1000);
    EXPECT_EQ(steps[1].within, "1s");
    const ScriptOutcome outcome = RunTestScript(engine, steps, 10);
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.failed->line, 5);
    EXPECT_EQ(outcome.seen, "27");
    EXPECT_EQ(outcome.expected, "> 100 within 200ms");
    EXPECT_EQ(outcome.expectations, 3);
    EXPECT_EQ(outcome.scans, 27);
    ASSERT_EQ(outcome.checks.size(), 4u);
    EXPECT_EQ(outcome.checks[0].waitedMs, 70);
    EXPECT_EQ(outcome.checks[2].waitedMs, 0); // it held already: no scan
    EXPECT_EQ(outcome.checks[3].timeMs, 270);
}

TEST(TestScript, ExpectComparesRegistersAndReadsTimerContacts) {
    // LD X0, OUT T0 K2, LD X0, INC D3, END: T0 closes 200 ms after its first scan.
    ScanEngine engine(ReadByteCode(std::vector<std::uint8_t>{1, 0, 9, 160, 0, 2, 1, 0, 50, 3, 86}));
    const auto steps = ParseTestScript("set X0 on\nwait 200ms\nexpect T0 off\nexpect D3 > 19\n"
                                       "expect D3<21\nexpect D3 <> 0\nwait 10ms\nexpect T0 on\n"
                                       "expect D3 >= 22\n");
    const ScriptOutcome outcome = RunTestScript(engine, steps, 10);
    EXPECT_EQ(outcome.failed->line, 9);
    EXPECT_EQ(outcome.seen, "21");
    EXPECT_EQ(outcome.expected, ">= 22");
}

TEST(TestScript, RefusesAnUntilItCannotRead) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"until Y0 on", "line 1: write it as 'until Y0 on within 2s'"},
        {"until Y0 on within", "line 1: write it as 'until Y0 on within 2s'"},
        {"until Y0 on within 2 s", "line 1: write it as 'until Y0 on within 2s'"},
        {"until Y0 on within soon", "line 1: 'soon' is no time such as 2s or 1500ms"},
        {"until Y0 within 2s", "line 1: write it as 'until Y0 on within 2s'"},
        {"until D5 100 within 2s", "line 1: write it as 'until D5 > 100 within 2s'"},
        {"expect D5 >> 100", "line 1: write it as 'expect D3 = 120'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefusalOf(c.script), c.message) << c.script;
}
