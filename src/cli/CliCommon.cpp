// What every torvale-cli command shares: its parsed arguments, usage errors, loading a program.
#include "cli/CliCommon.h"

#include "document/Integer.h"
#include "document/MessageText.h"
#include "io/FileIO.h"

namespace torvale::cli {

int NumberFlag(const Arguments& args, const std::string& flag, int fallback, int least, int most) {
    if (!args.Has(flag)) return fallback;
    try {
        return OptionNumber(flag, args.flags.at(flag), least, most);
    } catch (const TorvaleError& error) {
        throw UsageError(error.what());
    }
}

RowList RequireProgram(const std::string& path) {
    auto rows = ReadProgramFile(path, nullptr);
    if (!rows) throw TorvaleError("cannot open " + Quoted(path) + ": " + NoFileReason(path));
    return std::move(*rows);
}

DeviceComments CommentsBeside(const std::string& program, std::ostream& err) {
    const std::string name = CommentsFileName(program);
    if (!FileExists(name)) return {};
    const Bytes bytes = ReadWholeFile(name);
    CommentsRead read = ReadComments(std::string(bytes.begin(), bytes.end()));
    for (const std::string& problem : read.problems)
        err << "torvale-cli: warning: " << name << ' ' << problem << '\n';
    return std::move(read.comments);
}

EditorState EditorFor(const RowList& rows) {
    EditorState editor;
    editor.EndLine = static_cast<int>(rows.size());
    return editor;
}

} // namespace torvale::cli
