// A rectangle of cells for the clipboard: its row text (the program file's cell encoding) and a
// plain text to read.
#include "document/CellBlock.h"

#include "document/SplitFields.h"
#include "document/TextLines.h"

#include <algorithm>

namespace torvale {
namespace {

std::string Operands(const FieldList& slots, std::size_t count, char between) {
    std::string text;
    for (std::size_t n = 0; n < std::min(count, slots.size()); ++n) {
        if (slots[n].empty() || slots[n] == "0") continue;
        if (!text.empty()) text += between;
        text += slots[n];
    }
    return text;
}

// The way the ladder shows a cell, in characters.
std::string CellPlainText(const std::string& cell) {
    const FieldList fields = SplitFields(cell, '@');
    if (fields.size() < 3) return "?";
    const FieldList slots = SplitFields(fields[2], '&');
    const std::string link = HasVerticalLink(cell) ? "|" : "";
    const int kind = fields[0].size() <= 2 ? std::atoi(fields[0].c_str()) : -1;
    switch (kind) {
    case KindEmpty:
        return link + ".";
    case KindHLine:
        return link + "---";
    case KindInv:
        return link + "-/-";
    case KindContactNO:
        return link + "-[" + Operands(slots, 1, ' ') + "]-";
    case KindContactNC:
        return link + "-[/" + Operands(slots, 1, ' ') + "]-";
    case KindContactRise:
        return link + "-[^" + Operands(slots, 1, ' ') + "]-";
    case KindContactFall:
        return link + "-[v" + Operands(slots, 1, ' ') + "]-";
    case KindOutCoil:
        return link + "(" + Operands(slots, 2, ' ') + ")";
    case KindCmpEq:
        return link + "[= " + Operands(slots, 2, ' ') + "]";
    case KindCmpGt:
        return link + "[> " + Operands(slots, 2, ' ') + "]";
    case KindCmpLt:
        return link + "[< " + Operands(slots, 2, ' ') + "]";
    case KindCmpNe:
        return link + "[<> " + Operands(slots, 2, ' ') + "]";
    case KindCmpLe:
        return link + "[<= " + Operands(slots, 2, ' ') + "]";
    case KindCmpGe:
        return link + "[>= " + Operands(slots, 2, ' ') + "]";
    case KindFuncCoil:
    case KindWordBox:
        return link + "[" + Operands(slots, OperandSlotCount, ' ') + "]";
    default:
        return link + "?";
    }
}

} // namespace

CellRect SpanOf(int col1, int row1, int col2, int row2) {
    return {std::min(col1, col2), std::min(row1, row2), std::abs(col1 - col2) + 1,
            std::abs(row1 - row2) + 1};
}

CellBlock CopyBlock(const RowList& rows, const EditorState& editor, CellRect rect) {
    CellBlock block;
    const int last =
        std::min({rect.row + rect.rows, editor.EndLine, static_cast<int>(rows.size())});
    for (int row = std::max(rect.row, 0); row < last; ++row) {
        const FieldList cells = SplitFields(rows[row], ';');
        std::vector<std::string>& line = block.emplace_back();
        for (int col = std::max(rect.col, 0); col < std::min(rect.col + rect.cols, ColumnCount);
             ++col)
            line.push_back(col < static_cast<int>(cells.size()) ? cells[col]
                                                                : std::string(EmptyCell));
    }
    return block;
}

std::string BlockRowText(const CellBlock& block) {
    std::string text;
    for (const auto& line : block) {
        text += JoinFields(line, ';');
        text += '\n';
    }
    return text;
}

std::optional<CellBlock> ParseBlockRowText(std::string_view text) {
    CellBlock block;
    for (const std::string& line : SplitLines(text)) {
        if (line.empty()) continue;
        FieldList cells = SplitFields(line, ';');
        if (cells.empty() || cells.size() > ColumnCount ||
            (!block.empty() && cells.size() != block.front().size()))
            return std::nullopt;
        // The rule the program file's rows obey, over the line made a whole row.
        FieldList whole = cells;
        whole.resize(ColumnCount, std::string(EmptyCell));
        if (line.find('"') != std::string::npos || FindEncodingFault({JoinFields(whole, ';')}))
            return std::nullopt;
        block.push_back(std::move(cells));
    }
    if (block.empty()) return std::nullopt;
    return block;
}

std::string BlockPlainText(const CellBlock& block) {
    std::vector<std::size_t> widths;
    for (const auto& line : block)
        for (std::size_t c = 0; c < line.size(); ++c) {
            widths.resize(std::max(widths.size(), c + 1));
            widths[c] = std::max(widths[c], CellPlainText(line[c]).size());
        }
    std::string text;
    for (const auto& line : block) {
        std::string out;
        for (std::size_t c = 0; c < line.size(); ++c) {
            std::string cell = CellPlainText(line[c]);
            if (c + 1 < line.size()) cell.resize(widths[c] + 1, ' ');
            out += cell;
        }
        text += out;
        text += '\n';
    }
    return text;
}

} // namespace torvale
