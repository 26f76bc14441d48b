// Each real timer mirrors one core timer: started when the core starts it, stopped
// when the core stops it, and its tick calls the core's handler with the time.
#include "link/qt/MonitorSession.h"

#include <algorithm>

namespace torvale {

MonitorSession::MonitorSession(MonitorState& state, ByteLink& link, QObject* parent)
    : QObject(parent), state_(state), link_(link), quiet_(state.TimerFor51),
      polls_(state.TimerFor51Polls), noReply_(state.NoReplyTimer) {
    clock_.start();
    const std::pair<Timer*, const char*> timers[] = {
        {&quiet_, "TimerFor51"}, {&polls_, "TimerFor51Polls"}, {&noReply_, "NoReplyTimer"}};
    for (auto [timer, name] : timers) {
        timer->timer.setObjectName(name);
        timer->timer.setSingleShot(true);
        timer->timer.setTimerType(Qt::PreciseTimer);
        timer->timer.setParent(this);
        connect(&timer->timer, &QTimer::timeout, this, [this, timer] { Tick(*timer); });
    }
    link_.SetReceiver([this](std::uint8_t byte) {
        const std::int64_t now = Now();
        TakeByte(state_, byte, now);
        Sync(now);
    });
}

void MonitorSession::StartPolling(int baudRate, int longerQuietMs) {
    state_.quietIntervalMs = std::max(QuietIntervalMs(baudRate), longerQuietMs);
    const std::int64_t now = Now();
    torvale::StartPolling(state_, now);
    Sync(now);
}

void MonitorSession::Tick(Timer& timer) {
    const std::int64_t now = Now();
    MonitorNotice notice = MonitorNotice::None;
    timer.startedFor = -1;
    if (&timer == &quiet_)
        notice = TimerFor51Timer(state_, now);
    else if (&timer == &polls_)
        TimerFor51PollsTimer(state_, link_, now);
    else
        notice = NoReplyTimerTimer(state_, link_, now);
    Sync(now);
    Report(notice);
}

void MonitorSession::Report(MonitorNotice notice) {
    if (notice == MonitorNotice::ReplyClosed)
        emit ReplyClosed(state_.LastRequest == MonitorRequest);
    else if (notice == MonitorNotice::NoReply)
        emit NoReply();
}

void MonitorSession::Sync(std::int64_t nowMs) {
    for (Timer* timer : {&quiet_, &polls_, &noReply_}) {
        if (!timer->core.enabled) {
            timer->timer.stop();
            timer->startedFor = -1;
        } else if (!timer->timer.isActive() || timer->startedFor != timer->core.dueMs) {
            timer->timer.start(static_cast<int>(std::max<std::int64_t>(0, timer->core.dueMs - nowMs)));
            timer->startedFor = timer->core.dueMs;
        }
    }
}

} // namespace torvale
