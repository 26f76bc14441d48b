#include "runtime/Vcd.h"

#include "runtime/ControllerDriver.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace torvale;

namespace {

// LD X0, OUT Y0, LD X0, INC D3, END: Y0 follows X0, D3 counts the scans X0 is on.
ScanEngine Follower() {
    return ScanEngine(ReadByteCode(std::vector<std::uint8_t>{1, 0, 9, 16, 1, 0, 50, 3, 86}));
}

// X0 on for two scans, then off for one.
void Pulse(ControllerDriver& driver) {
    driver.Engine().SetInput(0, true);
    driver.Step(2);
    driver.Engine().SetInput(0, false);
    driver.Step(1);
}

const char* Expected = "$version Torvale 0.11 $end\n"
                       "$timescale 1 ms $end\n"
                       "$scope module controller $end\n"
                       "$var wire 1 ! X0 $end\n"
                       "$var wire 1 1 Y0 $end\n"
                       "$var wire 16 h# D3 $end\n"
                       "$upscope $end\n"
                       "$enddefinitions $end\n"
                       "#0\n$dumpvars\n0!\n01\nb0 h#\n$end\n"
                       "#10\n1!\n11\nb1 h#\n"
                       "#20\nb10 h#\n"
                       "#30\n0!\n01\n";

} // namespace

TEST(Vcd, EverySignalHasItsOwnPrintableIdentifier) {
    std::set<std::string> seen;
    for (int signal = 0; signal < SignalCount; ++signal) {
        const std::string id = VcdIdentifier(signal);
        for (char c : id)
            ASSERT_TRUE(c >= '!' && c <= '~') << signal;
        EXPECT_TRUE(seen.insert(id).second) << signal;
    }
}

TEST(Vcd, TheRecordedHistoryAndTheStreamOfTheSameRunAgree) {
    ScanEngine engine = Follower();
    ControllerDriver driver(engine, 10);
    ChangeRecorder recorder;
    recorder.AfterScan(engine, 0);
    std::stringstream body;
    VcdStream stream(body, {});
    driver.Observe(&recorder);
    driver.Observe(&stream);
    Pulse(driver);

    std::ostringstream fromRecorder, fromStream;
    WriteVcd(fromRecorder, recorder, {});
    stream.Finish(fromStream, body);
    EXPECT_EQ(fromRecorder.str(), Expected);
    EXPECT_EQ(fromStream.str(), Expected);
}

TEST(Vcd, ChosenSignalsAreWrittenEvenWhenTheyNeverChange) {
    ScanEngine engine = Follower();
    ControllerDriver driver(engine, 10);
    std::stringstream body;
    VcdStream stream(body, {17, RegisterSignalBase + 3});
    driver.Observe(&stream);
    engine.SetInput(0, true);
    driver.Step(1);
    engine.SetInput(0, false);
    driver.Step(1); // X0 and Y0 change, neither is chosen: no time stamp for this scan
    std::ostringstream vcd;
    stream.Finish(vcd, body);
    EXPECT_NE(vcd.str().find("$var wire 1 2 Y1 $end\n$var wire 16 h# D3 $end\n$upscope"),
              std::string::npos)
        << vcd.str();
    EXPECT_TRUE(vcd.str().ends_with("$end\n#10\nb1 h#\n#20\n"))
        << vcd.str(); // #20 only ends the run
}

TEST(Vcd, RegistersAreWrittenInSixteenBitsTwosComplement) {
    ChangeRecorder recorder;
    std::array<bool, BitDeviceCount> bits{};
    std::int16_t registers[1] = {0};
    recorder.Record(0, bits, registers, 1);
    registers[0] = -2;
    recorder.Record(5, bits, registers, 1);
    std::ostringstream vcd;
    WriteVcd(vcd, recorder, {RegisterSignalBase});
    EXPECT_NE(vcd.str().find("#5\nb1111111111111110 e#\n"), std::string::npos) << vcd.str();
}
