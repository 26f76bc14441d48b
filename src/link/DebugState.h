// The debug requests' program-lifetime state: the requests waiting their turn, the answer
// being collected, who the controller is, its forces and the live register values.
#pragma once

#include "link/CoreTimer.h"
#include "link/DebugFrames.h"
#include "link/LiveValues.h"

#include <deque>
#include <vector>

namespace torvale {

// An answer whose first byte has not come this long after its request is given up,
// as is one whose bytes stop this long.
inline constexpr int DebugFirstByteMs = 150;
inline constexpr int DebugPauseMs = 50;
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
    CoreTimer DebugAnswerTimer; // first byte, then every next byte, must come before its tick
    bool pollHeld = false;      // the monitor's poll came while an answer was outstanding

    CoreKind core = CoreKind::Unknown;
    CoreIdentity identity;
    std::vector<ForceEntry> forces; // as the controller last listed them
    LiveValues values;
    std::vector<RegisterRef> watched; // read once a monitor cycle, beyond what the reply carries
    std::size_t watchCursor = 0; // where the next read starts when more than one read is needed

    std::vector<DebugOutcome> finished; // for the caller to take and report
};

} // namespace torvale
