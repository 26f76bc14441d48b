// The key map of the ladder grid: which keys move the cursor and which run a tool.
#include "document/GridKeys.h"

namespace torvale {

GridCommand ApplyGridKey(EditorState& editor, GridKey key) {
    if (!editor.GridKeyFocus) return GridCommand::None;
    const bool onEndRow = editor.CursorRow == editor.EndLine;
    switch (key) {
    case GridKey::Space:
        return GridCommand::PlaceHLine;
    case GridKey::Delete:
        return GridCommand::DeleteElement;
    case GridKey::Backslash:
        return GridCommand::PlaceVLink;
    case GridKey::Right:
        if (editor.CursorCol >= ColumnCount - 1 || onEndRow) return GridCommand::None;
        ++editor.CursorCol;
        return GridCommand::CursorMoved;
    case GridKey::Left:
        if (editor.CursorCol <= 0 || onEndRow) return GridCommand::None;
        --editor.CursorCol;
        return GridCommand::CursorMoved;
    case GridKey::Up:
        if (editor.CursorRow <= 0) return GridCommand::None;
        --editor.CursorRow;
        return GridCommand::CursorMoved;
    case GridKey::Down:
        if (editor.CursorRow + 1 >= editor.EndLine) return GridCommand::None;
        ++editor.CursorRow;
        return GridCommand::CursorMoved;
    case GridKey::Other:
        break;
    }
    return GridCommand::None;
}

} // namespace torvale
