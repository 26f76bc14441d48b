// Find and replace of devices: whole operands, by the same reading as the cross-reference.
#include "editor/DeviceEdits.h"

#include "document/SplitFields.h"
#include "editor/EditSteps.h"

#include <algorithm>

namespace torvale {
namespace {

std::optional<long> Offset(const DeviceRange& range, const Device& device) {
    if (device.type != range.first.type || device.number < range.first.number ||
        device.number >= range.first.number + range.count)
        return std::nullopt;
    return device.number - range.first.number;
}

bool Uses(const std::string& cell, int kind, const DeviceRange& devices) {
    const FieldList fields = SplitFields(cell, '@');
    if (fields.size() < 3) return false;
    const FieldList slots = SplitFields(fields[2], '&');
    for (const OperandUse& use : OperandUses(kind, slots)) {
        if (use.slot >= static_cast<int>(slots.size())) continue;
        if (const auto device = ParseDevice(slots[use.slot]); device && Offset(devices, *device))
            return true;
    }
    return false;
}

// The cell with every operand of the range renamed, or nothing when it holds none.
std::optional<std::string> Renamed(const std::string& cell, int kind, const DeviceRange& from,
                                   const DeviceRange& to) {
    FieldList fields = SplitFields(cell, '@');
    if (fields.size() < 3) return std::nullopt;
    FieldList slots = SplitFields(fields[2], '&');
    bool changed = false;
    for (const OperandUse& use : OperandUses(kind, slots)) {
        if (use.slot >= static_cast<int>(slots.size())) continue;
        const auto device = ParseDevice(slots[use.slot]);
        if (!device) continue;
        if (const auto offset = Offset(from, *device)) {
            slots[use.slot] = Device{to.first.type, to.first.number + *offset}.Name();
            changed = true;
        }
    }
    if (!changed) return std::nullopt;
    fields[2] = JoinFields(slots, '&');
    return JoinFields(fields, '@');
}

} // namespace

std::string RangeName(const DeviceRange& range) {
    std::string name = range.first.Name();
    if (range.count > 1) {
        name += '-';
        name += Device{range.first.type, range.first.number + range.count - 1}.Name();
    }
    return name;
}

std::optional<CursorPlace> FindNextUse(const RowList& rows, const EditorState& editor,
                                       const DeviceRange& devices, int row, int column) {
    const int count = std::min(editor.EndLine, static_cast<int>(rows.size()));
    if (count <= 0) return std::nullopt;
    const long cells = static_cast<long>(count) * ColumnCount;
    const long start = std::clamp(row, 0, count - 1) * static_cast<long>(ColumnCount) +
                       std::clamp(column, 0, ColumnCount - 1);
    int parsedRow = -1;
    FieldList texts;
    for (long step = 1; step <= cells; ++step) {
        const long at = (start + step) % cells;
        const int r = static_cast<int>(at / ColumnCount), c = static_cast<int>(at % ColumnCount);
        if (r != parsedRow) {
            texts = SplitFields(rows[r], ';');
            parsedRow = r;
        }
        if (c < static_cast<int>(texts.size()) &&
            Uses(texts[c], KindAt(rows, editor, r, c), devices))
            return CursorPlace{c, r};
    }
    return std::nullopt;
}

std::optional<DeviceRange> ParseDeviceRange(std::string_view text) {
    const auto dash = text.find('-');
    const auto first = ParseDevice(text.substr(0, dash));
    if (!first) return std::nullopt;
    if (dash == std::string_view::npos) return DeviceRange{*first, 1};
    const auto last = ParseDevice(text.substr(dash + 1));
    if (!last || last->type != first->type || last->number < first->number) return std::nullopt;
    return DeviceRange{*first, last->number - first->number + 1};
}

std::optional<Change> ReplaceDevicesStep(RowList& rows, EditorState& editor,
                                         const DeviceRange& from, const DeviceRange& to,
                                         std::optional<CursorPlace> onlyAt) {
    if (from.count != to.count) return std::nullopt;
    const int count = std::min(editor.EndLine, static_cast<int>(rows.size()));
    std::vector<int> touched;
    std::vector<std::pair<int, FieldList>> renamedRows;
    for (int r = onlyAt ? onlyAt->row : 0; r < (onlyAt ? std::min(onlyAt->row + 1, count) : count);
         ++r) {
        FieldList cells = SplitFields(rows[r], ';');
        bool changed = false;
        for (int c = 0; c < std::min<int>(ColumnCount, cells.size()); ++c) {
            if (onlyAt && c != onlyAt->col) continue;
            if (auto renamed = Renamed(cells[c], KindAt(rows, editor, r, c), from, to)) {
                cells[c] = *renamed;
                changed = true;
            }
        }
        if (changed) {
            touched.push_back(r);
            renamedRows.emplace_back(r, std::move(cells));
        }
    }
    std::string name = "Replace ";
    name += RangeName(from);
    name += " with ";
    name += RangeName(to);
    return RecordRows(rows, editor, touched, name, [&] {
        for (auto& [r, cells] : renamedRows)
            rows[r] = JoinFields(cells, ';');
    });
}

} // namespace torvale
