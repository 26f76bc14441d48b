// torvale-cli render: the ladder surface exported as a PNG.
#include "cli/Render.h"

#include "cli/Cli.h"
#include "compiler/Build.h"
#include "document/Integer.h"
#include "document/SplitFields.h"
#include "view/RenderLadder.h"

#include <QSaveFile>

namespace torvale::cli {
namespace {

void ParseCursor(const std::string& text, EditorState& editor) {
    const FieldList parts = SplitFields(text, ',');
    const auto col = parts.size() == 2 ? TryStrToInt(parts[0]) : std::nullopt;
    const auto row = parts.size() == 2 ? TryStrToInt(parts[1]) : std::nullopt;
    if (!col || !row)
        throw UsageError("--cursor takes COL,ROW, not '" + text + "'");
    if (*col < 0 || *col >= ColumnCount || *row < 0 || *row > editor.EndLine)
        throw UsageError("--cursor " + text + " lies outside columns 0 to 11 and rows 0 to " +
                         std::to_string(editor.EndLine));
    editor.CursorCol = *col;
    editor.CursorRow = *row;
}

void SavePng(const std::string& path, const QImage& image) {
    QSaveFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        throw TorvaleError("cannot write '" + path + "': " + file.errorString().toStdString());
}

} // namespace

int Render(const Arguments& args, std::ostream&, std::ostream&) {
    const RowList rows = RequireProgram(args.positional[0]);
    EditorState editor = EditorFor(rows);
    if (args.Has("--cursor"))
        ParseCursor(args.flags.at("--cursor"), editor);
    BuildState build;
    // A failed build still draws the ladder, with whatever rung partition it reached.
    if (args.Has("--build"))
        BuildProgram(rows, editor, build);
    SavePng(args.positional[1], RenderLadder(rows, editor, build));
    return ExitOk;
}

} // namespace torvale::cli
