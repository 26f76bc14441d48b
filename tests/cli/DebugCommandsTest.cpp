#include "cli/Cli.h"
#include "link/ThreadedController.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace torvale;

namespace {

using Bytes = std::vector<std::uint8_t>;
using test::ThreadedController;

struct Outcome {
    int status;
    std::string out, err;
};

Outcome Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = cli::RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

} // namespace

TEST(DebugCommands, IdentifyForceWriteReadAndReleaseAgainstOurController) {
    ThreadedController controller;
    const std::string port = controller.Path();
    const Outcome identify = Cli({"identify", port, "--baud", "19200"});
    EXPECT_EQ(identify.status, cli::ExitOk) << identify.err;
    EXPECT_EQ(identify.out,
              "Torvale core\nprotocol: 1\nuser area: 4096 bytes\nclock: soft controller\n"
              "baud: 9600\nforces held: 0\n");

    EXPECT_EQ(Cli({"force", port, "Y3", "on"}).out, "1 force held\n");
    EXPECT_EQ(Cli({"force", port, "M40", "off"}).out, "2 forces held\n");
    EXPECT_EQ(Cli({"force", port, "Y3", "release"}).out, "1 force held\n");
    EXPECT_EQ(controller.Forces(), 1);
    EXPECT_EQ(Cli({"release", port}).out, "no forces held\n");
    EXPECT_EQ(controller.Forces(), 0);

    EXPECT_EQ(Cli({"write", port, "D200", "-300"}).out, "D200 = -300\n");
    EXPECT_EQ(controller.Register(200), -300);
    const Outcome read = Cli({"read", port, "D200", "D0", "T1", "C2"});
    EXPECT_EQ(read.status, cli::ExitOk) << read.err;
    EXPECT_EQ(read.out, "D200 = -300\nD0 = 0\nT1 = 0 ms\nC2 = 0\n");
}

TEST(DebugCommands, AControllerThatAnswersOnlyTheMonitorIsToldApart) {
    ThreadedController controller(true);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"identify", controller.Path()},
          {"force", controller.Path(), "Y0", "on"},
          {"read", controller.Path(), "D0"}}) {
        const Outcome run = Cli(args);
        EXPECT_EQ(run.status, cli::ExitFailed) << args[0];
        EXPECT_EQ(run.err, "torvale-cli: the controller on " + controller.Path() +
                               " does not answer Torvale's debug requests\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_GT(controller.OtherBytes(), 0); // only identify frames, never a force
}

TEST(DebugCommands, PortAndUsageErrors) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"identify", "/dev/torvale-no-such-port"}, cli::ExitFileError, "no such port"},
        {{"force", "COM1", "T0", "on"}, cli::ExitUsage, "'T0' is no X, Y, M or S device"},
        {{"force", "COM1", "Y0", "maybe"}, cli::ExitUsage, "on, off or release"},
        {{"write", "COM1", "D256", "1"}, cli::ExitUsage, "'D256' is no register"},
        {{"write", "COM1", "C1", "1"}, cli::ExitUsage, "only D registers"},
        {{"write", "COM1", "D1", "40000"}, cli::ExitUsage, "-32768 to 32767"},
        {{"read", "COM1"}, cli::ExitUsage, "usage: torvale-cli read"},
        {{"release", "COM1", "--baud", "x"}, cli::ExitUsage, "--baud"},
        {{"identify", "COM1", "--baud", "1000"}, cli::ExitUsage, "--baud"},
    };
    for (const auto& c : cases) {
        const Outcome run = Cli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << ' ' << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}
