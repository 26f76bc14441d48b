// The cell encoding of a ladder row and the queries every Part reads it through.
#include "document/Cell.h"

#include "document/Integer.h"
#include "document/Ladder.h"
#include "document/MessageText.h"
#include "document/SplitFields.h"

#include <algorithm>

namespace torvale {

const std::string& EmptyRow() {
    static const std::string row = [] {
        FieldList cells(ColumnCount, std::string(EmptyCell));
        return JoinFields(cells, ';');
    }();
    return row;
}

std::string MakeCell(int kind, const std::vector<std::string>& slots) {
    FieldList operands(OperandSlotCount, "0");
    for (std::size_t i = 0; i < slots.size() && i < operands.size(); ++i)
        operands[i] = slots[i];
    return std::to_string(kind) + '@' + std::string(NoLink) + '@' + JoinFields(operands, '&') +
           "@0";
}

std::string GetCell(const RowList& rows, int column, int row) {
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0) return {};
    const FieldList cells = SplitFields(rows[row], ';');
    return column < static_cast<int>(cells.size()) ? cells[column] : std::string{};
}

void SetCell(RowList& rows, int column, int row, const std::string& cellText) {
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0) return;
    FieldList cells = SplitFields(rows[row], ';');
    if (column >= static_cast<int>(cells.size())) return;
    cells[column] = cellText;
    rows[row] = JoinFields(cells, ';');
}

namespace {

bool IsProgramRow(const RowList& rows, const EditorState& editor, int row) {
    return row >= 0 && row < editor.EndLine && row < static_cast<int>(rows.size());
}

} // namespace

int KindAt(const RowList& rows, const EditorState& editor, int row, int column) {
    if (!IsProgramRow(rows, editor, row)) return -1;
    const FieldList fields = SplitFields(GetCell(rows, column, row), '@');
    return fields.empty() ? KindEmpty : TryStrToInt(fields[0]).value_or(KindEmpty);
}

std::string OperandAt(const RowList& rows, const EditorState& editor, int row, int column, int n) {
    if (!IsProgramRow(rows, editor, row) || n < 0) return {};
    const FieldList fields = SplitFields(GetCell(rows, column, row), '@');
    if (fields.size() < 3) return {};
    const FieldList slots = SplitFields(fields[2], '&');
    return n < static_cast<int>(slots.size()) ? slots[n] : std::string{};
}

bool HasVerticalLink(std::string_view cellText) {
    const FieldList fields = SplitFields(cellText, '@');
    if (fields.size() < 2) return false;
    const FieldList link = SplitFields(fields[1], '&');
    return !link.empty() && link[0] == "3";
}

bool ContainsCT(std::string_view text) {
    return text.find_first_of("CT") != std::string_view::npos;
}

namespace {

std::optional<std::string> CellFault(const std::string& cell) {
    const FieldList fields = SplitFields(cell, '@');
    if (fields.size() != 4) return "the cell does not have its four '@' fields";
    const auto kind = TryStrToInt(fields[0]);
    if (!kind || *kind < KindEmpty || *kind > KindWordBox)
        return "the kind " + Quoted(fields[0]) + " is not a number from 0 to 16";
    if (*kind == KindVLink)
        return "the kind 3 only asks for a vertical link and is never stored in a cell";
    if (SplitFields(fields[1], '&').size() != 2)
        return "the link field does not have its two '&' sub-fields";
    if (SplitFields(fields[2], '&').size() != OperandSlotCount)
        return "the operand field does not have its four slots";
    return std::nullopt;
}

// A double quote makes SplitFields read the cells around it as one, so the
// first edit of the row would write it back with another number of cells.
std::optional<std::size_t> ColumnOfDoubleQuote(std::string_view row) {
    const auto quote = row.find('"');
    if (quote == std::string_view::npos) return std::nullopt;
    return static_cast<std::size_t>(std::count(row.begin(), row.begin() + quote, ';'));
}

} // namespace

std::optional<std::string> FindRowEncodingFault(std::string_view text, std::size_t index) {
    const std::string row = "row " + std::to_string(index);
    auto at = [&](std::size_t c) { return row + ", column " + std::to_string(c) + ": "; };
    if (auto column = ColumnOfDoubleQuote(text))
        return at(*column) + "the cell holds a double quote, which no cell may hold";
    const FieldList cells = SplitFields(text, ';');
    if (cells.size() != ColumnCount)
        return row + ": the row holds " + CountOf(cells.size(), "cell") + ", not 12";
    for (std::size_t c = 0; c < cells.size(); ++c)
        if (auto fault = CellFault(cells[c])) return at(c) + *fault;
    return std::nullopt;
}

std::optional<std::string> FindEncodingFault(const RowList& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (auto fault = FindRowEncodingFault(rows[r], r)) return fault;
    return std::nullopt;
}

} // namespace torvale
