// torvale-cli build and list: the build's message lines and its instruction list.
#include "cli/BuildCommands.h"

#include "cli/Cli.h"
#include "compiler/Build.h"

#include <ostream>

namespace torvale::cli {

int Build(const Arguments& args, std::ostream& out, std::ostream&) {
    const RowList rows = RequireProgram(args.positional[0]);
    BuildState build;
    const bool ranToEnd = BuildProgram(rows, EditorFor(rows), build);
    for (const auto& line : build.compilerList)
        out << line << '\n';
    return ranToEnd ? ExitOk : ExitFailed;
}

int List(const Arguments& args, std::ostream& out, std::ostream& err) {
    const RowList rows = RequireProgram(args.positional[0]);
    BuildState build;
    if (!BuildProgram(rows, EditorFor(rows), build)) {
        for (const auto& line : build.compilerList)
            err << line << '\n';
        return ExitFailed;
    }
    for (std::size_t step = 0; step < build.InstructionList.size(); ++step)
        out << InstructionText(static_cast<int>(step), build.InstructionList[step]) << '\n';
    return ExitOk;
}

} // namespace torvale::cli
