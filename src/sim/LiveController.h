// Runs a soft controller in real time: scans, the monitor on a line, commands on standard input.
#pragma once

#include "runtime/ScanEngine.h"
#include "sim/MonitorPort.h"

#include <cstdint>
#include <iosfwd>

namespace torvale::sim {

// Scans every scanMs milliseconds until "quit", SIGINT or SIGTERM; answers
// each monitor request 204 with the reply of the last completed scan.
// Returns the exit status.
int RunLiveController(ScanEngine& engine, MonitorPort& port, std::int32_t scanMs,
                      std::ostream& out, std::ostream& err);

} // namespace torvale::sim
