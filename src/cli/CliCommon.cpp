// What every torvale-cli command shares: its parsed arguments, usage errors, loading a program.
#include "cli/CliCommon.h"

#include "document/MessageText.h"
#include "io/FileIO.h"

namespace torvale::cli {

RowList RequireProgram(const std::string& path) {
    auto rows = ReadProgramFile(path, nullptr);
    if (!rows)
        throw TorvaleError("cannot open " + Quoted(path) + ": " + NoFileReason(path));
    return std::move(*rows);
}

EditorState EditorFor(const RowList& rows) {
    EditorState editor;
    editor.EndLine = static_cast<int>(rows.size());
    return editor;
}

} // namespace torvale::cli
