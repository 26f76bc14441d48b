// Low latency through the Linux serial driver interface; elsewhere nothing is asked.
#include "serial/LowLatency.h"

#ifdef __linux__
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace torvale {

bool RequestLowLatency([[maybe_unused]] int fileDescriptor) {
#ifdef __linux__
    serial_struct settings{};
    if (fileDescriptor < 0 || ioctl(fileDescriptor, TIOCGSERIAL, &settings) != 0) return false;
    if (settings.flags & ASYNC_LOW_LATENCY) return true;
    settings.flags |= ASYNC_LOW_LATENCY;
    return ioctl(fileDescriptor, TIOCSSERIAL, &settings) == 0;
#else
    return false;
#endif
}

} // namespace torvale
