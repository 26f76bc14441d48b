// torvale-cli identify, force, release, write and read: the debug requests for scripts and the
// bench.
#pragma once

#include "cli/CliCommon.h"

#include <iosfwd>

namespace torvale::cli {

// Each opens PORT, asks the controller who it is, then sends its request. Exit 0 on an
// acknowledgement, 1 when the controller does not answer or refuses, 2 when the port
// cannot be opened.
int Identify(const Arguments& args, std::ostream& out, std::ostream& err);
int Force(const Arguments& args, std::ostream& out,
          std::ostream& err); // PORT DEVICE on|off|release
int Release(const Arguments& args, std::ostream& out, std::ostream& err); // PORT: every force
int Write(const Arguments& args, std::ostream& out, std::ostream& err);   // PORT Dn VALUE
int Read(const Arguments& args, std::ostream& out, std::ostream& err);    // PORT Dn [Dm ...]

} // namespace torvale::cli
