// torvale-cli xref: every device the ladder uses, with each place and role, and the findings.
#include "cli/XrefCommand.h"

#include "cli/Cli.h"
#include "document/CrossReference.h"

#include <ostream>

namespace torvale::cli {
int Xref(const Arguments& args, std::ostream& out, std::ostream& err) {
    const RowList rows = RequireProgram(args.positional[0]);
    const CrossReference reference = MakeCrossReference(rows, EditorFor(rows));
    if (!args.Has("--comments")) {
        out << CrossReferenceText(reference);
    } else {
        // The lines stay as they are; a comment only ever adds to a line's end.
        const DeviceComments comments = CommentsBeside(args.positional[0], err);
        for (const DeviceUse& use : reference.uses) {
            out << UseLine(use);
            if (const std::string* comment = CommentOf(comments, use.device))
                out << " # " << *comment;
            out << '\n';
        }
        for (const Finding& finding : reference.findings)
            out << FindingLine(finding) << '\n';
    }
    return args.Has("--strict") && reference.doubleCoil ? ExitFailed : ExitOk;
}

} // namespace torvale::cli
