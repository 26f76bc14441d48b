// A test fixture for one command-line entry point: a temporary folder of its own,
// and Run, which keeps what the command wrote to its out and err streams.
#pragma once

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace torvale::test {

using CommandEntry = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

template <CommandEntry Command> class CommandFixture : public ::testing::Test {
  protected:
    std::string Path(const char* name) const { return temp.Path(name); }

    int Run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return Command(args, out, err);
    }

    TempFolder temp;
    std::ostringstream out, err;
};

} // namespace torvale::test
