// The data register grid's texts and the data file they are saved to and loaded from.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace torvale {

// Column 0 and row 0 hold the headings; columns 1 to 16 of rows 1 to 4 the values.
struct DataGrid {
    static constexpr int ColumnCount = 17;
    static constexpr int RowCount = 5;
    std::array<std::array<std::string, ColumnCount>, RowCount> cells; // [row][column]

    std::string& At(int column, int row) { return cells[row][column]; }
    const std::string& At(int column, int row) const { return cells[row][column]; }
};

// Headings "D000" to "D030" and "+0" to "+15(F)", "0000" in every data cell.
void InitDataGrid(DataGrid& grid);

// Four lines of sixteen texts, each followed by '?', every line followed by CR LF.
std::string DataFileText(const DataGrid& grid);

// Writes field j of line i into column j, row i; cells the text does not
// reach keep their text, fields and lines beyond the grid are ignored.
void LoadDataText(DataGrid& grid, std::string_view text);

// A cell named by its headings and place: "D010 +2 (row 2, column 3)".
std::string DataCellName(const DataGrid& grid, int column, int row);

// The first data cell whose text would not come back from a save and load,
// as a message naming the cell.
std::optional<std::string> FindUnsavableCell(const DataGrid& grid);

// True when a text survives a save and load: no '?', blank, quote or line break.
bool IsSavableDataText(std::string_view text);

} // namespace torvale
