#include "runtime/ControllerDriver.h"

#include "runtime/Signals.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

// LD X0, OUT Y0, LD X0, INC D3, END: Y0 follows X0, D3 counts the scans X0 is on.
ScanEngine Follower() {
    return ScanEngine(ReadByteCode(std::vector<std::uint8_t>{1, 0, 9, 16, 1, 0, 50, 3, 86}));
}

Condition When(const char* text) {
    return ParseCondition(ConditionWords(text), "", "");
}

struct ScanLog : ScanObserver {
    std::vector<std::int64_t> times;
    void AfterScan(ScanEngine&, std::int64_t timeMs) override { times.push_back(timeMs); }
};

} // namespace

TEST(ControllerDriver, StepsScansAtItsScanTimeAndTellsTheObservers) {
    ScanEngine engine = Follower();
    ControllerDriver driver(engine, 20);
    ScanLog log;
    driver.Observe(&log);
    EXPECT_EQ(driver.State(), RunState::Paused);
    engine.SetInput(0, true);
    EXPECT_EQ(driver.Step(3), 3);
    EXPECT_EQ(engine.Register(3), 3);
    EXPECT_EQ(log.times, (std::vector<std::int64_t>{20, 40, 60}));
    EXPECT_EQ(driver.StatusText(), "paused, 0.060 s, 3 scans");
    EXPECT_EQ(driver.Advance(10'000, 100), 0); // paused: wall time brings no scans
}

TEST(ControllerDriver, WallTimeTimesTheSpeedSaysHowManyScansAreDue) {
    const struct {
        double speed;
        std::int32_t scanMs;
        std::int64_t wallMs;
        int scans;
    } cases[] = {
        {1, 10, 100, 10},   {2, 10, 100, 20},  {0.1, 10, 1000, 10},
        {100, 1, 10, 1000}, {1, 1000, 999, 0},
    };
    for (const auto& c : cases) {
        ScanEngine engine = Follower();
        ControllerDriver driver(engine, c.scanMs);
        driver.SetSpeed(c.speed);
        driver.Run(0);
        int scans = 0;
        for (std::int64_t wall = 1; wall <= c.wallMs; ++wall) // a tick every wall millisecond
            scans += driver.Advance(wall, 10'000);
        EXPECT_EQ(scans, c.scans) << c.speed << "x, " << c.scanMs << " ms scans";
        EXPECT_EQ(driver.TimeMs(), scans * c.scanMs);
    }
}

TEST(ControllerDriver, FallsBehindRatherThanCatchingUpInABurst) {
    ScanEngine engine = Follower();
    ControllerDriver driver(engine, 10);
    driver.Run(0);
    EXPECT_EQ(driver.Advance(1000, 5), 5); // a stall of a second: only what one turn may run
    EXPECT_EQ(driver.WallMsToNextScan(1000), 0);
    EXPECT_EQ(driver.Advance(1000, 5), 1); // one scan's worth was kept, no more
    EXPECT_EQ(driver.WallMsToNextScan(1000), 10);
    EXPECT_EQ(driver.WallMsToNextScan(1004), 6);

    driver.SetSpeed(ControllerDriver::Fastest);
    EXPECT_EQ(driver.Advance(1000, 250), 250);
    EXPECT_EQ(driver.WallMsToNextScan(1000), 0);
    driver.SetSpeed(1000);
    EXPECT_EQ(driver.Speed(), ControllerDriver::FastestSpeed);
}

TEST(ControllerDriver, ABreakpointStopsTheScanItTurnsTrueOn) {
    ScanEngine engine = Follower();
    ControllerDriver driver(engine, 10);
    driver.Breaks().Add(When("D3 > 4"), engine);
    driver.Breaks().Add(When("Y0 on"), engine);
    driver.Breaks().SetEnabled(2, false);
    engine.SetInput(0, true);
    driver.Run(0);
    EXPECT_EQ(driver.Advance(1000, 1000), 5);
    EXPECT_EQ(driver.State(), RunState::AtBreakpoint);
    EXPECT_EQ(driver.HitBreakpoint(), 1);
    EXPECT_EQ(driver.StatusText(), "stopped at breakpoint 1 (D3 > 4), 0.050 s, 5 scans");
    EXPECT_EQ(driver.Advance(2000, 1000), 0);

    // It stays true: running on does not stop at it again.
    driver.Run(2000);
    EXPECT_EQ(driver.Advance(2100, 1000), 10);
    EXPECT_EQ(driver.State(), RunState::Running);

    // Y0 turns off and on again, now with its breakpoint enabled: a step stops early.
    driver.Breaks().SetEnabled(2, true);
    engine.SetInput(0, false);
    EXPECT_EQ(driver.Step(1), 1);
    engine.SetInput(0, true);
    EXPECT_EQ(driver.Step(100), 1);
    EXPECT_EQ(driver.HitBreakpoint(), 2);
    driver.Breaks().Remove(2);
    EXPECT_EQ(driver.StatusText(), "stopped at breakpoint 2 (Y0 on), 0.170 s, 17 scans");
}

TEST(ControllerDriver, ABreakpointOnAConditionThatHoldsWaitsForItToTurnTrueAgain) {
    ScanEngine engine = Follower();
    ControllerDriver driver(engine, 10);
    engine.SetInput(0, true);
    driver.Step(1);
    driver.Breaks().Add(When("Y0 on"), engine);
    EXPECT_EQ(driver.Step(5), 5);
    EXPECT_EQ(driver.State(), RunState::Paused);
}
