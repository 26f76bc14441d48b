#include "cli/Cli.h"
#include "link/MonitorImage.h"
#include "link/PtyPeer.h"
#include "target/RuntimeCore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

using namespace torvale;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A controller on its own thread, since the command runs its event loop on this one:
// answers each request with the next reply, its first byte pauseMs before the rest,
// copies times over, then falls silent.
class ScriptedController {
  public:
    ScriptedController(std::vector<Bytes> replies, int pauseMs = 0, int copies = 1)
        : replies_(std::move(replies)), pauseMs_(pauseMs), copies_(copies) {
        thread_ = std::thread([this] { Run(); });
    }
    ~ScriptedController() {
        stop_ = true;
        thread_.join();
    }

    const std::string& Path() const { return pty_.Path(); }
    int Requests() const { return requests_; }
    int OtherBytes() const { return otherBytes_; }

  private:
    void Run() {
        const int controller = pty_.ControllerFd();
        std::size_t next = 0;
        while (!stop_) {
            pollfd ready{controller, POLLIN, 0};
            if (poll(&ready, 1, 20) != 1 || !(ready.revents & POLLIN)) continue;
            std::uint8_t buffer[64];
            const ssize_t n = read(controller, buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] != 204) {
                    ++otherBytes_;
                    continue;
                }
                ++requests_;
                if (next < replies_.size()) {
                    for (int copy = 0; copy < copies_; ++copy)
                        Answer(replies_[next]);
                    ++next;
                }
            }
        }
    }
    void Answer(const Bytes& reply) {
        const std::size_t half = pauseMs_ > 0 ? 1 : reply.size();
        const int controller = pty_.ControllerFd();
        if (write(controller, reply.data(), half) < 0) return;
        if (pauseMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs_));
        if (write(controller, reply.data() + half, reply.size() - half) < 0) return;
    }

    std::vector<Bytes> replies_;
    int pauseMs_;
    int copies_;
    test::PtyPeer pty_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::atomic<int> otherBytes_{0};
    std::thread thread_;
};

Bytes ReplyWith(std::initializer_list<const char*> on) {
    MonitorImage image;
    for (const char* operand : on)
        SetDevice(image, operand, true);
    const auto states = EncodeReplyStates(image);
    Bytes reply(MonitorReplyLength, 0);
    std::copy(states.begin(), states.end(), reply.begin());
    return reply;
}

struct Outcome {
    int status;
    std::string out, err;
};

Outcome Monitor(std::vector<std::string> args) {
    args.insert(args.begin(), "monitor");
    std::ostringstream out, err;
    const int status = cli::RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

} // namespace

TEST(MonitorCommand, PrintsTheDevicesOfEachReplyThenStops) {
    ScriptedController controller(
        {ReplyWith({"X0", "X15", "Y3", "M40"}), ReplyWith({}), ReplyWith({"S33", "C31"})});
    const Outcome run = Monitor({controller.Path(), "--baud", "19200", "--cycles", "3"});
    EXPECT_EQ(run.status, cli::ExitOk) << run.err;
    EXPECT_EQ(run.out, "X0 X15 Y3 M40\n-\nS33 C31\n");
    EXPECT_EQ(controller.Requests(), 3);
    EXPECT_EQ(controller.OtherBytes(), 0); // polling never writes a Modbus frame
}

// The pause is far longer than the 4 ms quiet interval and far shorter than the longer
// one, so a loaded machine that holds either side up for a while still sees the same.
TEST(MonitorCommand, ALongerQuietIntervalJoinsAReplyDeliveredInBursts) {
    ScriptedController shortQuiet({ReplyWith({"X0", "X15"})}, 300);
    const Outcome cut = Monitor({shortQuiet.Path(), "--cycles", "1"});
    EXPECT_EQ(cut.out, "X15\n"); // closed after the first byte: X0 is in the second

    ScriptedController longQuiet({ReplyWith({"X0", "X15"})}, 300);
    const Outcome whole = Monitor({longQuiet.Path(), "--cycles", "1", "--quiet-ms", "2500"});
    EXPECT_EQ(whole.status, cli::ExitOk) << whole.err;
    EXPECT_EQ(whole.out, "X0 X15\n");
}

// A reply closes once per request: a controller that answers twice gives one line per request.
TEST(MonitorCommand, CountsRepliesNotBytes) {
    ScriptedController controller(
        {ReplyWith({"X0"}), ReplyWith({"Y1"}), ReplyWith({"M2"}), ReplyWith({"S3"})}, 0, 2);
    const Outcome run = Monitor({controller.Path(), "--cycles", "4"});
    EXPECT_EQ(run.status, cli::ExitOk) << run.err;
    EXPECT_EQ(run.out, "X0\nY1\nM2\nS3\n");
    EXPECT_EQ(controller.Requests(), 4);
}

TEST(MonitorCommand, ASilentControllerFailsAfterOneSecond) {
    ScriptedController controller({});
    const auto start = std::chrono::steady_clock::now();
    const Outcome run = Monitor({controller.Path(), "--cycles", "1"});
    EXPECT_EQ(run.status, cli::ExitFailed);
    EXPECT_NE(run.err.find("no reply from the controller"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1200));
}

TEST(MonitorCommand, PortAndUsageErrors) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"/dev/torvale-no-such-port"},
         cli::ExitFileError,
         "/dev/torvale-no-such-port: no such port"},
        {{"COM1", "--baud", "96OO"},
         cli::ExitUsage,
         "torvale-cli: --baud: '96OO' is not a number\n"},
        {{"COM1", "--baud", "0"},
         cli::ExitUsage,
         "torvale-cli: --baud takes 300 to 230400, not 0\n"},
        {{"COM1", "--baud", "14400"},
         cli::ExitUsage,
         "torvale-cli: --baud: 14400 is no rate of the line (300, 600, 1200, 2400, 4800, 9600, "
         "19200, 38400, 57600, 115200, 230400)\n"},
        {{"COM1", "--cycles", "0"}, cli::ExitUsage, "--cycles takes 1 to"},
        {{"COM1", "--quiet-ms", "x"},
         cli::ExitUsage,
         "torvale-cli: --quiet-ms: 'x' is not a number\n"},
        {{"COM1", "--parity", "odd"}, cli::ExitUsage, "--parity"},
        {{}, cli::ExitUsage, "usage: torvale-cli monitor PORT"},
    };
    for (const auto& c : cases) {
        const Outcome run = Monitor(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}
