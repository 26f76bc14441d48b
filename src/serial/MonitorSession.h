// Runs the monitor's poll cycle on real timers over a ByteLink: the serial port or an
// in-process controller, with the debug requests taking their turns between polls.
// It owns no state of its own beyond the timers.
#pragma once

#include "link/ByteLink.h"
#include "link/DebugCycle.h"
#include "link/MonitorCycle.h"
#include "serial/TimerMirror.h"

#include <QElapsedTimer>
#include <QObject>

namespace torvale {

class MonitorSession : public QObject {
    Q_OBJECT
  public:
    MonitorSession(MonitorState& state, ByteLink& link, QObject* parent = nullptr);
    MonitorSession(MonitorState& state, DebugState& debug, ByteLink& link,
                   QObject* parent = nullptr);

    // Connect: the quiet interval for the rate (or longer, when asked for), then the
    // first request one poll interval later.
    void StartPolling(int baudRate, int longerQuietMs = 0);

    // Talks over another link from now on (the soft controller instead of the serial
    // port); the previous link's bytes no longer reach the monitor.
    void UseLink(ByteLink& link);
    ByteLink& Link() const { return *link_; }

    // A new connection: forget who the controller was and ask it. A foreign core
    // stays silent and from then on gets nothing but the monitor's requests.
    void Identify();
    // Queues a debug request for the next free turn; false when the controller is
    // foreign or not known yet (only identify goes then).
    bool Ask(DebugRequest request);
    // The registers read every monitor cycle besides those the reply carries.
    void Watch(const std::vector<RegisterRef>& refs) { SetWatchedRegisters(*debug_, refs); }
    const DebugState& Debug() const { return *debug_; }

  signals:
    // A reply was closed; decoded is false only for bytes that came before any request.
    void ReplyClosed(bool decoded);
    // No byte came within a second of a request; it was sent again.
    void NoReply();
    // A debug request was answered or given up.
    void DebugFinished(const torvale::DebugOutcome& outcome);

  private:
    std::int64_t Now() const { return clock_.elapsed(); }
    void Report(MonitorNotice notice);
    void Sync(std::int64_t nowMs);

    DebugState ownDebug_; // the debug state of a session not given one
    MonitorState& state_;
    DebugState* debug_;
    ByteLink* link_;
    QElapsedTimer clock_;
    TimerMirror quiet_;   // "TimerFor51"
    TimerMirror polls_;   // "TimerFor51Polls"
    TimerMirror noReply_; // "NoReplyTimer"
    TimerMirror answer_;  // "DebugAnswerTimer"
};

} // namespace torvale
