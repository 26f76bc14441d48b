// Precise timers, since the monitor's quiet interval is a few milliseconds.
#include "serial/TimerMirror.h"

#include <algorithm>

namespace torvale {

TimerMirror::TimerMirror(CoreTimer& core, const char* name, QObject* parent,
                         std::function<void()> tick)
    : core_(core), timer_(parent) {
    timer_.setObjectName(name);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, parent, [this, tick = std::move(tick)] {
        startedFor_ = -1;
        tick();
    });
}

void TimerMirror::Sync(std::int64_t nowMs) {
    if (!core_.enabled) {
        timer_.stop();
        startedFor_ = -1;
    } else if (!timer_.isActive() || startedFor_ != core_.dueMs) {
        timer_.start(static_cast<int>(std::max<std::int64_t>(0, core_.dueMs - nowMs)));
        startedFor_ = core_.dueMs;
    }
}

} // namespace torvale
