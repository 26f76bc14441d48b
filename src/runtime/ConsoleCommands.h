// The commands a running soft controller takes on its console: X3 on, show, D5, quit.
#pragma once

#include "runtime/ScanEngine.h"

#include <string>

namespace torvale {

struct ConsoleReply {
    std::string text; // what to print, without a final newline; may be empty
    bool quit = false;
};

// "X3 on" / "X3 off" set an input for the next scan, "show" lists the
// devices that are on, "D5" gives a register's value, "quit" ends.
ConsoleReply RunConsoleCommand(ScanEngine& engine, const std::string& line);

} // namespace torvale
