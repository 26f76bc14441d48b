// The parsed command line of one torvale-cli command, and its usage error.
#pragma once

#include "document/Error.h"

#include <map>
#include <string>
#include <vector>

namespace torvale::cli {

struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> flags; // a flag without a value maps to ""

    bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
};

// Wrong usage: exit status 64.
class UsageError : public TorvaleError {
public:
    using TorvaleError::TorvaleError;
};

} // namespace torvale::cli
