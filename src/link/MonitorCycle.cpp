// The online monitor's poll cycle, step by step as the controller expects it.
#include "link/MonitorCycle.h"

#include <algorithm>
#include <initializer_list>

namespace torvale {

int QuietIntervalMs(int baudRate) {
    if (baudRate <= 0) return MinQuietIntervalMs;
    constexpr std::int64_t bitsInQuietLine = 35; // 3.5 characters of 10 bits
    const std::int64_t ms = (bitsInQuietLine * 1000 + baudRate - 1) / baudRate;
    return static_cast<int>(std::max<std::int64_t>(MinQuietIntervalMs, ms));
}

int LineMs(std::size_t bytes, int baudRate) {
    if (baudRate <= 0) return 0;
    const std::int64_t bits = static_cast<std::int64_t>(bytes) * 10;
    return static_cast<int>((bits * 1000 + baudRate - 1) / baudRate);
}

void StartPolling(MonitorState& state, std::int64_t nowMs) {
    state.TimerFor51Polls.Start(nowMs, PollIntervalMs);
    state.NoReplyTimer.Stop();
    state.noReply = false;
}

void SendRequest(MonitorState& state, ByteLink& link, std::uint8_t code, std::int64_t nowMs) {
    state.ReplyCount = 0;
    state.ReplyComplete = false;
    state.LastRequest = MonitorRequest;
    if (link.Write(&code, 1))
        state.NoReplyTimer.Start(nowMs, NoReplyTimeoutMs);
    else
        state.NoReplyTimer.Stop();
}

void TakeByte(MonitorState& state, std::uint8_t byte, std::int64_t nowMs) {
    // A reply closes once per request: a byte after it closed or beyond its 196th would
    // restart the quiet timer and close it again, a second reply nobody asked for.
    if (state.ReplyComplete) return;
    state.TimerFor51.Stop();
    state.NoReplyTimer.Stop();
    state.ReplyBuffer[state.ReplyCount] = byte;
    if (++state.ReplyCount >= MonitorReplyLength) state.ReplyComplete = true;
    state.TimerFor51.Start(nowMs, state.quietIntervalMs);
}

MonitorNotice TimerFor51Timer(MonitorState& state, std::int64_t nowMs) {
    state.TimerFor51.Stop();
    state.ReplyComplete = true;
    if (state.LastRequest == MonitorRequest) {
        DecodeReply(state.ReplyBuffer.data(), state.image);
        state.noReply = false;
    }
    state.TimerFor51Polls.Start(nowMs, PollIntervalMs);
    return MonitorNotice::ReplyClosed;
}

void TimerFor51PollsTimer(MonitorState& state, ByteLink& link, std::int64_t nowMs) {
    SendRequest(state, link, MonitorRequest, nowMs);
    state.TimerFor51Polls.Stop();
}

MonitorNotice NoReplyTimerTimer(MonitorState& state, ByteLink& link, std::int64_t nowMs) {
    state.NoReplyTimer.Stop();
    if (!link.IsOpen()) return MonitorNotice::None;
    state.noReply = true;
    SendRequest(state, link, MonitorRequest, nowMs);
    return MonitorNotice::NoReply;
}

namespace {

// The timer due first; on a tie the quiet timer, then the poll timer.
CoreTimer* NextDueTimer(MonitorState& state, std::int64_t nowMs) {
    CoreTimer* next = nullptr;
    for (CoreTimer* timer : {&state.TimerFor51, &state.TimerFor51Polls, &state.NoReplyTimer})
        if (timer->enabled && timer->dueMs <= nowMs && (!next || timer->dueMs < next->dueMs))
            next = timer;
    return next;
}

} // namespace

std::vector<MonitorNotice> FireDueTimers(MonitorState& state, ByteLink& link, std::int64_t nowMs) {
    std::vector<MonitorNotice> notices;
    while (CoreTimer* timer = NextDueTimer(state, nowMs)) {
        const std::int64_t tickMs = timer->dueMs;
        MonitorNotice notice = MonitorNotice::None;
        if (timer == &state.TimerFor51)
            notice = TimerFor51Timer(state, tickMs);
        else if (timer == &state.TimerFor51Polls)
            TimerFor51PollsTimer(state, link, tickMs);
        else
            notice = NoReplyTimerTimer(state, link, tickMs);
        if (notice != MonitorNotice::None) notices.push_back(notice);
    }
    return notices;
}

} // namespace torvale
