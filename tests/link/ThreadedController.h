// A soft controller on its own thread behind a pseudo-terminal, for tests whose command
// or window runs its event loop on the test's thread.
#pragma once

#include "link/PtyPeer.h"
#include "runtime/ByteCodeReader.h"
#include "runtime/DebugResponder.h"
#include "target/RuntimeCore.h"

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace torvale::test {

// A foreign one answers 204 only and ignores the rest.
class ThreadedController {
  public:
    explicit ThreadedController(bool foreign = false) : foreign_(foreign) {
        thread_ = std::thread([this] { Run(); });
    }
    ~ThreadedController() {
        stop_ = true;
        thread_.join();
    }
    const std::string& Path() const { return pty_.Path(); }
    int Register(int n) {
        std::lock_guard lock(mutex_);
        return engine_.Register(n);
    }
    int Forces() {
        std::lock_guard lock(mutex_);
        return engine_.Forces().Count();
    }
    int OtherBytes() const { return otherBytes_; }

  private:
    void Run() {
        const int fd = pty_.ControllerFd();
        while (!stop_) {
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 10) != 1 || !(ready.revents & POLLIN)) continue;
            std::uint8_t buffer[256];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            std::lock_guard lock(mutex_);
            for (ssize_t i = 0; i < n; ++i) {
                std::vector<std::uint8_t> answer;
                if (!foreign_) {
                    answer = responder_.Take(engine_, buffer[i]);
                } else if (buffer[i] == MonitorRequest) {
                    const auto reply = MonitorReply(engine_);
                    answer.assign(reply.begin(), reply.end());
                } else {
                    ++otherBytes_;
                }
                if (!answer.empty() && write(fd, answer.data(), answer.size()) < 0) return;
            }
            engine_.Scan(10);
        }
    }

    bool foreign_;
    PtyPeer pty_;
    std::mutex mutex_;
    ScanEngine engine_{ReadByteCode(std::vector<std::uint8_t>{1, 0, 9, 16, 86})};
    DebugResponder responder_{ControllerInfo{}};
    std::atomic<bool> stop_{false};
    std::atomic<int> otherBytes_{0};
    std::thread thread_;
};

} // namespace torvale::test
