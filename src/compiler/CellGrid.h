// The compiler's two cell queries over a list of rows: kind K(r, c) and link V(r, c).
#pragma once

#include "document/Cell.h"
#include "document/SplitFields.h"

#include <array>
#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace torvale {

// The rows are taken apart once, when the grid is made, into the kind, the
// link and the operand slots of every cell; the operands stay views into the
// rows, which must outlive the grid. Every step of a build reads the same
// parsed cells, a rung's segments included.
class CellGrid {
  public:
    CellGrid(const RowList& rows, int rowCount);
    CellGrid(RowList&&, int) = delete; // the grid keeps views into the rows

    int RowCount() const { return rowCount_; }

    // -1 for a row outside 0 to rowCount - 1. A column beyond 11 reads as an
    // empty cell without a link, so a link in column 11 has an empty right neighbour.
    int K(int row, int column) const;
    bool V(int row, int column) const;

    // Slot n, 0 to 3, of the cell's operand field; the empty text when the
    // cell has no such slot.
    std::string_view Operand(int row, int column, int n) const;

    // Rows first to first + rowCount - 1 with columns firstColumn to
    // lastColumn moved to column 0 and empty cells right of them, as the
    // rung's segment is translated; the cells are shared, not parsed again.
    CellGrid Segment(int firstRow, int rowCount, int firstColumn, int lastColumn) const;

    // True when a cell of those rows and columns holds a text that would not
    // come back the same after its row were joined and split again (a quoted
    // cell with a blank, a quote or a ';' inside).
    bool HasOddCell(int firstRow, int rowCount, int firstColumn, int lastColumn) const;

    // The texts of the row's cells as the row gives them.
    FieldList CellTexts(int row) const;

  private:
    // A cell's operands are read again from its row when asked for, so the
    // grid costs the same few bytes a cell whatever its operands: only the
    // slots of a cell with a quoted part (rare) are kept in Storage::operands.
    struct ParsedCell {
        std::int8_t kind = KindEmpty; // OtherKind: see Storage::otherKinds
        bool link = false;
        std::uint8_t operandCount = 0; // slots kept, at most four
        std::uint8_t zeroSlots = 0;    // one bit per slot "0"; KeptSlots: see firstOperand
        std::uint32_t firstOperand =
            0; // into Storage::operands, or where the field starts in the row
    };
    static constexpr std::uint8_t KeptSlots = 0x80;
    static constexpr std::int8_t OtherKind = INT8_MIN;
    struct ParsedRow {
        std::array<ParsedCell, ColumnCount> cells;
        std::uint16_t oddCells = 0; // one bit per column
    };
    struct Storage {
        const RowList* rows = nullptr;
        std::vector<ParsedRow> parsed;
        std::vector<std::string_view> operands;          // the kept slots other than "0"
        std::deque<std::string> ownTexts;                // quoted items, unquoted
        std::unordered_map<std::size_t, int> otherKinds; // by row * 12 + column
    };

    CellGrid() = default;
    const ParsedCell* At(int row, int column) const;

    std::shared_ptr<const Storage> storage_;
    int rowCount_ = 0;
    int firstRow_ = 0;
    int firstColumn_ = 0;
    int width_ = ColumnCount; // columns of the rows shown; the rest read as EmptyCell
    bool segment_ = false;
};

} // namespace torvale
