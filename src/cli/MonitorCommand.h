// torvale-cli monitor: polls a controller as the window does and prints the devices that are on.
#pragma once

#include "cli/CliCommon.h"

#include <iosfwd>

namespace torvale::cli {

// One line per decoded reply; exit 1 when the controller does not answer within a second,
// 2 when the port cannot be opened.
int Monitor(const Arguments& args, std::ostream& out, std::ostream& err);

} // namespace torvale::cli
