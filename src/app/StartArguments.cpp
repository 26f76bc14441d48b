// What torvale's command line asks for: help, the version, or the window with a program.
#include "app/StartArguments.h"

#include "io/FileIO.h"

namespace torvale {

EarlyRequest FindEarlyRequest(const std::vector<std::string>& args) {
    for (const auto& arg : args) {
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") return EarlyRequest::Help;
        if (arg == "--version") return EarlyRequest::Version;
    }
    return EarlyRequest::None;
}

StartArguments ParseStartArguments(const std::vector<std::string>& args) {
    StartArguments parsed;
    bool optionsEnded = false;
    std::vector<std::string> programs;
    for (const auto& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            parsed.error = "unknown option '" + arg + "'";
            return parsed;
        } else {
            programs.push_back(arg);
        }
    }
    if (programs.size() > 1) {
        parsed.error = "one program at a time, not " + std::to_string(programs.size());
        return parsed;
    }
    if (!programs.empty()) parsed.program = programs.front();
    return parsed;
}

bool PlatformGiven(const std::vector<std::string>& args, const char* display,
                   const char* waylandDisplay, const char* qpaPlatform) {
    for (const char* variable : {display, waylandDisplay, qpaPlatform})
        if (variable && *variable) return true;
    for (const auto& arg : args) {
        if (arg == "--") break;
        if (arg == "-platform" || arg == "--platform" || arg.rfind("-platform=", 0) == 0 ||
            arg.rfind("--platform=", 0) == 0)
            return true;
    }
    return false;
}

std::string StartProgramNotice(const std::string& path) {
    if (FileExists(path)) return "";
    return "torvale: cannot open '" + path + "': " + NoFileReason(path) +
           "; the ladder starts empty\n";
}

std::string StartUsage() {
    return "usage: torvale [PROGRAM]\n"
           "       torvale --help | --version\n"
           "\n"
           "Opens the ladder programming window; with PROGRAM, opens that program file\n"
           "at start, as a drop on the window does.\n"
           "\n"
           "  --help       this text\n"
           "  --version    print the version\n"
           "\n"
           "Qt's own options, such as -platform NAME, go to Qt. For scripts and builds\n"
           "without a window, see torvale-cli --help.\n";
}

} // namespace torvale
