// The debug requests' program-lifetime state: the requests waiting their turn, the answer
// being collected, who the controller is, its forces and the live register values.
#pragma once

#include "link/CoreTimer.h"
#include "link/DebugFrames.h"
#include "link/LiveValues.h"
#include "link/MonitorState.h"

#include <array>
#include <deque>
#include <vector>

namespace torvale {

// The chip makes an answer between two scans, so its first byte may wait for the scan in
// progress to end: at most this long (docs/runtime.md, "Scan time on the chip").
inline constexpr int LongestChipScanMs = 900;
// An identified controller's answer whose first byte has not come this long after its
// request is given up: the longest scan, and room for the request's own bytes.
inline constexpr int DebugFirstByteMs = 1000;
// Identify goes again, unanswered, after each of these waits but the last: the soft
// controller answers the first at once, the chip's answer to any of them is taken, and a
// foreign core is told apart after their sum, well within 1.5 s.
inline constexpr std::array<int, 3> IdentifyWaitsMs = {150, 400, 850};
// An answer whose bytes stop this long is given up; after an answer that never began
// the line must be this quiet before anything else goes, so a late one is not misread.
inline constexpr int DebugPauseMs = 50;
static_assert(LongestChipScanMs < DebugFirstByteMs && LongestChipScanMs < NoReplyTimeoutMs);
// The monitor reply carries D0 to D83 already; only higher ones are read.
inline constexpr int RegistersInMonitorReply = 84;

// Unknown until an identify is answered or given up; a foreign core gets only 204s.
enum class CoreKind { Unknown, Torvale, Foreign };

// One finished request: its answer, or none when the controller did not give one.
struct DebugOutcome {
    DebugRequest request;
    bool answered = false;
    DebugAnswer answer;
};

struct DebugState {
    std::deque<DebugRequest> queue;
    bool awaiting = false;   // a request is on the line
    bool discarding = false; // the answer went wrong; its bytes are swallowed until a pause
    DebugRequest current;
    AnswerReader reader;
    CoreTimer DebugAnswerTimer;   // first byte, then every next byte, must come before its tick
    bool pollHeld = false;        // the monitor's poll came while an answer was outstanding
    bool settling = false;        // an answer was given up: the line must go quiet first
    bool anyAnswerByte = false;   // a byte came for the outstanding request
    std::size_t identifySent = 0; // identify frames out for the outstanding identify

    CoreKind core = CoreKind::Unknown;
    CoreIdentity identity;
    std::vector<ForceEntry> forces; // as the controller last listed them
    LiveValues values;
    std::vector<RegisterRef> watched; // read once a monitor cycle, beyond what the reply carries
    std::size_t watchCursor = 0; // where the next read starts when more than one read is needed

    std::vector<DebugOutcome> finished; // for the caller to take and report
};

} // namespace torvale
