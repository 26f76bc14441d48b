// What a command's OUT may be, and where its bytes go: a file saved atomically, or "-".
#include "cli/CommandOutput.h"

#include "document/MessageText.h"
#include "io/FileIO.h"

namespace torvale::cli {

void CheckOutput(const Arguments& args, const std::string& target,
                 const std::vector<CommandInput>& inputs) {
    const bool standardOutput = target == StandardOutputName;
    // The file the shell opened for standard output, when it is one.
    const std::string written = standardOutput ? "/dev/stdout" : target;
    for (const auto& input : inputs) {
        if (IsSameFile(written, input.path))
            throw TorvaleError((standardOutput ? std::string("standard output") : Quoted(target)) +
                               " is " + input.role + " itself; give another file to write");
    }
    if (standardOutput) return;
    SaveTarget(target);
    if (FileExists(target) && !args.Has("--force"))
        throw TorvaleError(Quoted(target) + " exists; give --force to overwrite it");
}

AtomicFile OpenOutput(const std::string& target, std::ostream& out,
                      std::optional<std::size_t> totalSize) {
    if (target == StandardOutputName) return AtomicFile::StandardOutput(out);
    return AtomicFile(target, totalSize);
}

void WriteOutput(const std::string& target, std::ostream& out, const Bytes& bytes) {
    AtomicFile output = OpenOutput(target, out, bytes.size());
    output.Append(bytes.data(), bytes.size());
    output.Commit();
}

} // namespace torvale::cli
