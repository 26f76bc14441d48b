#include "runtime/DriverCommands.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

// LD X0, OUT Y0, LD X0, INC D3, END: Y0 follows X0, D3 counts the scans X0 is on.
ScanEngine Follower() {
    return ScanEngine(ReadByteCode(std::vector<std::uint8_t>{1, 0, 9, 16, 1, 0, 50, 3, 86}));
}

} // namespace

TEST(DriverCommands, BreakpointsStepsAndRunFromTheConsole) {
    ScanEngine engine = Follower();
    ControllerDriver driver(engine, 10);
    auto say = [&](const char* line, std::int64_t wallMs = 0) {
        return RunDriverCommand(driver, line, wallMs).text;
    };
    EXPECT_EQ(say("break"), "(no breakpoints)");
    EXPECT_EQ(say("break Y0 on"), "breakpoint 1: Y0 on");
    EXPECT_EQ(say("break D3>100"), "breakpoint 2: D3 > 100");
    EXPECT_EQ(say("break D3 on"), "write it as 'break D5 > 100'");
    EXPECT_EQ(say("disable 1"), "1: Y0 on (disabled)\n2: D3 > 100");
    EXPECT_EQ(say("enable 1"), "1: Y0 on\n2: D3 > 100");
    EXPECT_EQ(say("delete 3"), "no breakpoint '3': 1: Y0 on\n2: D3 > 100");
    EXPECT_EQ(say("X0 on"), "");
    EXPECT_EQ(say("step 5"), "stopped at breakpoint 1 (Y0 on), 0.010 s, 1 scan");
    EXPECT_EQ(say("step"), "paused, 0.020 s, 2 scans");
    EXPECT_EQ(say("step 0"), "write it as 'step' or 'step N', N from 1 to 1000000");
    EXPECT_EQ(say("run", 500), "running, 0.020 s, 2 scans");
    driver.Advance(1500, 1000);
    EXPECT_EQ(say("pause"), "stopped at breakpoint 2 (D3 > 100), 1.010 s, 101 scans");
    EXPECT_EQ(say("D3"), "D3 = 101");
    EXPECT_EQ(say("delete 1"), "1: D3 > 100");
    EXPECT_NE(say("help").find("show, D0 to D255, quit; break Y0 on"), std::string::npos);
    EXPECT_TRUE(RunDriverCommand(driver, "quit", 0).quit);
}
