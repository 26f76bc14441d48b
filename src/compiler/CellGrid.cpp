// The compiler's two cell queries over a list of rows: kind K(r, c) and link V(r, c).
#include "compiler/CellGrid.h"

#include "document/Integer.h"
#include "document/SplitFields.h"

#include <bit>

namespace torvale {
namespace {

constexpr std::string_view Zero = "0";

bool WouldChangeWhenSplitAgain(std::string_view cellText) {
    for (char c : cellText) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == ';' || (code >= 1 && code <= 32)) return true;
    }
    return false;
}

} // namespace

CellGrid::CellGrid(const RowList& rows, int rowCount) : rowCount_(rowCount) {
    auto storage = std::make_shared<Storage>();
    storage->rows = &rows;
    auto& ownTexts = storage->ownTexts;
    // A view that stays valid as long as the grid: a quoted item gets a copy of its own.
    auto keep = [&](std::string_view item, bool inText) {
        return inText ? item : std::string_view(ownTexts.emplace_back(item));
    };

    const int parsedRows = std::max(0, std::min<int>(rowCount, static_cast<int>(rows.size())));
    storage->parsed.resize(static_cast<std::size_t>(parsedRows));
    for (int r = 0; r < parsedRows; ++r) {
        ParsedRow& parsedRow = storage->parsed[r];
        int c = 0;
        ForEachField(rows[r], ';', [&](std::string_view item, bool inText) {
            if (c >= ColumnCount) return;
            const std::string_view text = keep(item, inText);
            if (!inText && WouldChangeWhenSplitAgain(text))
                parsedRow.oddCells |= static_cast<std::uint16_t>(1u << c);
            ParsedCell& cell = parsedRow.cells[c++];

            std::array<std::string_view, 3> fields;
            std::array<bool, 3> fieldsInText{};
            std::size_t fieldCount = 0;
            ForEachField(text, '@', [&](std::string_view field, bool fieldInText) {
                if (fieldCount < fields.size()) {
                    fields[fieldCount] = keep(field, fieldInText);
                    fieldsInText[fieldCount] = fieldInText;
                }
                ++fieldCount;
            });
            const int kind =
                fieldCount >= 1 ? TryStrToInt(fields[0]).value_or(KindEmpty) : KindEmpty;
            if (kind > OtherKind && kind <= INT8_MAX) {
                cell.kind = static_cast<std::int8_t>(kind);
            } else {
                cell.kind = OtherKind;
                storage->otherKinds[static_cast<std::size_t>(r) * ColumnCount + (c - 1)] = kind;
            }
            if (fieldCount >= 2) {
                bool first = true;
                ForEachField(fields[1], '&', [&](std::string_view part, bool) {
                    if (first) cell.link = part == "3";
                    first = false;
                });
            }
            if (fieldCount >= 3) {
                std::array<std::string_view, OperandSlotCount> slots;
                std::size_t slotCount = 0;
                bool allInRow = inText && fieldsInText[2];
                ForEachField(fields[2], '&', [&](std::string_view slot, bool slotInText) {
                    if (slotCount < slots.size()) slots[slotCount] = keep(slot, slotInText);
                    allInRow = allInRow && slotInText;
                    ++slotCount;
                });
                cell.operandCount = static_cast<std::uint8_t>(std::min(slotCount, slots.size()));
                const std::size_t fieldStart =
                    allInRow ? static_cast<std::size_t>(fields[2].data() - rows[r].data()) : 0;
                if (allInRow && fieldStart <= UINT32_MAX) {
                    cell.firstOperand = static_cast<std::uint32_t>(fieldStart);
                } else {
                    cell.zeroSlots |= KeptSlots;
                    cell.firstOperand = static_cast<std::uint32_t>(storage->operands.size());
                }
                for (std::size_t i = 0; i < cell.operandCount; ++i) {
                    if (slots[i] == Zero)
                        cell.zeroSlots |= static_cast<std::uint8_t>(1u << i);
                    else if (cell.zeroSlots & KeptSlots)
                        storage->operands.push_back(slots[i]);
                }
            }
        });
    }
    storage_ = std::move(storage);
}

