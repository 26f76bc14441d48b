// torvale-cli bytecode and image: the encoded program and the firmware image built around it.
#pragma once

#include "cli/CliCommon.h"

#include <iosfwd>

namespace torvale::cli {

// Prints ByteCode as decimal values on one line.
int ByteCodeCommand(const Arguments& args, std::ostream& out, std::ostream& err);

// Writes the image of PROGRAM built into a copy of CORE to OUT.
int Image(const Arguments& args, std::ostream& out, std::ostream& err);

} // namespace torvale::cli
