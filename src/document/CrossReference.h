// The cross-reference of a ladder: every device with each place and role, and what a PLC user
// should look at.
#pragma once

#include "document/DeviceUse.h"

#include <string>
#include <vector>

namespace torvale {

struct CrossReference {
    std::vector<DeviceUse> uses;       // by device, then row, then column
    std::vector<std::string> findings; // one line each: double coils, never written, two presets
    bool doubleCoil = false;           // a device driven by OUT in more than one place
};

CrossReference MakeCrossReference(const RowList& rows, const EditorState& editor);

// "X0 0 0 contact", "T0 2 11 coil K10", "M3 4 11 PLS": device, row, column,
// role and what the cell adds, one place a line.
std::string UseLine(const DeviceUse& use);

// Every use line, then every finding line.
std::string CrossReferenceText(const CrossReference& reference);

} // namespace torvale
