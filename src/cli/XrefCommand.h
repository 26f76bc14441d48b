// torvale-cli xref: every device the ladder uses, with each place and role, and the findings.
#pragma once

#include "cli/CliCommon.h"

#include <iosfwd>

namespace torvale::cli {

// Exit 0; with --strict, 1 when a coil is driven in more than one place.
int Xref(const Arguments& args, std::ostream& out, std::ostream& err);

} // namespace torvale::cli
