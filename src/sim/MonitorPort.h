// The line a running soft controller answers the monitor on: a pseudo-terminal or a serial device.
#pragma once

#include <string>

namespace torvale::sim {

class MonitorPort {
  public:
    // A new pseudo-terminal; Path() is the name a monitor opens.
    static MonitorPort OpenPseudoTerminal();
    // A serial device at this baud rate, 8 data bits, no parity, 1 stop bit, raw.
    static MonitorPort OpenDevice(const std::string& path, int baud);

    MonitorPort(MonitorPort&& other) noexcept;
    MonitorPort& operator=(MonitorPort&&) = delete;
    ~MonitorPort();

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }

    // Writes what the line takes now and never waits, so a monitor that does not read
    // holds up no scan; false, with errno telling why, when not every byte went out.
    bool WriteNow(const unsigned char* bytes, std::size_t count);

  private:
    MonitorPort(int fd, int heldFd, std::string path)
        : fd_(fd), heldFd_(heldFd), path_(std::move(path)) {}

    int fd_ = -1;
    int heldFd_ = -1; // our own open end of a pseudo-terminal, so a monitor may come and go
    std::string path_;
};

} // namespace torvale::sim
