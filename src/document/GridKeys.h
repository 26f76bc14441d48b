// The key map of the ladder grid: which keys move the cursor and which run a tool.
#pragma once

#include "document/Ladder.h"

namespace torvale {

enum class GridKey { Space, Delete, Backslash, Left, Right, Up, Down, Other };

enum class GridCommand {
    None,          // nothing to do
    CursorMoved,   // repaint
    PlaceHLine,    // as ToolButton8
    DeleteElement, // as ToolButton16
    PlaceVLink,    // as ToolButton7
};

// Does nothing unless GridKeyFocus is set; the arrows never move the cursor
// onto the END row, and on it only Up moves.
GridCommand ApplyGridKey(EditorState& editor, GridKey key);

} // namespace torvale
