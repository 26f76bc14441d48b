// Any entry text for any kind keeps every row of the document in the cell encoding.
#include "editor/PlaceElement.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvale;
    if (size < 2) return 0;
    RowList rows = {EmptyRow(), EmptyRow()};
    EditorState editor;
    editor.EndLine = 2;
    editor.PendingKind = data[0] % 18 - 1;
    editor.CursorCol = data[1] % ColumnCount;
    editor.CursorRow = data[1] / ColumnCount % 3;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    PlaceElement(rows, editor, UpperCaseEntry(text));
    if (FindEncodingFault(rows)) std::abort();
    return 0;
}
