// Cut and paste of cell blocks as undo steps: the rules of where a block may go.
#pragma once

#include "document/CellBlock.h"
#include "document/History.h"

#include <optional>
#include <string>

namespace torvale {

// Why a block cannot go with its top left at the cursor, or nothing when it fits.
std::optional<std::string> PasteFault(const CellBlock& block, const EditorState& editor);

// The cells under the block's place at the cursor that are not empty.
int OccupiedCellsUnder(const RowList& rows, const EditorState& editor, const CellBlock& block);

// Writes the block with its top left at the cursor; rows it reaches past the
// program are added. Nothing when it does not fit or changes nothing.
std::optional<Change> PasteBlockStep(RowList& rows, EditorState& editor, const CellBlock& block);

// Empties the rectangle's program cells, as one step named "Cut (c, r) to (c, r)".
std::optional<Change> CutRectStep(RowList& rows, EditorState& editor, CellRect rect);

} // namespace torvale
