// torvale-sim: the soft controller's command line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace torvale::sim {

inline constexpr int ExitOk = 0;
inline constexpr int ExitExpectationFailed = 1;
inline constexpr int ExitCannotRun = 2; // a file, program, script or line that cannot be used
inline constexpr int ExitUsage = 64;

inline constexpr int DefaultScanMs = 10;

// Runs one command line (without the program name); returns the exit status.
int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace torvale::sim
