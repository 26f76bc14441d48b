// stcgal's command line, the reading of its output, and a run's timing and end.
#include "target/FlashSession.h"
#include "target/StcgalCommand.h"
#include "target/StcgalOutput.h"

#include <gtest/gtest.h>

namespace torvale {
namespace {

using Args = std::vector<std::string>;

TEST(StcgalCommand, ArgumentsNameProtocolPortBaudAndImageLast) {
    const struct {
        FlashRequest request;
        Args args;
    } cases[] = {
        {{"ttyUSB0", StcgalProtocol::Stc89, 19200, false, "/tmp/f/image.bin"},
         {"-P", "stc89", "-p", "/dev/ttyUSB0", "-b", "19200", "/tmp/f/image.bin"}},
        {{"/dev/ttyACM1", StcgalProtocol::Stc89a, 57600, true, "/tmp/f/image.hex"},
         {"-P", "stc89a", "-p", "/dev/ttyACM1", "-b", "57600", "-o", "cpu_6t_enabled=true",
          "/tmp/f/image.hex"}},
        // A name that looks like an option is still a device in /dev.
        {{"-e", StcgalProtocol::Auto, 19200, false, "/tmp/f/image.bin"},
         {"-P", "auto", "-p", "/dev/-e", "-b", "19200", "/tmp/f/image.bin"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StcgalArguments(c.request), c.args) << c.request.port;
}

TEST(StcgalCommand, ProtocolNamesRoundTripAndOthersAreRefused) {
    for (const char* name : {"stc89", "stc89a", "auto"})
        EXPECT_STREQ(StcgalProtocolName(*ParseStcgalProtocol(name)), name);
    for (const char* name : {"", "STC89", "stc12", "stc89 "})
        EXPECT_FALSE(ParseStcgalProtocol(name)) << '"' << name << '"';
}

TEST(StcgalCommand, LooksOnPathThenInLocalBinUnlessAPathIsGiven) {
    EXPECT_EQ(StcgalCandidates("", "/usr/bin::bin:/opt/x/", "/home/u"),
              (Args{"/usr/bin/stcgal", "/opt/x//stcgal", "/home/u/.local/bin/stcgal"}));
    EXPECT_EQ(StcgalCandidates("/srv/stcgal", "/usr/bin", "/home/u"), (Args{"/srv/stcgal"}));
    EXPECT_EQ(StcgalCandidates("", "", ""), Args{});
}

// stcgal's own lines, as it prints them through an upload, each with the stage
// and share it leaves behind.
TEST(StcgalOutput, StagesFollowStcgalsLines) {
    const struct {
        const char* text;
        FlashStage stage;
        int percent;
    } lines[] = {
        {"Waiting for MCU, please cycle power: ", FlashStage::WaitingForChip, 0},
        {"Waiting for MCU, please cycle power: done", FlashStage::Connected, 0},
        {"Protocol detected: stc89", FlashStage::Connected, 0},
        {"Target model:", FlashStage::Connected, 0},
        {"  Name: STC89C58RD+", FlashStage::Connected, 0},
        {"Erasing 20 blocks: ", FlashStage::Erasing, 0},
        {"Erasing 20 blocks: done", FlashStage::Erasing, 0},
        {"Writing flash:   0%|          | 0/9731 [00:00<?, ?B/s]", FlashStage::Writing, 0},
        {"Writing flash:  40%|####      | 3.9k/9.73k [00:01<00:01, 3.2kB/s]", FlashStage::Writing,
         40},
        {"Writing flash: 100%|##########| 9731/9731", FlashStage::Writing, 100},
        {"Setting options: done", FlashStage::SettingOptions, 100},
        // A late redraw of the bar takes nothing back.
        {"Writing flash: 100%|##########| 9731/9731", FlashStage::SettingOptions, 100},
        {"Disconnected!", FlashStage::Disconnected, 100},
    };
    StcgalProgress progress;
    for (const auto& line : lines) {
        ReadStcgalText(progress, line.text);
        EXPECT_EQ(progress.stage, line.stage) << line.text;
        EXPECT_EQ(progress.percent, line.percent) << line.text;
    }
    EXPECT_EQ(progress.protocol, "stc89");
    EXPECT_EQ(progress.lastError, "");
}

TEST(StcgalOutput, LinesEndAtCarriageReturnsAndLineFeedsAndTheOpenRestIsKept) {
    OutputLines lines;
    lines.Append("Waiting for MCU, please cycle power: ");
    std::string line;
    EXPECT_FALSE(lines.Next(line));
    EXPECT_EQ(lines.OpenText(), "Waiting for MCU, please cycle power: ");
    lines.Append("done\r\n\rWriting flash:  10%|#\rWriting flash:  20%|##\rWri");
    Args seen;
    while (lines.Next(line))
        seen.push_back(line);
    EXPECT_EQ(seen, (Args{"Waiting for MCU, please cycle power: done", "Writing flash:  10%|#",
                          "Writing flash:  20%|##"}));
    EXPECT_EQ(lines.OpenText(), "Wri");
}

// A run's end as the user reads it: stcgal's last error line decides.
TEST(FlashSession, AFailedRunSaysWhatToDo) {
    const struct {
        const char* errorLine;
        int exitStatus;
        FlashResult result;
        const char* message;
    } cases[] = {
        {"Serial port error: [Errno 13] could not open port /dev/ttyUSB0: [Errno 13] Permission "
         "denied: '/dev/ttyUSB0'",
         1, FlashResult::PortUnusable,
         "ttyUSB0: permission denied: add yourself to the dialout group (sudo usermod -aG dialout "
         "$USER) and log in again (stcgal exit status 1: Serial port error: [Errno 13] could not "
         "open port /dev/ttyUSB0: [Errno 13] Permission denied: '/dev/ttyUSB0')"},
        {"Serial port error: [Errno 16] could not open port /dev/ttyUSB0: [Errno 16] Device or "
         "resource busy: '/dev/ttyUSB0'",
         1, FlashResult::PortUnusable,
         "ttyUSB0: the port is in use by another program; close it there and write again (stcgal "
         "exit status 1: Serial port error: [Errno 16] could not open port /dev/ttyUSB0: [Errno "
         "16] "
         "Device or resource busy: '/dev/ttyUSB0')"},
        {"Serial port error: [Errno 2] could not open port /dev/ttyUSB0: [Errno 2] No such file or "
         "directory: '/dev/ttyUSB0'",
         1, FlashResult::PortUnusable,
         "ttyUSB0: no such port (stcgal exit status 1: Serial port error: [Errno 2] could not open "
         "port /dev/ttyUSB0: [Errno 2] No such file or directory: '/dev/ttyUSB0')"},
        {"Protocol error: packet checksum mismatch", 1, FlashResult::ChipFailed,
         "the chip reported a checksum mismatch: try the other protocol (stc89a) (stcgal exit "
         "status 1: Protocol error: packet checksum mismatch)"},
        {"Protocol error: incorrect magic in write packet", 1, FlashResult::ChipFailed,
         "writing failed: stcgal exit status 1: Protocol error: incorrect magic in write packet"},
        {"", 3, FlashResult::ChipFailed, "writing failed: stcgal exit status 3"},
        {"", 0, FlashResult::Done, "done: the program is on the chip"},
    };
    for (const auto& c : cases) {
        FlashSession session("ttyUSB0", StcgalProtocol::Stc89);
        session.Started(0);
        session.Output("Waiting for MCU, please cycle power: done\n", 10);
        session.Output(std::string(c.errorLine) + "\n", 20);
        session.Exited(c.exitStatus);
        EXPECT_EQ(session.Result(), c.result) << c.errorLine;
        EXPECT_EQ(session.Message(), c.message) << c.errorLine;
    }
}

TEST(FlashSession, ASilentChipIsStoppedStepByStepAfterItsTime) {
    FlashSession session("ttyUSB0", StcgalProtocol::Stc89, {1000, 300});
    session.Started(0);
    session.Output("Waiting for MCU, please cycle power: ", 5);
    EXPECT_FALSE(session.Tick(1004));
    EXPECT_EQ(session.Tick(1005), StopSignal::Interrupt);
    EXPECT_FALSE(session.Tick(1304));
    EXPECT_EQ(session.Tick(1305), StopSignal::Terminate);
    EXPECT_EQ(session.Tick(1605), StopSignal::Kill);
    EXPECT_FALSE(session.Tick(99999));
    session.Exited(-1);
    EXPECT_EQ(session.Result(), FlashResult::ChipFailed);
    EXPECT_EQ(session.Message(), "no answer from the chip: check the cable and cycle power");
}

TEST(FlashSession, OutputKeepsARunAliveAndAStallAfterTheChipAnsweredIsNamed) {
    FlashSession session("ttyUSB0", StcgalProtocol::Stc89, {1000, 300});
    session.Started(0);
    session.Output("Waiting for MCU, please cycle power: done\nErasing 2 blocks: ", 900);
    EXPECT_FALSE(session.Tick(1800));
    EXPECT_EQ(session.Tick(1900), StopSignal::Interrupt);
    session.Exited(2);
    EXPECT_EQ(session.Result(), FlashResult::ChipFailed);
    EXPECT_EQ(session.Message(),
              "stcgal made no progress for 1 s and was stopped; check the cable and write again");
}

TEST(FlashSession, CancelInterruptsAtOnceAndEndsCancelled) {
    FlashSession session("ttyUSB0", StcgalProtocol::Stc89);
    session.Started(0);
    session.Output("\rWriting flash:  40%|####", 100);
    session.Cancel(200);
    EXPECT_EQ(session.Tick(200), StopSignal::Interrupt);
    EXPECT_EQ(session.Tick(3200), StopSignal::Terminate);
    session.Output("interrupted\n", 3300);
    session.Exited(2);
    EXPECT_EQ(session.Result(), FlashResult::Cancelled);
    EXPECT_EQ(session.Progress().stage, FlashStage::Writing);
    EXPECT_EQ(session.Progress().percent, 40);
}

} // namespace
} // namespace torvale
