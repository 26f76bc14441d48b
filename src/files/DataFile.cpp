// The data register grid's texts and the data file they are saved to and loaded from.
#include "files/DataFile.h"

#include "document/SplitFields.h"
#include "document/TextLines.h"

#include <cstdio>

namespace torvale {

void InitDataGrid(DataGrid& grid) {
    grid.At(0, 0).clear();
    for (int row = 1; row < DataGrid::RowCount; ++row) {
        char heading[8];
        std::snprintf(heading, sizeof heading, "D%03d", (row - 1) * 10);
        grid.At(0, row) = heading;
    }
    static const char* const hexDigits = "ABCDEF";
    for (int column = 1; column < DataGrid::ColumnCount; ++column) {
        const int offset = column - 1;
        std::string heading = "+";
        heading += std::to_string(offset);
        if (offset >= 10) heading += std::string("(") + hexDigits[offset - 10] + ")";
        grid.At(column, 0) = heading;
        for (int row = 1; row < DataGrid::RowCount; ++row)
            grid.At(column, row) = "0000";
    }
}

std::string DataFileText(const DataGrid& grid) {
    std::string text;
    for (int row = 1; row < DataGrid::RowCount; ++row) {
        for (int column = 1; column < DataGrid::ColumnCount; ++column) {
            text += grid.At(column, row);
            text += '?';
        }
        text += "\r\n";
    }
    return text;
}

// Only the lines the grid has rows for are read: a file of line breaks alone
// must not become millions of lines first.
void LoadDataText(DataGrid& grid, std::string_view text) {
    std::size_t i = 0;
    ForEachLine(text, [&](std::string_view line) {
        if (i + 1 >= DataGrid::RowCount) return false;
        const FieldList fields = SplitFields(line, '?');
        for (std::size_t j = 0; j < fields.size() && j + 1 < DataGrid::ColumnCount; ++j)
            grid.At(static_cast<int>(j) + 1, static_cast<int>(i) + 1) = fields[j];
        return ++i + 1 < DataGrid::RowCount;
    });
}

std::string DataCellName(const DataGrid& grid, int column, int row) {
    return grid.At(0, row) + " " + grid.At(column, 0) + " (row " + std::to_string(row) +
           ", column " + std::to_string(column) + ")";
}

bool IsSavableDataText(std::string_view text) {
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '?' || c == '"' || (code >= 1 && code <= 32)) return false;
    }
    return true;
}

std::optional<std::string> FindUnsavableCell(const DataGrid& grid) {
    for (int row = 1; row < DataGrid::RowCount; ++row)
        for (int column = 1; column < DataGrid::ColumnCount; ++column)
            if (!IsSavableDataText(grid.At(column, row)))
                return "the cell " + DataCellName(grid, column, row) +
                       " holds a '?', a blank, a double quote or a line break, "
                       "which a data file cannot keep";
    return std::nullopt;
}

} // namespace torvale
