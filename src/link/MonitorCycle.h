// The online monitor's poll cycle: one request byte, a reply collected until the line
// is quiet, decoded into the device states. Every handler is given the time.
#pragma once

#include "link/ByteLink.h"
#include "link/MonitorState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace torvale {

// What a handler asks of its caller besides restarting the timers it changed.
enum class MonitorNotice {
    None,
    ReplyClosed, // repaint the ladder view; the states were decoded when LastRequest is 204
    NoReply,     // show "no reply from the controller"; the request went out again
};

inline constexpr const char* NoReplyText = "no reply from the controller";

// The line quiet for 3.5 characters of 10 bits, and never less than 2 ms: at low rates
// one character alone lasts longer than 2 ms.
int QuietIntervalMs(int baudRate);
// How long so many bytes of 10 bits take on the line, rounded up; 0 at an unknown rate.
int LineMs(std::size_t bytes, int baudRate);

// Connect: the first request goes out one poll interval later. A request still
// unanswered from an earlier connection is no longer watched.
void StartPolling(MonitorState& state, std::int64_t nowMs);

// Resets the reply and writes the code. A request that could not be written (line
// closed) is not watched, so a closed line stays silent.
void SendRequest(MonitorState& state, ByteLink& link, std::uint8_t code, std::int64_t nowMs);

// One received byte: stored while the reply is open, and the quiet interval counts anew.
// Once the reply is closed or full, bytes are dropped until the next request.
void TakeByte(MonitorState& state, std::uint8_t byte, std::int64_t nowMs);

// The quiet tick: the reply is closed and decoded, the next poll waits one interval.
MonitorNotice TimerFor51Timer(MonitorState& state, std::int64_t nowMs);

// The poll tick: sends the request and stops the poll timer until the reply is closed.
void TimerFor51PollsTimer(MonitorState& state, ByteLink& link, std::int64_t nowMs);

// No byte since the request: flags the silence and asks again, still one request at a time.
MonitorNotice NoReplyTimerTimer(MonitorState& state, ByteLink& link, std::int64_t nowMs);

// Ticks every timer due at or before nowMs, each at its own due time, earliest first:
// a clock run by hand, for callers without real timers.
std::vector<MonitorNotice> FireDueTimers(MonitorState& state, ByteLink& link, std::int64_t nowMs);

} // namespace torvale
