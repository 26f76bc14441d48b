// Monitor benchmarks: the decode of one reply, and the poll cycle's period against a
// controller on a pseudo-terminal that answers 196 bytes at once.
#include "link/MonitorCycle.h"
#include "serial/Comm.h"
#include "serial/MonitorSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace torvale;

namespace {

void DecodeOneReply(benchmark::State& state) {
    std::array<std::uint8_t, MonitorReplyLength> reply{};
    for (std::size_t i = 0; i < reply.size(); ++i)
        reply[i] = static_cast<std::uint8_t>(i * 37);
    MonitorImage image;
    for (auto _ : state) {
        DecodeReply(reply.data(), image);
        benchmark::DoNotOptimize(image);
        reply[0] ^= 1;
    }
}
BENCHMARK(DecodeOneReply);

// Answers every request byte with a whole reply in one write, on its own thread.
class AnsweringController {
  public:
    AnsweringController() {
        char name[128] = {};
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&controller_, &device_, name, &raw, nullptr) == 0) path_ = name;
        thread_ = std::thread([this] {
            const std::vector<std::uint8_t> reply(MonitorReplyLength, 0x5A);
            while (!stop_) {
                pollfd ready{controller_, POLLIN, 0};
                if (poll(&ready, 1, 20) != 1) continue;
                std::uint8_t request[16];
                if (read(controller_, request, sizeof request) > 0 &&
                    write(controller_, reply.data(), reply.size()) < 0)
                    return;
            }
        });
    }
    ~AnsweringController() {
        stop_ = true;
        thread_.join();
        close(controller_);
        close(device_);
    }
    const std::string& Path() const { return path_; }

  private:
    int controller_ = -1;
    int device_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// One iteration is one cycle: from one closed reply to the next.
void MonitorCyclePeriod(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    AnsweringController controller;
    Comm comm;
    if (!comm.Open(controller.Path(), baud)) {
        state.SkipWithError(comm.LastError().c_str());
        return;
    }
    MonitorState monitor;
    MonitorSession session(monitor, comm);
    QEventLoop loop;
    QObject::connect(&session, &MonitorSession::ReplyClosed, &loop, [&] { loop.quit(); });
    QTimer guard; // a cycle that never ends fails the run instead of hanging it
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] { loop.exit(1); });
    session.StartPolling(baud);
    guard.start(5000);
    if (loop.exec() != 0) {
        state.SkipWithError("no reply from the pseudo-terminal controller");
        return;
    }
    std::vector<double> periodsMs;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        guard.start(5000);
        if (loop.exec() != 0) {
            state.SkipWithError("the cycle stalled");
            return;
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        clock.restart();
        periodsMs.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    std::sort(periodsMs.begin(), periodsMs.end());
    const double median = periodsMs[periodsMs.size() / 2];
    const double expected = PollIntervalMs + monitor.quietIntervalMs;
    state.counters["median_ms"] = median;
    state.counters["expected_ms"] = expected;
    state.counters["off_percent"] = 100.0 * (median - expected) / expected;
}
BENCHMARK(MonitorCyclePeriod)
    ->Arg(9600)
    ->Arg(115200)
    ->UseManualTime()
    ->Iterations(25)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
