// Edits of the data grid as undo steps: a typed cell, and a data file loaded into the grid.
#include "files/DataGridSteps.h"

namespace torvale {

std::optional<Change> DataCellStep(DataGrid& grid, int column, int row, std::string text) {
    if (column < 1 || column >= DataGrid::ColumnCount || row < 1 || row >= DataGrid::RowCount ||
        grid.At(column, row) == text)
        return std::nullopt;
    Change change;
    change.name = "Edit " + DataCellName(grid, column, row);
    change.cells.push_back({column, row, grid.At(column, row), text});
    grid.At(column, row) = std::move(text);
    return change;
}

std::optional<Change> LoadDataTextStep(DataGrid& grid, std::string_view text,
                                       const std::string& fileName) {
    const DataGrid before = grid;
    LoadDataText(grid, text);
    Change change;
    change.name = "Open data file " + fileName;
    for (int row = 0; row < DataGrid::RowCount; ++row)
        for (int column = 0; column < DataGrid::ColumnCount; ++column)
            if (before.At(column, row) != grid.At(column, row))
                change.cells.push_back({column, row, before.At(column, row), grid.At(column, row)});
    if (change.cells.empty()) return std::nullopt;
    return change;
}

void ApplyGridEdits(DataGrid& grid, const Change& change, bool undo) {
    for (const TextCellEdit& cell : change.cells)
        if (cell.column >= 0 && cell.column < DataGrid::ColumnCount && cell.row >= 0 &&
            cell.row < DataGrid::RowCount)
            grid.At(cell.column, cell.row) = undo ? cell.before : cell.after;
}

} // namespace torvale
