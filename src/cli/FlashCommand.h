// torvale-cli flash: an image put on the chip through stcgal.
#pragma once

#include "cli/CliCommon.h"

#include <iosfwd>

namespace torvale::cli {

int Flash(const Arguments& args, std::ostream& out, std::ostream& err);

} // namespace torvale::cli
