// The line a running soft controller answers the monitor on: a pseudo-terminal or a serial device.
#include "sim/MonitorPort.h"

#include "document/Error.h"
#include "link/LineRates.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace torvale::sim {
namespace {

std::string Reason() {
    return std::strerror(errno);
}

void MakeRaw(int fd, speed_t speed) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) throw TorvaleError("cannot set up the line: " + Reason());
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    cfsetispeed(&settings, speed);
    cfsetospeed(&settings, speed);
    if (tcsetattr(fd, TCSANOW, &settings) != 0)
        throw TorvaleError("cannot set up the line: " + Reason());
}

speed_t SpeedOf(int baud) {
    static const std::pair<int, speed_t> speeds[] = {
        {300, B300},     {600, B600},       {1200, B1200},    {2400, B2400},
        {4800, B4800},   {9600, B9600},     {19200, B19200},  {38400, B38400},
        {57600, B57600}, {115200, B115200}, {230400, B230400}};
    static_assert(std::size(speeds) == LineRates.size());
    for (const auto& [rate, speed] : speeds)
        if (rate == baud) return speed;
    throw TorvaleError(NoLineRateText(baud));
}

} // namespace

MonitorPort MonitorPort::OpenPseudoTerminal() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        throw TorvaleError("cannot make a pseudo-terminal: " + Reason());
    const char* name = ptsname(master);
    if (!name) throw TorvaleError("cannot name the pseudo-terminal: " + Reason());
    std::string path = name;
    const int slave = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0) throw TorvaleError("cannot open " + path + ": " + Reason());
    // No echo and no line editing: the monitor's bytes must arrive as sent.
    MakeRaw(slave, B9600);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return MonitorPort(master, slave, path);
}

MonitorPort MonitorPort::OpenDevice(const std::string& path, int baud) {
    const speed_t speed = SpeedOf(baud);
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) throw TorvaleError("cannot open " + path + ": " + Reason());
    MonitorPort port(fd, -1, path);
    MakeRaw(fd, speed);
    return port;
}

MonitorPort::MonitorPort(MonitorPort&& other) noexcept
    : fd_(other.fd_), heldFd_(other.heldFd_), path_(std::move(other.path_)) {
    other.fd_ = other.heldFd_ = -1;
}

MonitorPort::~MonitorPort() {
    if (fd_ >= 0) close(fd_);
    if (heldFd_ >= 0) close(heldFd_);
}

bool MonitorPort::WriteNow(const unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(fd_, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace torvale::sim
