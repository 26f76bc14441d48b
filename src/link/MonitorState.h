// The online monitor's program-lifetime state: the reply being collected, the decoded
// device states and the monitor's timers, which the caller runs and ticks.
#pragma once

#include "link/CoreTimer.h"
#include "link/MonitorImage.h"
#include "target/RuntimeCore.h"

#include <array>
#include <cstdint>

namespace torvale {

inline constexpr int PollIntervalMs = 200;
inline constexpr int MinQuietIntervalMs = 2;
// A request that no byte answers within this time is shown as unanswered and sent again.
inline constexpr int NoReplyTimeoutMs = 1000;

struct MonitorState {
    std::array<std::uint8_t, MonitorReplyLength> ReplyBuffer{};
    int ReplyCount = 0;
    bool ReplyComplete = false;
    int LastRequest = 0;
    MonitorImage image;

    CoreTimer TimerFor51;      // quiet line: restarted by every byte, its tick closes the reply
    CoreTimer TimerFor51Polls; // its tick sends the next request
    CoreTimer NoReplyTimer;    // runs from a request written until its first byte
    int quietIntervalMs = MinQuietIntervalMs;
    int baudRate = 0;     // 0: unknown, no time counted for bytes on their way
    bool noReply = false; // the last request went unanswered; cleared by the next decode
};

} // namespace torvale
