#include "runtime/ChangeRecorder.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

// LD X0, OUT Y0, LD X0, INC D3, END: Y0 follows X0, D3 counts the scans X0 is on.
ScanEngine Follower() {
    return ScanEngine(ReadByteCode(std::vector<std::uint8_t>{1, 0, 9, 16, 1, 0, 50, 3, 86}));
}

constexpr int Y0 = 16, D3 = RegisterSignalBase + 3;

} // namespace

TEST(ChangeRecorder, KeepsOnlyChangesAndReadsAnyTimeItCovers) {
    ScanEngine engine = Follower();
    ChangeRecorder recorder;
    recorder.AfterScan(engine, 0); // power-on: the start values
    engine.SetInput(0, true);
    for (int scan = 1; scan <= 3; ++scan) {
        engine.Scan(10);
        recorder.AfterScan(engine, scan * 10);
    }
    engine.SetInput(0, false);
    engine.Scan(10);
    recorder.AfterScan(engine, 40);

    ASSERT_EQ(recorder.Changes(Y0).size(), 2u);
    EXPECT_EQ(recorder.Changes(Y0)[0].timeMs, 10);
    EXPECT_EQ(recorder.Changes(Y0)[1].timeMs, 40);
    EXPECT_EQ(recorder.Changes(D3).size(), 3u);
    EXPECT_EQ(recorder.ValueAt(Y0, 9), 0);
    EXPECT_EQ(recorder.ValueAt(Y0, 10), 1);
    EXPECT_EQ(recorder.ValueAt(D3, 25), 2);
    EXPECT_EQ(recorder.ValueAt(D3, 1000), 3);
    EXPECT_TRUE(recorder.HasHistory(Y0));
    EXPECT_FALSE(recorder.HasHistory(17));
    EXPECT_EQ(recorder.EndMs(), 40);
}

TEST(ChangeRecorder, ForgetsWhatIsOlderThanItsTimeButNotTheValuesAtItsStart) {
    ScanEngine engine = Follower();
    ChangeRecorder recorder(1000);
    recorder.AfterScan(engine, 0);
    engine.SetInput(0, true);
    for (int scan = 1; scan <= 500; ++scan) { // D3 changes every scan for 5 s
        engine.Scan(10);
        recorder.AfterScan(engine, scan * 10);
    }
    EXPECT_GE(recorder.StartMs(), 5000 - 1000 - 1000 / 16);
    EXPECT_LE(recorder.StartMs(), 4000);
    EXPECT_EQ(recorder.ValueAt(Y0, recorder.StartMs()),
              1); // the change at 10 ms folded into the start
    EXPECT_EQ(recorder.ValueAt(D3, 4500), 450);
    EXPECT_LE(recorder.SampleCount(), 107u);
    EXPECT_TRUE(recorder.Changes(Y0).empty());
    // A reader tells the oldest going from a new history, and counts what went.
    EXPECT_EQ(recorder.Forgotten(Y0), 1u);
    EXPECT_EQ(recorder.Forgotten(D3) + recorder.Changes(D3).size(), 500u);
    EXPECT_EQ(recorder.Changes(D3).front().timeMs, 10 * (recorder.Forgotten(D3) + 1));
    const std::uint64_t serial = recorder.Serial(), cleared = recorder.ClearSerial();
    for (int scan = 501; scan <= 600; ++scan) {
        engine.Scan(10);
        recorder.AfterScan(engine, scan * 10);
    }
    EXPECT_NE(recorder.Serial(), serial);
    EXPECT_EQ(recorder.ClearSerial(), cleared);
    EXPECT_EQ(recorder.Forgotten(D3) + recorder.Changes(D3).size(), 600u);
    recorder.Clear();
    EXPECT_NE(recorder.ClearSerial(), cleared);
    EXPECT_EQ(recorder.Forgotten(D3), 0u);
    EXPECT_NE(ChangeRecorder(recorder).ClearSerial(), recorder.ClearSerial());
}

TEST(ChangeRecorder, AChangeBudgetBoundsTheRingHoweverFastTheDevicesChange) {
    ScanEngine engine = Follower();
    ChangeRecorder recorder(ChangeRecorder::TenMinutesMs, 100);
    recorder.AfterScan(engine, 0);
    engine.SetInput(0, true);
    for (int scan = 1; scan <= 1000; ++scan) {
        engine.Scan(10);
        recorder.AfterScan(engine, scan * 10);
        ASSERT_LE(recorder.SampleCount(), 100u);
    }
    EXPECT_EQ(recorder.ValueAt(D3, recorder.EndMs()), 1000);
    EXPECT_EQ(recorder.ValueAt(D3, recorder.StartMs()), recorder.StartMs() / 10);
}

TEST(ChangeRecorder, RecordsMonitorRepliesFromTheFirstAsItsStart) {
    ChangeRecorder recorder;
    std::array<bool, BitDeviceCount> bits{};
    bits[Y0] = true;
    const std::int16_t registers[2] = {7, -1};
    recorder.Record(200, bits, registers, 2);
    EXPECT_EQ(recorder.StartMs(), 200);
    EXPECT_EQ(recorder.StartValue(Y0), 1);
    bits[Y0] = false;
    recorder.Record(400, bits, registers, 2);
    EXPECT_EQ(recorder.ValueAt(Y0, 399), 1);
    EXPECT_EQ(recorder.ValueAt(Y0, 400), 0);
    EXPECT_EQ(recorder.ValueAt(RegisterSignalBase + 1, 400), -1);
    EXPECT_EQ(recorder.SampleCount(), 1u);
}
