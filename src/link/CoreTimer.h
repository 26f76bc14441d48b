// A timer as the core sees it: whether it runs and when its next tick is due.
// The window or the command line turns it into a real timer; tests tick it by hand.
#pragma once

#include <cstdint>

namespace torvale {

struct CoreTimer {
    bool enabled = false;
    std::int64_t dueMs = 0;

    void Start(std::int64_t nowMs, int intervalMs) {
        enabled = true;
        dueMs = nowMs + intervalMs;
    }
    void Stop() { enabled = false; }
};

} // namespace torvale
