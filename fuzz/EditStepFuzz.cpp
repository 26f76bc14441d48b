// Any program that loads, after any one editing step, keeps every row in the
// cell encoding and loads again, unchanged, after a save.
#include "document/Error.h"
#include "document/Ladder.h"
#include "editor/CellTools.h"
#include "editor/PlaceElement.h"
#include "files/ProgramFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Input: a step byte, four place bytes, then the entry text up to the first
// line break and the program text after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvale;
    if (size < 5) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 5, size - 5);
    const auto lineEnd = rest.find('\n');
    const std::string entry = rest.substr(0, lineEnd);
    const std::string program =
        lineEnd == std::string::npos ? std::string() : rest.substr(lineEnd + 1);

    RowList rows;
    try {
        rows = RowsFromProgramText(program);
    } catch (const TorvaleError&) {
        return 0;
    }
    EditorState editor;
    editor.EndLine = static_cast<int>(rows.size());
    const int rowsWithEnd = editor.EndLine + 1;
    const int column = data[1] % ColumnCount, row = data[2] % rowsWithEnd;
    const int otherColumn = data[3] % ColumnCount, otherRow = data[4] % rowsWithEnd;
    editor.CursorCol = column;
    editor.CursorRow = row;

    switch (data[0] % 9) {
    case 0:
        editor.PendingKind = data[3] % 18 - 1;
        PlaceElement(rows, editor, UpperCaseEntry(entry));
        break;
    case 1:
        SetVerticalLink(rows, editor, column, row, data[3] & 1);
        break;
    case 2:
        DeleteElement(rows, editor, column, row);
        break;
    case 3:
        AutoLine(rows, editor, row);
        break;
    case 4:
        MoveOrCopyCell(rows, editor, column, row, otherColumn, otherRow, data[3] & 1);
        break;
    case 5:
        InsertRow(rows, editor);
        break;
    case 6:
        DeleteRow(rows, editor);
        break;
    default: { // a pick, then a press elsewhere, as the mouse does it
        PressState pick;
        pick.shift = true;
        pick.left = true;
        ApplyPick(rows, editor, pick);
        editor.CursorCol = otherColumn;
        editor.CursorRow = otherRow;
        PressState drop;
        drop.left = true;
        drop.alt = data[0] & 0x10;
        drop.ctrl = data[0] & 0x20;
        ApplyPick(rows, editor, drop);
        break;
    }
    }

    if (static_cast<int>(rows.size()) != editor.EndLine || FindEncodingFault(rows)) std::abort();
    if (RowsFromProgramText(DecodeProgramText(EncodeProgramFile(rows))) != rows) std::abort();
    return 0;
}
