// What every torvale-cli command shares: its parsed arguments, usage errors, loading a program.
#pragma once

#include "document/Error.h"
#include "document/Ladder.h"
#include "files/DeviceComments.h"

#include <ostream>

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

// The number an option gives, from least to most; the fallback when it is not given.
// A value that is no number or out of range is wrong usage naming the option.
int NumberFlag(const Arguments& args, const std::string& flag, int fallback, int least, int most);

// The rows of a program file; a missing or bad file throws TorvaleError.
RowList RequireProgram(const std::string& path);

// An editor state for a program of these rows: cursor at 0,0.
EditorState EditorFor(const RowList& rows);

// The device comments beside the program (NAME.comments.txt), the lines it cannot
// read as warnings on err; none without a file.
DeviceComments CommentsBeside(const std::string& program, std::ostream& err);

} // namespace torvale::cli
