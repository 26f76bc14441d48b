// torvale-cli flash against a stand-in that prints what stcgal prints.
#include "cli/Cli.h"
#include "flash/FlashRunner.h"
#include "target/CoreSettings.h"
#include "target/IntelHex.h"

#include "CommandFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace torvale;

namespace {

const std::string StandIn = TORVALE_SOURCE_DIR "/tests/flash/stcgal-stand-in";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class FlashCommand : public test::CommandFixture<&cli::RunCli> {
  protected:
    void SetUp() override {
        record = Path("record");
        ::setenv("STAND_IN_RECORD", record.c_str(), 1);
        image = Path("start-stop.bin");
        std::ofstream(image, std::ios::binary) << imageBytes;
    }
    int Flash(const char* standInCase, std::vector<std::string> extra = {}) {
        ::setenv("STAND_IN_CASE", standInCase, 1);
        std::vector<std::string> args = {"flash", image, "ttyUSB0", "--stcgal", StandIn};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }
    std::string record, image;
    const std::string imageBytes = std::string("\x02\x00\x03\xff\x00", 5) + "core";
};

TEST_F(FlashCommand, WritesAPrivateCopyOfTheImageAndShowsEveryStage) {
    ASSERT_EQ(Flash("done"), cli::ExitOk) << err.str();
    const std::string args = ReadText(record);
    EXPECT_EQ(args.substr(0, args.rfind("-b\n")), "-P\nstc89\n-p\n/dev/ttyUSB0\n");
    EXPECT_NE(args.find("-b\n19200\n/"), std::string::npos) << args;
    EXPECT_EQ(args.find(image), std::string::npos) << "stcgal reads a copy, not the user's file";
    EXPECT_EQ(ReadText(record + ".image"), imageBytes);
    EXPECT_EQ(ReadText(record + ".env"), "PYTHONUNBUFFERED=1\n");
    EXPECT_EQ(err.str(), "torvale-cli: cycle power on the controller\n"
                         "torvale-cli: the chip answered\n"
                         "torvale-cli: erasing\n"
                         "torvale-cli: writing 0 %\ntorvale-cli: writing 10 %\n"
                         "torvale-cli: writing 20 %\ntorvale-cli: writing 30 %\n"
                         "torvale-cli: writing 40 %\ntorvale-cli: writing 50 %\n"
                         "torvale-cli: writing 60 %\ntorvale-cli: writing 70 %\n"
                         "torvale-cli: writing 80 %\ntorvale-cli: writing 90 %\n"
                         "torvale-cli: writing 100 %\n"
                         "torvale-cli: setting options\n"
                         "torvale-cli: done: the program is on the chip\n");
}

TEST_F(FlashCommand, OptionsReachStcgalAndAHexImageStaysHex) {
    image = Path("image.hex");
    const std::string hex = WriteIntelHex(Bytes{1, 2, 3});
    std::ofstream(image, std::ios::binary) << hex;
    ASSERT_EQ(Flash("auto", {"--protocol", "auto", "--baud", "57600", "--6t"}), cli::ExitOk)
        << err.str();
    const std::string args = ReadText(record);
    EXPECT_EQ(args.substr(0, args.find("/tmp")),
              "-P\nauto\n-p\n/dev/ttyUSB0\n-b\n57600\n-o\ncpu_6t_enabled=true\n");
    EXPECT_NE(args.find("/image.hex\n"), std::string::npos) << args;
    EXPECT_EQ(ReadText(record + ".image"), hex);
}

// The chip's 6T option follows the clock mode the image was made for.
TEST_F(FlashCommand, AnImageOfOurCoreSetsTheClockModeItWasMadeFor) {
    const auto imageFor = [](ClockMode clock) {
        Bytes bytes(6000, 0xff);
        const Bytes block = EncodeCoreSettings({9600, clock});
        std::copy(block.begin(), block.end(), bytes.begin() + CoreSettingsOffset);
        return std::string(bytes.begin(), bytes.end());
    };
    std::ofstream(image, std::ios::binary) << imageFor(ClockMode::SixClocks);
    ASSERT_EQ(Flash("done"), cli::ExitOk) << err.str();
    EXPECT_NE(ReadText(record).find("-o\ncpu_6t_enabled=true\n"), std::string::npos);
    EXPECT_EQ(err.str().rfind("torvale-cli: the image was made for 6-clock mode; stcgal sets the "
                              "chip's 6T option\n",
                              0),
              0u)
        << err.str();

    std::ofstream(image, std::ios::binary) << imageFor(ClockMode::TwelveClocks);
    ASSERT_EQ(Flash("done"), cli::ExitOk) << err.str();
    EXPECT_EQ(ReadText(record).find("cpu_6t_enabled"), std::string::npos);
    ASSERT_EQ(Flash("done", {"--6t"}), cli::ExitOk) << err.str();
    EXPECT_NE(ReadText(record).find("-o\ncpu_6t_enabled=true\n"), std::string::npos);
    EXPECT_NE(err.str().find("warning: the image was made for 12-clock mode"), std::string::npos);
}

TEST_F(FlashCommand, FailuresExitByWhereTheyHappenedAndSayWhatToDo) {
    const struct {
        const char* standInCase;
        int exit;
        const char* lastLine;
    } cases[] = {
        {"permission", cli::ExitFileError,
         "torvale-cli: ttyUSB0: permission denied: add yourself to the dialout group (sudo usermod "
         "-aG dialout $USER) and log in again (stcgal exit status 1: Serial port error: [Errno 13] "
         "could not open port /dev/ttyUSB0: [Errno 13] Permission denied: '/dev/ttyUSB0')\n"},
        {"busy", cli::ExitFileError,
         "torvale-cli: ttyUSB0: the port is in use by another program; close it there and write "
         "again (stcgal exit status 1: Serial port error: [Errno 16] could not open port "
         "/dev/ttyUSB0: [Errno 16] Device or resource busy: '/dev/ttyUSB0')\n"},
        {"no-port", cli::ExitFileError,
         "torvale-cli: ttyUSB0: no such port (stcgal exit status 1: Serial port error: [Errno 2] "
         "could not open port /dev/ttyUSB0: [Errno 2] No such file or directory: "
         "'/dev/ttyUSB0')\n"},
        {"checksum", cli::ExitFailed,
         "torvale-cli: the chip reported a checksum mismatch: try the other protocol (stc89a) "
         "(stcgal exit status 1: Protocol error: packet checksum mismatch)\n"},
        {"no-answer", cli::ExitFailed,
         "torvale-cli: no answer from the chip: check the cable and cycle power\n"},
        {"hang", cli::ExitFailed,
         "torvale-cli: stcgal made no progress for 1 s and was stopped; check the cable and write "
         "again\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Flash(c.standInCase, {"--timeout", "1"}), c.exit) << c.standInCase;
        const std::string text = err.str();
        const auto lastLine = text.rfind('\n', text.size() - 2);
        EXPECT_EQ(text.substr(lastLine == std::string::npos ? 0 : lastLine + 1), c.lastLine)
            << c.standInCase;
    }
}

TEST_F(FlashCommand, AMissingStcgalOrABadImageOrUsageIsRefusedBeforeAnythingRuns) {
    EXPECT_EQ(Run({"flash", image, "ttyUSB0", "--stcgal", Path("nowhere")}), cli::ExitFileError);
    EXPECT_EQ(err.str(),
              "torvale-cli: stcgal is not at '" + Path("nowhere") + "' (no program there)\n");
    const char* const oldHome = std::getenv("HOME");
    const std::string path = std::getenv("PATH"), home = oldHome ? oldHome : "/";
    ::setenv("PATH", "/nonexistent", 1);
    ::setenv("HOME", temp.Folder().c_str(), 1);
    EXPECT_EQ(Run({"flash", image, "ttyUSB0"}), cli::ExitFileError);
    EXPECT_EQ(err.str(), "torvale-cli: stcgal is not installed: pip3 install --user stcgal\n");
    ::setenv("PATH", path.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);

    std::ofstream(Path("empty.bin"));
    std::ofstream(Path("big.bin"), std::ios::binary) << std::string(32769, '\xff');
    std::ofstream(Path("bad.hex")) << ":0100000001FF\n";
    const struct {
        std::vector<std::string> args;
        int exit;
    } refused[] = {
        {{"flash", Path("empty.bin"), "ttyUSB0", "--stcgal", StandIn}, cli::ExitFileError},
        {{"flash", Path("big.bin"), "ttyUSB0", "--stcgal", StandIn}, cli::ExitFileError},
        {{"flash", Path("bad.hex"), "ttyUSB0", "--stcgal", StandIn}, cli::ExitFileError},
        {{"flash", Path("none.bin"), "ttyUSB0", "--stcgal", StandIn}, cli::ExitFileError},
        {{"flash", image, "ttyUSB0", "--protocol", "stc12"}, cli::ExitUsage},
        {{"flash", image, "ttyUSB0", "--baud", "fast"}, cli::ExitUsage},
        {{"flash", image, "ttyUSB0", "--timeout", "0"}, cli::ExitUsage},
        {{"flash", image}, cli::ExitUsage},
    };
    ::setenv("STAND_IN_CASE", "done", 1);
    for (const auto& c : refused) {
        EXPECT_EQ(Run(c.args), c.exit) << c.args[1] << ' ' << err.str();
        EXPECT_FALSE(std::ifstream(record).good()) << "stcgal ran for " << c.args[1];
    }
}

// Cancel from the window or Ctrl+C: SIGINT first, then harder, never a wait for ever.
TEST_F(FlashCommand, ACancelledRunStopsEvenAStcgalThatIgnoresSignals) {
    for (const char* standInCase : {"hang", "stubborn"}) {
        ::setenv("STAND_IN_CASE", standInCase, 1);
        FlashSetup setup;
        setup.request.port = "ttyUSB0";
        setup.stcgalPath = StandIn;
        setup.limits.stopStepMs = 100;
        FlashRunner runner(setup, Bytes{1, 2, 3}, false);
        ASSERT_TRUE(runner.Start());
        while (runner.Session().Progress().stage != FlashStage::Writing ||
               runner.Session().Progress().percent < 40)
            runner.Step(20);
        runner.Cancel();
        while (!runner.Finished())
            runner.Step(20);
        EXPECT_EQ(runner.Session().Result(), FlashResult::Cancelled) << standInCase;
    }
}

} // namespace
