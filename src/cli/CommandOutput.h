// What a command's OUT may be, and where its bytes go: a file saved atomically, or "-".
#pragma once

#include "cli/CliCommon.h"
#include "files/ProgramFile.h"
#include "io/AtomicWrite.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace torvale::cli {

// OUT "-": the command writes to standard output.
inline constexpr const char* StandardOutputName = "-";

// A file the command reads, with its role in a message ("the program").
struct CommandInput {
    const char* role;
    std::string path;
};

// Checked before any work: an OUT that is the same file as an input (by
// device and inode, so links count) is refused even with --force, as is a
// device, a pipe or a link to nothing; an existing file is replaced only with
// --force. "-" is always allowed, unless standard output is an input itself.
void CheckOutput(const Arguments& args, const std::string& target,
                 const std::vector<CommandInput>& inputs);

// The output OUT names: standard output (out) for "-", else a file that takes
// the target's place when committed.
AtomicFile OpenOutput(const std::string& target, std::ostream& out,
                      std::optional<std::size_t> totalSize = {});

// All the bytes to OUT, as OpenOutput.
void WriteOutput(const std::string& target, std::ostream& out, const Bytes& bytes);

} // namespace torvale::cli
