// The compiler's two cell queries over a list of rows: kind K(r, c) and link V(r, c).
#include "compiler/CellGrid.h"

#include "document/Integer.h"
#include "document/SplitFields.h"

namespace torvale {
namespace {

const std::string NoText;

} // namespace

CellGrid::CellGrid(const RowList& rows, int rowCount) : rowCount_(rowCount) {
    const int parsedRows = std::max(0, std::min<int>(rowCount, static_cast<int>(rows.size())));
    cells_.resize(static_cast<std::size_t>(parsedRows));
    for (int r = 0; r < parsedRows; ++r) {
        const FieldList texts = SplitFields(rows[r], ';');
        for (int c = 0; c < ColumnCount && c < static_cast<int>(texts.size()); ++c) {
            ParsedCell& cell = cells_[r][c];
            cell.text = texts[c];
            const FieldList fields = SplitFields(cell.text, '@');
            if (!fields.empty())
                cell.kind = TryStrToInt(fields[0]).value_or(KindEmpty);
            cell.link = HasVerticalLink(cell.text);
            if (fields.size() >= 3)
                cell.operands = SplitFields(fields[2], '&');
        }
    }
}

const CellGrid::ParsedCell* CellGrid::At(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(cells_.size()) || column < 0 || column >= ColumnCount)
        return nullptr;
    return &cells_[row][column];
}

int CellGrid::K(int row, int column) const {
    if (row < 0 || row >= rowCount_)
        return -1;
    const ParsedCell* cell = At(row, column);
    return cell ? cell->kind : KindEmpty;
}

bool CellGrid::V(int row, int column) const {
    const ParsedCell* cell = At(row, column);
    return cell && cell->link;
}

const std::string& CellGrid::Cell(int row, int column) const {
    const ParsedCell* cell = At(row, column);
    return cell ? cell->text : NoText;
}

const std::string& CellGrid::Operand(int row, int column, int n) const {
    const ParsedCell* cell = At(row, column);
    if (!cell || n < 0 || n >= static_cast<int>(cell->operands.size()))
        return NoText;
    return cell->operands[n];
}

} // namespace torvale
