// A real timer that follows one core timer: started for the core timer's due time,
// stopped when the core timer stops, and ticking into the core's handler.
#pragma once

#include "link/CoreTimer.h"

#include <QTimer>

#include <functional>

namespace torvale {

class TimerMirror {
  public:
    // The timer is a precise single-shot child of parent, found by its name.
    TimerMirror(CoreTimer& core, const char* name, QObject* parent, std::function<void()> tick);

    // Call after every core call that may have started or stopped the core timer.
    void Sync(std::int64_t nowMs);

    const QTimer& Timer() const { return timer_; }

  private:
    CoreTimer& core_;
    QTimer timer_;
    std::int64_t startedFor_ = -1; // the due time the real timer was last started for
};

} // namespace torvale
