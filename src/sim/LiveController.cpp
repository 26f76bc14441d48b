// Runs a soft controller in real time: scans, the monitor on a line, commands on standard input.
#include "sim/LiveController.h"

#include "runtime/DebugResponder.h"
#include "runtime/DriverCommands.h"
#include "sim/ConsoleLines.h"
#include "target/RuntimeCore.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ostream>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace torvale::sim {
namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

// SIGINT and SIGTERM are held back except while the loop waits, so one that comes
// between the stop check and the wait still wakes the wait at once.
class StopSignals {
  public:
    StopSignals() {
        struct sigaction action {};
        action.sa_handler = RequestStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no restart: a signal wakes the wait
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        signal(SIGPIPE, SIG_IGN);
        sigset_t stop;
        sigemptyset(&stop);
        sigaddset(&stop, SIGINT);
        sigaddset(&stop, SIGTERM);
        sigprocmask(SIG_BLOCK, &stop, &whileWaiting_);
        sigdelset(&whileWaiting_, SIGINT);
        sigdelset(&whileWaiting_, SIGTERM);
    }
    ~StopSignals() { sigprocmask(SIG_SETMASK, &whileWaiting_, nullptr); }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // poll, with the stop signals let through for as long as it waits.
    int Wait(pollfd* watched, nfds_t count, int timeoutMs) const {
        const timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1'000'000L};
        return ppoll(watched, count, &timeout, &whileWaiting_);
    }

  private:
    sigset_t whileWaiting_;
};

using Clock = std::chrono::steady_clock;

} // namespace

int RunLiveController(ControllerDriver& driver, MonitorPort& port, const ControllerInfo& info,
                      std::ostream& out, std::ostream& err) {
    const StopSignals stopSignals;
    DebugResponder responder(info);
    const Clock::time_point powerOn = Clock::now();
    auto millisecondsSincePowerOn = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - powerOn)
            .count();
    };
    ScanEngine& engine = driver.Engine();
    bool stdinOpen = true;
    bool toldOfHit = false;
    bool toldOfDrops = false;
    ConsoleLines console;
    driver.Run(0);

    while (!stopRequested) {
        // Enough scans a turn for 100 times wall time at 1 ms, and the port still answered.
        driver.Advance(millisecondsSincePowerOn(), 1000);
        if (driver.State() == RunState::AtBreakpoint && driver.HitBreakpoint() != 0 && !toldOfHit) {
            out << driver.StatusText() << std::endl;
            toldOfHit = true;
        }

        pollfd watched[2] = {{port.Fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const int timeout = driver.State() != RunState::Running
                                ? 1000
                                : static_cast<int>(std::min<std::int64_t>(
                                      driver.WallMsToNextScan(millisecondsSincePowerOn()), 1000));
        if (stopSignals.Wait(watched, stdinOpen ? 2 : 1, timeout) < 0) {
            if (errno == EINTR) continue;
            err << "torvale-sim: waiting failed: " << std::strerror(errno) << '\n';
            return 2;
        }

        if (watched[0].revents & (POLLIN | POLLERR | POLLHUP)) {
            unsigned char bytes[256];
            const ssize_t count = read(port.Fd(), bytes, sizeof bytes);
            if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) {
                err << "torvale-sim: " << port.Path() << ": "
                    << (count == 0 ? "the line was closed" : std::strerror(errno)) << '\n';
                return 2;
            }
            for (ssize_t i = 0; i < count; ++i) {
                const auto reply = responder.Take(engine, bytes[i]);
                if (!reply.empty() && !port.WriteNow(reply.data(), reply.size()) && !toldOfDrops) {
                    err << "torvale-sim: " << port.Path() << ": "
                        << (errno == EAGAIN ? "the monitor does not read the line"
                                            : std::strerror(errno))
                        << "; replies that cannot go out are dropped" << std::endl;
                    toldOfDrops = true;
                }
            }
        }

        if (stdinOpen && (watched[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buffer[512];
            const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
            if (count <= 0) {
                stdinOpen = false; // keep serving until a signal ends us
                continue;
            }
            for (const auto& line : console.Take({buffer, static_cast<std::size_t>(count)})) {
                if (!line) {
                    out << LongConsoleLineText << std::endl;
                    continue;
                }
                const ConsoleReply reply =
                    RunDriverCommand(driver, *line, millisecondsSincePowerOn());
                toldOfHit = driver.State() == RunState::AtBreakpoint; // a step's reply says it
                if (!reply.text.empty()) out << reply.text << std::endl;
                if (reply.quit) return 0;
            }
        }
    }
    return 0;
}

} // namespace torvale::sim
