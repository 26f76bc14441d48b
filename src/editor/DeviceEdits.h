// Find and replace of devices: whole operands, by the same reading as the cross-reference.
#pragma once

#include "document/DeviceUse.h"
#include "document/History.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvale {

// The next cell after (row, column), row by row and wrapping round, that
// uses the device; the cell itself comes last. Nothing when none uses it.
// A block of devices of one type, "X0-X7"; a single device is a block of one.
struct DeviceRange {
    Device first;
    long count = 1;
};

std::optional<CursorPlace> FindNextUse(const RowList& rows, const EditorState& editor,
                                       const DeviceRange& devices, int row, int column);
inline std::optional<CursorPlace> FindNextUse(const RowList& rows, const EditorState& editor,
                                              const Device& device, int row, int column) {
    return FindNextUse(rows, editor, DeviceRange{device, 1}, row, column);
}
std::optional<DeviceRange> ParseDeviceRange(std::string_view text);
std::string RangeName(const DeviceRange& range); // "X0-X7", or "X0" for one

// Renames every use of the devices of from to the device as far into to,
// in every cell or only in the cell at (row, column); one step, or nothing
// when no cell uses them. The ranges must be of one length.
std::optional<Change> ReplaceDevicesStep(RowList& rows, EditorState& editor,
                                         const DeviceRange& from, const DeviceRange& to,
                                         std::optional<CursorPlace> onlyAt = std::nullopt);

} // namespace torvale
