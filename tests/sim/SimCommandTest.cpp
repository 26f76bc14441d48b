#include "sim/SimCommand.h"

#include "files/ProgramFile.h"
#include "io/FileIO.h"
#include "runtime/ProgramLoader.h"
#include "target/FirmwareImage.h"

#include "CommandFixture.h"
#include "LadderText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace torvale;

namespace {

class SimCommandTest : public test::CommandFixture<&sim::RunSim> {
  protected:
    void Write(const char* name, const Bytes& bytes) {
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void Write(const char* name, const std::string& text) { std::ofstream(Path(name)) << text; }

    // A start-stop circuit with an on-delay lamp: Y1 lights 1 s after Y0.
    void WriteStartStop() {
        Write("p.txt", EncodeProgramFile(test::Ladder(
                           {"X0 !X1 - - - - - - - - - (Y0)", "|Y0 . . . . . . . . . . .",
                            "Y0 - - - - - - - - - - (T0,K10)", "T0 - - - - - - - - - - (Y1)"})));
    }
};

const char* StartStopScript = "set X0 on\nscan 1\nset X0 off\nexpect Y0 on\n"
                              "wait 990ms\nexpect Y1 off\nwait 10ms\nexpect Y1 on\n";

} // namespace

TEST_F(SimCommandTest, TestPassesWhenEveryExpectationHolds) {
    WriteStartStop();
    Write("s.sim", StartStopScript);
    EXPECT_EQ(Run({"test", Path("p.txt"), Path("s.sim")}), sim::ExitOk) << err.str();
    EXPECT_EQ(out.str(), "ok: 3 expectations held over 101 scans (1010 ms)\n");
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
    Write("s.sim", "set X0 on\nscan 1\nscan 49\nexpect Y1 off\nscan 1\nexpect Y1 on\n");
    EXPECT_EQ(Run({"test", Path("p.txt"), Path("s.sim"), "--scan-ms", "20"}), sim::ExitOk)
        << out.str();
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
    EXPECT_NE(err.str().find("bad byte code at offset 2: opcode 255 is in no table"),
              std::string::npos)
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
        {{"test", Path("p.txt"), Path("bad.sim")},
         sim::ExitCannotRun,
         ": line 1: expected on or off"},
        {{"test", Path("unbuilt.txt"), Path("s.sim")},
         sim::ExitCannotRun,
         "the program does not build:\nBuild target PLC..."},
        {{"test", Path("short.bin"), Path("s.sim")},
         sim::ExitCannotRun,
         "short.bin: neither a Torvale program file nor a firmware image"},
        {{"test", Path("p.txt")}, sim::ExitUsage, "test takes PROGRAM and SCRIPT"},
        {{"test", Path("p.txt"), Path("s.sim"), "--pty"}, sim::ExitUsage, "no --pty or --port"},
        {{Path("p.txt"), "--scan-ms", "0"}, sim::ExitUsage, "--scan-ms takes 1 to 60000, not 0"},
        {{Path("p.txt"), "--scan-ms", "abc"}, sim::ExitUsage, "--scan-ms: 'abc' is not a number"},
        {{Path("p.txt"), "--pty", "--port", "/dev/null"}, sim::ExitUsage, "not both"},
        {{Path("p.txt"), "--port", Path("no-such-port"), "--baud", "9600"},
         sim::ExitCannotRun,
         "cannot open"},
        {{Path("p.txt"), "--port", "/dev/null", "--baud", "1234"},
         sim::ExitUsage,
         "--baud: 1234 is no rate of the line (300, 600, 1200, 2400, 4800, 9600, 19200, 38400, "
         "57600, 115200, 230400)"},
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

// As on torvale and torvale-cli: --help also after a command, --version.
TEST_F(SimCommandTest, HelpAndVersionAnswerOnStandardOutput) {
    for (const auto& args : {std::vector<std::string>{"--help"},
                             {"test", "--help"},
                             {Path("p.txt"), "--pty", "--help"}}) {
        out.str("");
        EXPECT_EQ(Run(args), sim::ExitOk) << err.str();
        EXPECT_NE(out.str().find("torvale-sim test PROGRAM SCRIPT"), std::string::npos);
        EXPECT_EQ(err.str(), "");
    }
    out.str("");
    EXPECT_EQ(Run({"--version"}), sim::ExitOk);
    EXPECT_EQ(out.str(), "Torvale 0.11\n");
}

// A script's invisible bytes are shown as \xNN wherever a line is quoted.
TEST_F(SimCommandTest, AScriptsBinaryBytesShowAsHex) {
    const struct {
        std::string script;
        const char* shown;
    } cases[] = {
        {"expect Y0 \xFF\x01on\n", "s.sim: line 1: expected on or off, not '\\xFF\\x01on'"},
        {std::string("\0set X0 on\n", 11), "s.sim: line 1: '\\x00set' is no command"},
    };
    WriteStartStop();
    for (const auto& c : cases) {
        Write("s.sim", c.script);
        Run({"test", Path("p.txt"), Path("s.sim")});
        EXPECT_NE((out.str() + err.str()).find(c.shown), std::string::npos)
            << out.str() << err.str();
    }
}

namespace {

// The samples sigrok-cli reads from a VCD, one row of 0 and 1 a millisecond.
std::vector<std::string> SigrokRows(const std::string& vcd, std::string& channels) {
    const std::string command = "sigrok-cli -I vcd -i '" + vcd + "' -O csv 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::string> rows;
    if (!pipe) return rows;
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
        std::string text(line);
        text.erase(text.find_last_not_of("\r\n") + 1);
        if (text.rfind("; Channels", 0) == 0)
            channels = text;
        else if (!text.empty() && (text[0] == '0' || text[0] == '1'))
            rows.push_back(text);
    }
    EXPECT_EQ(pclose(pipe), 0) << "sigrok-cli (scripts/setup installs it) could not read " << vcd;
    return rows;
}

std::string TextOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST_F(SimCommandTest, SeveralScriptsRunEachOnAFreshControllerAndFillOneJUnitReport) {
    WriteStartStop();
    Write("a.sim", "set X0 on\nscan 1\nexpect Y0 on\n");
    Write("b.sim", "expect Y0 off\nuntil Y1 on within 2s\nexpect Y1 on\n");
    EXPECT_EQ(Run({"test", Path("p.txt"), Path("a.sim"), Path("b.sim"), "--junit", Path("r.xml")}),
              sim::ExitExpectationFailed);
    EXPECT_EQ(out.str(), Path("a.sim") + ": ok: 1 expectation held over 1 scan (10 ms)\n" +
                             Path("b.sim") +
                             ":2: until Y1 on within 2s: seen off, expected on within 2s\n");
    const std::string xml = TextOf(Path("r.xml"));
    EXPECT_NE(xml.find("<testsuites name=\"torvale-sim test\" tests=\"4\" failures=\"1\" "
                       "errors=\"0\" skipped=\"1\""),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<failure message=\"seen off, expected on within 2s\" type=\"until\">" +
                       Path("b.sim") + ":2: until Y1 on within 2s"),
              std::string::npos)
        << xml;
}

TEST_F(SimCommandTest, AVcdOfTheRunReadsBackInSigrok) {
    Write("p.txt", ReadWholeFile(TORVALE_SOURCE_DIR "/examples/traffic-light.tvl.txt"));
    Write("s.sim", "set X0 on\nwait 9500ms\n");
    ASSERT_EQ(Run({"test", Path("p.txt"), Path("s.sim"), "--vcd", Path("run.vcd"), "--signals",
                   "Y0,Y1,Y2"}),
              sim::ExitOk)
        << err.str();
    std::string channels;
    const auto rows = SigrokRows(Path("run.vcd"), channels);
    EXPECT_EQ(channels, "; Channels (3/3): Y0, Y1, Y2");
    ASSERT_GE(rows.size(), 9001u);
    EXPECT_EQ(rows[9], "0,0,0");
    EXPECT_EQ(rows[10], "1,0,0"); // red from the first scan
    EXPECT_EQ(rows[5009], "1,0,0");
    EXPECT_EQ(rows[5010], "0,1,0"); // green 5 s after the first scan
    EXPECT_EQ(rows[9009], "0,1,0");
    EXPECT_EQ(rows[9010], "0,0,1"); // yellow after 4 s more
}

TEST_F(SimCommandTest, AVcdHoldsEveryDeviceThatChangedAlsoWhenTheScriptFails) {
    WriteStartStop();
    Write("s.sim", "set X0 on\nscan 1\nset X0 off\nwait 1000ms\nexpect Y0 off\n");
    EXPECT_EQ(Run({"test", Path("p.txt"), Path("s.sim"), "--vcd", Path("run.vcd")}),
              sim::ExitExpectationFailed);
    const std::string vcd = TextOf(Path("run.vcd"));
    for (const char* name : {" X0 ", " Y0 ", " Y1 ", " T0 "})
        EXPECT_NE(vcd.find(name), std::string::npos) << name << "\n" << vcd;
    EXPECT_EQ(vcd.find(" X1 "), std::string::npos) << vcd;
    EXPECT_EQ(vcd.find(" D0 "), std::string::npos) << vcd;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Folder()))
        EXPECT_EQ(entry.path().string().find(".part-"), std::string::npos)
            << entry.path(); // no scratch left
}

