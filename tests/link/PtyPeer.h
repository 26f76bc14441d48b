// The controller's end of a pseudo-terminal pair: the program under test opens the
// other end by a name of its own, the test reads requests and writes replies here.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace torvale::test {

class PtyPeer {
  public:
    PtyPeer() {
        char name[128] = {};
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&controller_, &device_, name, &raw, nullptr) != 0)
            ADD_FAILURE() << "openpty failed";
        devicePath_ = name;
        // The serial library locks a port by a file named after its path, in a lock
        // folder every program on the machine shares. "/dev/pts/0" is the first
        // pseudo-terminal of any test run, here or in another container, so the line
        // is opened through a link whose path no other program can hold.
        std::string folder =
            (std::filesystem::temp_directory_path() / "torvale-pty-XXXXXX").string();
        if (!mkdtemp(folder.data())) {
            ADD_FAILURE() << "mkdtemp failed";
            path_ = devicePath_;
            return;
        }
        folder_ = folder;
        path_ = folder_ + "/line";
        if (symlink(devicePath_.c_str(), path_.c_str()) != 0) ADD_FAILURE() << "symlink failed";
    }
    ~PtyPeer() {
        if (controller_ >= 0) close(controller_);
        if (device_ >= 0) close(device_);
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    // The controller's end goes away, as a pulled adapter does.
    void HangUp() {
        close(controller_);
        controller_ = -1;
    }

    // The name the program under test opens the line by, as a user would type a path.
    const std::string& Path() const { return path_; }
    // The device itself, "/dev/pts/N", as the program's open descriptors name it.
    const std::string& DevicePath() const { return devicePath_; }
    int DeviceFd() const { return device_; }
    // For a peer that answers on a thread of its own instead of through Send and Receive.
    int ControllerFd() const { return controller_; }

    void Send(const std::vector<std::uint8_t>& bytes) {
        ASSERT_EQ(write(controller_, bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }

    // Everything the program wrote, waiting (with events running) until count bytes came
    // or the time ran out.
    std::vector<std::uint8_t> Receive(std::size_t count, int timeoutMs = 3000) {
        (void)QTest::qWaitFor(
            [&] {
                Drain();
                return received_.size() >= count;
            },
            timeoutMs);
        std::vector<std::uint8_t> taken;
        taken.swap(received_);
        return taken;
    }

    // Bytes that arrived without waiting.
    std::vector<std::uint8_t> Pending() { return Receive(0, 0); }

  private:
    void Drain() {
        pollfd ready{controller_, POLLIN, 0};
        while (poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN)) {
            std::uint8_t buffer[256];
            const ssize_t n = read(controller_, buffer, sizeof buffer);
            if (n <= 0) return;
            received_.insert(received_.end(), buffer, buffer + n);
        }
    }

    int controller_ = -1;
    int device_ = -1;
    std::string devicePath_;
    std::string folder_;
    std::string path_;
    std::vector<std::uint8_t> received_;
};

// How many descriptors of this process have the device open.
inline int OpenDescriptors(const std::string& devicePath) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == devicePath) ++count;
    }
    return count;
}

} // namespace torvale::test
