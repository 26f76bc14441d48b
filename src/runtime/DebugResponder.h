// The soft controller's answers to the debug requests: identify, forces, register writes and reads.
#pragma once

#include "link/DebugFrames.h"
#include "link/LiveValues.h"
#include "runtime/ScanEngine.h"

#include <cstdint>
#include <vector>

namespace torvale {

// What the soft controller says about itself besides its name and forces.
struct ControllerInfo {
    int baudRate = 9600;
};

// The answer frame to one whole request the reader took. Called between two scans,
// so a write or a force is what the next scan sees.
std::vector<std::uint8_t> AnswerDebugRequest(ScanEngine& engine, const ControllerInfo& info,
                                             const RequestReader& request);

// Every register as a read of it would answer now: D0 to D255, the elapsed times and counts.
// The window's simulation takes a stopped scan's values so, without waiting for the line.
void ReadAllRegisters(const ScanEngine& engine, LiveValues& values);

// Feeds the line's bytes to a reader and collects what goes back: the monitor
// reply of the last completed scan for a 204, an answer for a good frame.
class DebugResponder {
  public:
    explicit DebugResponder(ControllerInfo info) : info_(info) {}
    // The bytes to write back for this received byte; empty for most.
    std::vector<std::uint8_t> Take(ScanEngine& engine, std::uint8_t byte);

  private:
    ControllerInfo info_;
    RequestReader reader_;
};

} // namespace torvale
