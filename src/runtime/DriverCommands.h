// The console's commands that drive the soft controller: break, run, pause, step, status.
#pragma once

#include "runtime/ConsoleCommands.h"
#include "runtime/ControllerDriver.h"

#include <cstdint>
#include <string>

namespace torvale {

// "break Y0 on" / "break D5 > 100" adds a breakpoint, "break" lists them,
// "delete N", "disable N", "enable N" change one; "run", "pause", "step [N]"
// and "status" drive the scans (wallMs: the wall time now, for run). Any
// other line goes to RunConsoleCommand.
ConsoleReply RunDriverCommand(ControllerDriver& driver, const std::string& line,
                              std::int64_t wallMs);

} // namespace torvale
