// Runs a soft controller in real time: scans, the monitor on a line, commands on standard input.
#pragma once

#include "runtime/ControllerDriver.h"
#include "runtime/DebugResponder.h"
#include "sim/MonitorPort.h"

#include <cstdint>
#include <iosfwd>

namespace torvale::sim {

// Runs the driver's scans in real time until "quit", SIGINT or SIGTERM;
// answers each monitor request 204 with the reply of the last completed
// scan, also while paused, and the debug requests between two scans.
// Returns the exit status.
int RunLiveController(ControllerDriver& driver, MonitorPort& port, const ControllerInfo& info,
                      std::ostream& out, std::ostream& err);

} // namespace torvale::sim
