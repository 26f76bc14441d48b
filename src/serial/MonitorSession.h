// Runs the monitor's poll cycle on real timers over a ByteLink: the serial port or an
// in-process controller. It owns no state of its own beyond the timers.
#pragma once

#include "link/ByteLink.h"
#include "link/MonitorCycle.h"
#include "serial/TimerMirror.h"

#include <QElapsedTimer>
#include <QObject>

namespace torvale {

class MonitorSession : public QObject {
    Q_OBJECT
  public:
    MonitorSession(MonitorState& state, ByteLink& link, QObject* parent = nullptr);

    // Connect: the quiet interval for the rate (or longer, when asked for), then the
    // first request one poll interval later.
    void StartPolling(int baudRate, int longerQuietMs = 0);

    // Talks over another link from now on (the soft controller instead of the serial
    // port); the previous link's bytes no longer reach the monitor.
    void UseLink(ByteLink& link);
    ByteLink& Link() const { return *link_; }

  signals:
    // A reply was closed; decoded is false only for bytes that came before any request.
    void ReplyClosed(bool decoded);
    // No byte came within a second of a request; it was sent again.
    void NoReply();

  private:
    std::int64_t Now() const { return clock_.elapsed(); }
    void Report(MonitorNotice notice);
    void Sync(std::int64_t nowMs);

    MonitorState& state_;
    ByteLink* link_;
    QElapsedTimer clock_;
    TimerMirror quiet_;   // "TimerFor51"
    TimerMirror polls_;   // "TimerFor51Polls"
    TimerMirror noReply_; // "NoReplyTimer"
};

} // namespace torvale
