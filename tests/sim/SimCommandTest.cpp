#include "sim/SimCommand.h"

#include "files/ProgramFile.h"
#include "runtime/ProgramLoader.h"
#include "target/FirmwareImage.h"

#include "LadderText.h"
#include "CommandFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace torvale;

namespace {

class SimCommandTest : public test::CommandFixture<&sim::RunSim> {
protected:
    void Write(const char* name, const Bytes& bytes) {
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void Write(const char* name, const std::string& text) { std::ofstream(Path(name)) << text; }

    // A start-stop circuit with an on-delay lamp: Y1 lights 1 s after Y0.
    void WriteStartStop() {
        Write("p.txt", EncodeProgramFile(test::Ladder({"X0 !X1 - - - - - - - - - (Y0)",
                                                       "|Y0 . . . . . . . . . . .",
                                                       "Y0 - - - - - - - - - - (T0,K10)",
                                                       "T0 - - - - - - - - - - (Y1)"})));
    }
};

const char* StartStopScript = "set X0 on\nscan 1\nset X0 off\nexpect Y0 on\n"
                              "wait 980ms\nexpect Y1 off\nwait 10ms\nexpect Y1 on\n";

} // namespace

TEST_F(SimCommandTest, TestPassesWhenEveryExpectationHolds) {
    WriteStartStop();
    Write("s.sim", StartStopScript);
    EXPECT_EQ(Run({"test", Path("p.txt"), Path("s.sim")}), sim::ExitOk) << err.str();
    EXPECT_EQ(out.str(), "ok: 3 expectations held over 100 scans (1000 ms)\n");
}

TEST_F(SimCommandTest, TheSummaryCountsOneOfEachInTheSingular) {
    WriteStartStop();
    Write("s.sim", "set X0 on\nscan 1\nexpect Y0 on\n");
    EXPECT_EQ(Run({"test", Path("p.txt"), Path("s.sim")}), sim::ExitOk) << err.str();
    EXPECT_EQ(out.str(), "ok: 1 expectation held over 1 scan (10 ms)\n");
}

TEST_F(SimCommandTest, TestNamesTheFirstFailedLineWithSeenAndExpected) {
    WriteStartStop();
    Write("s.sim", "set X0 on\nscan 1\n# the lamp is late\nexpect Y1 on\nexpect Y0 off\n");
    EXPECT_EQ(Run({"test", Path("p.txt"), Path("s.sim")}), sim::ExitExpectationFailed);
    EXPECT_EQ(out.str(), Path("s.sim") + ":4: expect Y1 on: seen off, expected on\n");
}

TEST_F(SimCommandTest, TheScanTimeScalesControllerTime) {
    WriteStartStop();
    Write("s.sim", "set X0 on\nscan 1\nscan 48\nexpect Y1 off\nscan 1\nexpect Y1 on\n");
    EXPECT_EQ(Run({"test", Path("p.txt"), Path("s.sim"), "--scan-ms", "20"}), sim::ExitOk) << out.str();
}

TEST_F(SimCommandTest, AFirmwareImageRunsItsUserArea) {
    const Bytes code = ByteCodeOfRows(test::Ladder({"X0 - - - - - - - - - - (Y0)"}));
    Write("image.bin", *PlaceUserProgram(Bytes(6000, 0xFF), code));
    Write("s.sim", "set X0 on\nscan 1\nexpect Y0 on\n");
    EXPECT_EQ(Run({"test", Path("image.bin"), Path("s.sim")}), sim::ExitOk) << err.str();

    Bytes bad(6000, 0xFF);
    bad[UserAreaOffset] = 1;
    bad[UserAreaOffset + 1] = 0;
    Write("bad.bin", bad);
    EXPECT_EQ(Run({"test", Path("bad.bin"), Path("s.sim")}), sim::ExitCannotRun);
    EXPECT_NE(err.str().find("bad byte code at offset 2: opcode 255 is in no table"), std::string::npos)
        << err.str();
}

TEST_F(SimCommandTest, WhatCannotRunExitsWithItsStatus) {
    WriteStartStop();
    Write("s.sim", "expect Y0 off\n");
    Write("bad.sim", "expect Y0 dim\n");
    Write("unbuilt.txt", EncodeProgramFile(test::Ladder({"X0 X1 - - - . - - - - - (Y0)"})));
    Write("short.bin", Bytes(100, 0xAB));
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"test", Path("nothing.txt"), Path("s.sim")}, sim::ExitCannotRun, "no such file"},
        {{"test", temp.Folder().string(), Path("s.sim")}, sim::ExitCannotRun, "is a directory"},
        {{"test", Path("p.txt"), temp.Folder().string()}, sim::ExitCannotRun, "is a directory"},
        {{"test", Path("p.txt"), Path("bad.sim")}, sim::ExitCannotRun, ": line 1: expected on or off"},
        {{"test", Path("unbuilt.txt"), Path("s.sim")}, sim::ExitCannotRun, "the program does not build:\nBuild target PLC..."},
        {{"test", Path("short.bin"), Path("s.sim")}, sim::ExitCannotRun, "neither a program file"},
        {{"test", Path("p.txt")}, sim::ExitUsage, "test takes PROGRAM and SCRIPT"},
        {{"test", Path("p.txt"), Path("s.sim"), "--pty"}, sim::ExitUsage, "no --pty or --port"},
        {{Path("p.txt"), "--scan-ms", "0"}, sim::ExitUsage, "--scan-ms takes a number from 1"},
        {{Path("p.txt"), "--pty", "--port", "/dev/null"}, sim::ExitUsage, "not both"},
        {{Path("p.txt"), "--port", Path("no-such-port"), "--baud", "9600"}, sim::ExitCannotRun, "cannot open"},
        {{Path("p.txt"), "--port", "/dev/null", "--baud", "1234"}, sim::ExitCannotRun, "1234 is no baud rate"},
        {{Path("p.txt"), "--fast"}, sim::ExitUsage, "unknown option --fast"},
        {{}, sim::ExitUsage, "usage: torvale-sim"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& arg : c.args)
            line += arg + " ";
        EXPECT_EQ(Run(c.args), c.status) << line;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << line << "\n" << err.str();
    }
}

TEST_F(SimCommandTest, HelpGoesToStandardOutput) {
    EXPECT_EQ(Run({"--help"}), sim::ExitOk);
    EXPECT_NE(out.str().find("torvale-sim test PROGRAM SCRIPT"), std::string::npos);
}
