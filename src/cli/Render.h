// torvale-cli render: the ladder surface exported as a PNG.
#pragma once

#include "cli/CliCommon.h"

#include <iosfwd>

namespace torvale::cli {

int Render(const Arguments& args, std::ostream& out, std::ostream& err);

} // namespace torvale::cli
