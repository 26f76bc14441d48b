// torvale-cli build and list: the build's message lines and its instruction list.
#pragma once

#include "cli/CliCommon.h"

#include <iosfwd>

namespace torvale::cli {

// Prints the message list; exit 0 when the build ran to its end, 1 when it stopped.
int Build(const Arguments& args, std::ostream& out, std::ostream& err);

// Prints "STEP MNEMONIC OPERANDS" per instruction; a failed build prints its
// message lines on stderr and exits 1.
int List(const Arguments& args, std::ostream& out, std::ostream& err);

} // namespace torvale::cli
