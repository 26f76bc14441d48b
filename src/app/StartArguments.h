// What torvale's command line asks for: help, the version, or the window with a program.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace torvale {

// Help and version need no display, so they are looked for before Qt starts.
enum class EarlyRequest { None, Help, Version };
EarlyRequest FindEarlyRequest(const std::vector<std::string>& args);

struct StartArguments {
    std::optional<std::string> program; // the program file to open at start
    std::string error;                  // wrong usage, said in a sentence; empty when fine
};

// The arguments Qt left after taking its own options (-platform, -style, ...).
StartArguments ParseStartArguments(const std::vector<std::string>& args);

// Whether Qt has a screen to start on: a display in the environment (DISPLAY,
// WAYLAND_DISPLAY or QT_QPA_PLATFORM, each null when unset) or a -platform argument.
bool PlatformGiven(const std::vector<std::string>& args, const char* display,
                   const char* waylandDisplay, const char* qpaPlatform);

// The line for the terminal when the program of the command line is no file to
// open (a typo, a folder), so the empty ladder is explained; empty when it is one.
std::string StartProgramNotice(const std::string& path);

// The text of torvale --help.
std::string StartUsage();

} // namespace torvale
