// torvale-cli xref: every device the ladder uses, with each place and role, and the findings.
#include "cli/XrefCommand.h"

#include "cli/Cli.h"
#include "document/CrossReference.h"
#include "files/DeviceComments.h"
#include "io/FileIO.h"

#include <ostream>

namespace torvale::cli {
namespace {

// The comments beside the program, its faults as warnings; none without a file.
DeviceComments CommentsBeside(const std::string& program, std::ostream& err) {
    const std::string name = CommentsFileName(program);
    if (!FileExists(name)) return {};
    const Bytes bytes = ReadWholeFile(name);
    CommentsRead read = ReadComments(std::string(bytes.begin(), bytes.end()));
    for (const std::string& problem : read.problems)
        err << "torvale-cli: warning: " << name << ' ' << problem << '\n';
    return std::move(read.comments);
}

} // namespace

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
