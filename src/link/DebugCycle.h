// The debug requests taking turns with the monitor's poll cycle on one line. Every
// handler is given the time, as the monitor's are; with no debug request queued the
// monitor runs exactly as it does alone.
#pragma once

#include "link/ByteLink.h"
#include "link/DebugState.h"
#include "link/MonitorCycle.h"

#include <cstdint>
#include <vector>

namespace torvale {

// A new connection: nothing known about the controller, nothing waiting.
void ResetDebug(DebugState& debug);

// Queues a request and sends it at once when the line is free. A foreign core
// gets none (false), and while the controller is unknown only identify goes.
bool QueueDebugRequest(MonitorState& monitor, DebugState& debug, ByteLink& link,
                       DebugRequest request, std::int64_t nowMs);

// The registers to read every monitor cycle; D0 to D83 come with the reply and are left out.
void SetWatchedRegisters(DebugState& debug, const std::vector<RegisterRef>& refs);

// One received byte: the outstanding answer's, or the monitor's.
void TakeLinkByte(MonitorState& monitor, DebugState& debug, ByteLink& link, std::uint8_t byte,
                  std::int64_t nowMs);

// The monitor's poll tick: held while an answer is outstanding, then sent right after it.
void PollTick(MonitorState& monitor, DebugState& debug, ByteLink& link, std::int64_t nowMs);

// The monitor's quiet tick: the reply closes as it always does; from a core of ours its
// registers are taken too, then the watched registers are asked for and a waiting request goes.
MonitorNotice QuietTick(MonitorState& monitor, DebugState& debug, ByteLink& link,
                        std::int64_t nowMs);

// The answer's time ran out: the request is finished unanswered.
void DebugAnswerTimerTimer(MonitorState& monitor, DebugState& debug, ByteLink& link,
                           std::int64_t nowMs);

// Every due timer of both, earliest first: a clock run by hand.
std::vector<MonitorNotice> FireDueLinkTimers(MonitorState& monitor, DebugState& debug,
                                             ByteLink& link, std::int64_t nowMs);

// "2 forces held", "1 force held"; empty with none.
std::string ForcesHeldText(int count);

// What the user is told for an outcome that is no acknowledgement.
std::string RefusalText(const DebugOutcome& outcome);

// A register write's outcome: "wrote 123 to D5", or "D5 not written: " and the reason.
std::string WriteOutcomeText(const DebugOutcome& outcome);

} // namespace torvale
