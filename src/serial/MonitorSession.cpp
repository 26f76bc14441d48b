// Every event takes the time once, calls the core's handler with it, then brings the
// real timers in line with the core's and reports what finished.
#include "serial/MonitorSession.h"

#include <algorithm>

namespace torvale {

MonitorSession::MonitorSession(MonitorState& state, ByteLink& link, QObject* parent)
    : MonitorSession(state, ownDebug_, link, parent) {}

MonitorSession::MonitorSession(MonitorState& state, DebugState& debug, ByteLink& link,
                               QObject* parent)
    : QObject(parent), state_(state), debug_(&debug), link_(&link),
      quiet_(state.TimerFor51, "TimerFor51", this,
             [this] {
                 const std::int64_t now = Now();
                 const MonitorNotice notice = QuietTick(state_, *debug_, *link_, now);
                 Sync(now);
                 Report(notice);
             }),
      polls_(state.TimerFor51Polls, "TimerFor51Polls", this,
             [this] {
                 const std::int64_t now = Now();
                 PollTick(state_, *debug_, *link_, now);
                 Sync(now);
             }),
      noReply_(state.NoReplyTimer, "NoReplyTimer", this,
               [this] {
                   const std::int64_t now = Now();
                   const MonitorNotice notice = NoReplyTimerTimer(state_, *link_, now);
                   Sync(now);
                   Report(notice);
               }),
      answer_(debug.DebugAnswerTimer, "DebugAnswerTimer", this, [this] {
          const std::int64_t now = Now();
          DebugAnswerTimerTimer(state_, *debug_, *link_, now);
          Sync(now);
      }) {
    clock_.start();
    UseLink(link);
}

void MonitorSession::UseLink(ByteLink& link) {
    link_->SetReceiver({});
    link_ = &link;
    link_->SetReceiver([this](std::uint8_t byte) {
        const std::int64_t now = Now();
        TakeLinkByte(state_, *debug_, *link_, byte, now);
        Sync(now);
    });
}

void MonitorSession::StartPolling(int baudRate, int longerQuietMs) {
    state_.quietIntervalMs = std::max(QuietIntervalMs(baudRate), longerQuietMs);
    state_.baudRate = baudRate;
    const std::int64_t now = Now();
    torvale::StartPolling(state_, now);
    Sync(now);
}

void MonitorSession::Identify() {
    ResetDebug(*debug_);
    Ask(IdentifyRequest());
}

bool MonitorSession::Ask(DebugRequest request) {
    const std::int64_t now = Now();
    const bool queued = QueueDebugRequest(state_, *debug_, *link_, std::move(request), now);
    Sync(now);
    return queued;
}

void MonitorSession::Report(MonitorNotice notice) {
    if (notice == MonitorNotice::ReplyClosed)
        emit ReplyClosed(state_.LastRequest == MonitorRequest);
    else if (notice == MonitorNotice::NoReply)
        emit NoReply();
}

void MonitorSession::Sync(std::int64_t nowMs) {
    quiet_.Sync(nowMs);
    polls_.Sync(nowMs);
    noReply_.Sync(nowMs);
    answer_.Sync(nowMs);
    // Reported after the timers are in line, so a handler may ask again at once.
    std::vector<DebugOutcome> finished;
    finished.swap(debug_->finished);
    for (const DebugOutcome& outcome : finished)
        emit DebugFinished(outcome);
}

} // namespace torvale
