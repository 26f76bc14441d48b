// Edits of the data grid as undo steps: a typed cell, and a data file loaded into the grid.
#pragma once

#include "document/History.h"
#include "files/DataFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvale {

// Writes one cell; nothing when the text is already there.
std::optional<Change> DataCellStep(DataGrid& grid, int column, int row, std::string text);

// Loads a data file's text into the grid as LoadDataText does, named for the file.
std::optional<Change> LoadDataTextStep(DataGrid& grid, std::string_view text,
                                       const std::string& fileName);

// Puts back (undo) or again (redo) the cells a change rewrote.
void ApplyGridEdits(DataGrid& grid, const Change& change, bool undo);

} // namespace torvale
