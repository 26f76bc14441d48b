// torvale-cli xref: every device the ladder uses, with each place and role, and the findings.
#include "cli/XrefCommand.h"

#include "cli/Cli.h"
#include "document/CrossReference.h"

#include <ostream>

namespace torvale::cli {

int Xref(const Arguments& args, std::ostream& out, std::ostream&) {
    const RowList rows = RequireProgram(args.positional[0]);
    const CrossReference reference = MakeCrossReference(rows, EditorFor(rows));
    out << CrossReferenceText(reference);
    return args.Has("--strict") && reference.doubleCoil ? ExitFailed : ExitOk;
}

} // namespace torvale::cli
