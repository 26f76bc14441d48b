// torvale-cli: the scripting front end over the same core as the window.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace torvale::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;    // a build or an encoding stopped with an error
inline constexpr int ExitFileError = 2; // a file cannot be read, written or understood
inline constexpr int ExitUsage = 64;

// Runs one command line (without the program name); returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace torvale::cli
