// Loaded into s51 for the tests: its console loop sleeps 100 ms whenever no
// command is waiting, so every command cost a tenth of a second; capped at
// 1 ms, a run of many short commands takes its own time only.
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace {

constexpr long LongestWaitNs = 1000000;

using ClockSleep = int (*)(clockid_t, int, const timespec*, timespec*);

int ShortSleep(clockid_t clock, const timespec* wanted, timespec* left) {
    static const auto real = reinterpret_cast<ClockSleep>(dlsym(RTLD_NEXT, "clock_nanosleep"));
    timespec capped = *wanted;
    if (capped.tv_sec > 0 || capped.tv_nsec > LongestWaitNs) capped = {0, LongestWaitNs};
    return real(clock, 0, &capped, left);
}

} // namespace

// An absolute wait ends early too: the loop around it polls again.
extern "C" int clock_nanosleep(clockid_t clock, int, const timespec* wanted, timespec* left) {
    return ShortSleep(clock, wanted, left);
}

extern "C" int nanosleep(const timespec* wanted, timespec* left) {
    return ShortSleep(CLOCK_REALTIME, wanted, left);
}

extern "C" int usleep(useconds_t microseconds) {
    const timespec wanted = {static_cast<time_t>(microseconds / 1000000),
                             static_cast<long>(microseconds % 1000000) * 1000};
    return ShortSleep(CLOCK_REALTIME, &wanted, nullptr);
}