TEST_F(SimCommandTest, APlantAnswersTheOutputs) {
    WriteStartStop();
    Write("plant.txt", "# the lamp trips the stop button\nwhen Y1 on after 50ms set X1 on\n");
    Write("s.sim", "set X0 on\nscan 1\nset X0 off\nuntil Y1 on within 2s\nexpect Y0 on\n"
                   "until Y0 off within 100ms\nexpect X1 on\n");
    EXPECT_EQ(Run({"test", Path("p.txt"), Path("s.sim"), "--plant", Path("plant.txt")}),
              sim::ExitOk)
        << out.str() << err.str();
    Write("bad.txt", "when Y1 on set X1\n");
    EXPECT_EQ(Run({"test", Path("p.txt"), Path("s.sim"), "--plant", Path("bad.txt")}),
              sim::ExitCannotRun);
    EXPECT_NE(
        err.str().find(Path("bad.txt") + ": line 1: write it as 'when Y0 on after 2s set X3 on'"),
        std::string::npos)
        << err.str();
}

TEST_F(SimCommandTest, TheReportOptionsRefuseWhatTheyCannotDo) {
    WriteStartStop();
    Write("s.sim", "expect Y0 off\n");
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"test", Path("p.txt"), Path("s.sim"), Path("s.sim"), "--vcd", Path("v.vcd")},
         sim::ExitUsage,
         "--vcd records the run of one SCRIPT"},
        {{"test", Path("p.txt"), Path("s.sim"), "--signals", "X0"},
         sim::ExitUsage,
         "--signals chooses what --vcd records"},
        {{"test", Path("p.txt"), Path("s.sim"), "--vcd", Path("v.vcd"), "--signals", "X0,K3"},
         sim::ExitUsage,
         "--signals: 'K3' is no device"},
        {{Path("p.txt"), "--junit", Path("r.xml")},
         sim::ExitUsage,
         "--junit, --vcd and --signals belong to test"},
        {{"test", Path("p.txt"), Path("s.sim"), "--junit", Path("no/such/r.xml")},
         sim::ExitCannotRun,
         "cannot write"},
        {{"test", Path("p.txt"), Path("s.sim"), "--vcd", Path("no/such/v.vcd")},
         sim::ExitCannotRun,
         "cannot write"},
        {{"test", Path("p.txt"), Path("s.sim"), "--plant", Path("none.txt")},
         sim::ExitCannotRun,
         "no such file"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& arg : c.args)
            line += arg + " ";
        EXPECT_EQ(Run(c.args), c.status) << line;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << line << "\n" << err.str();
    }
}