CellGrid CellGrid::Segment(int firstRow, int rowCount, int firstColumn, int lastColumn) const {
    CellGrid segment;
    segment.storage_ = storage_;
    segment.segment_ = true;
    segment.rowCount_ = rowCount;
    segment.firstRow_ = firstRow_ + firstRow;
    segment.firstColumn_ = firstColumn_ + firstColumn;
    segment.width_ = std::max(0, std::min(lastColumn, width_ - 1) - firstColumn + 1);
    return segment;
}

bool CellGrid::HasOddCell(int firstRow, int rowCount, int firstColumn, int lastColumn) const {
    std::uint16_t columns = 0;
    for (int c = std::max(firstColumn, 0); c <= lastColumn && c < width_; ++c)
        columns |= static_cast<std::uint16_t>(1u << (firstColumn_ + c));
    const auto& parsed = storage_->parsed;
    for (int i = 0; i < rowCount; ++i) {
        const int r = firstRow_ + firstRow + i;
        if (r >= 0 && r < static_cast<int>(parsed.size()) && (parsed[r].oddCells & columns))
            return true;
    }
    return false;
}

FieldList CellGrid::CellTexts(int row) const {
    const RowList& rows = *storage_->rows;
    const int r = firstRow_ + row;
    if (row < 0 || row >= rowCount_ || r >= static_cast<int>(rows.size())) return {};
    return SplitFields(rows[r], ';');
}

const CellGrid::ParsedCell* CellGrid::At(int row, int column) const {
    static const ParsedCell unparsed;
    // EmptyCell as parsed: kind 0, four "0" slots, no link.
    static const ParsedCell emptyCell{KindEmpty, false, OperandSlotCount, 0b1111, 0};
    if (row < 0 || row >= rowCount_ || column < 0 || column >= ColumnCount) return nullptr;
    if (column >= width_) return &emptyCell;
    const auto& parsed = storage_->parsed;
    const int r = firstRow_ + row;
    if (r >= static_cast<int>(parsed.size())) return segment_ ? &unparsed : nullptr;
    return &parsed[r].cells[firstColumn_ + column];
}

int CellGrid::K(int row, int column) const {
    if (row < 0 || row >= rowCount_) return -1;
    const ParsedCell* cell = At(row, column);
    if (!cell) return KindEmpty;
    if (cell->kind != OtherKind) return cell->kind;
    const auto index =
        static_cast<std::size_t>(firstRow_ + row) * ColumnCount + firstColumn_ + column;
    return storage_->otherKinds.at(index);
}

bool CellGrid::V(int row, int column) const {
    const ParsedCell* cell = At(row, column);
    return cell && cell->link;
}

std::string_view CellGrid::Operand(int row, int column, int n) const {
    const ParsedCell* cell = At(row, column);
    if (!cell || n < 0 || n >= cell->operandCount) return {};
    if (cell->zeroSlots & (1u << n)) return Zero;
    if (cell->zeroSlots & KeptSlots) {
        // The slots before n that are stored.
        const unsigned before = ~cell->zeroSlots & ((1u << n) - 1) & 0xFu;
        return storage_
            ->operands[cell->firstOperand + static_cast<std::uint32_t>(std::popcount(before))];
    }
    // The field as the cell's '@' split gave it: up to its '@', the cell's
    // ';' or a blank, none of which an unquoted field holds.
    const std::string& text = (*storage_->rows)[static_cast<std::size_t>(firstRow_ + row)];
    std::size_t end = cell->firstOperand;
    while (end < text.size() && text[end] != '@' && text[end] != ';' &&
           !fields_detail::IsBlank(text[end]))
        ++end;
    const std::string_view field =
        std::string_view(text).substr(cell->firstOperand, end - cell->firstOperand);
    std::string_view slot;
    int index = 0;
    ForEachField(field, '&', [&](std::string_view item, bool) {
        if (index++ == n) slot = item;
    });
    return slot;
}

} // namespace torvale
