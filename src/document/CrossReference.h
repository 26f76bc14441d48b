// The cross-reference of a ladder: every device with each place and role, and what a PLC user
// should look at.
#pragma once

#include "document/DeviceUse.h"

#include <string>
#include <vector>

namespace torvale {

// What a PLC user should look at for one device.
enum class FindingKind {
    DoubleCoil,   // driven by OUT in more than one place; items: the places "0,11"
    NeverWritten, // an M, S, T, C or D device read but never given a value
    Presets,      // a timer or counter given two different presets; items: the presets
};

struct Finding {
    FindingKind kind = FindingKind::DoubleCoil;
    Device device;
    std::vector<std::string> items;
};

struct CrossReference {
    std::vector<DeviceUse> uses;   // by device, then row, then column
    std::vector<Finding> findings; // by device: double coils, never written, two presets
    bool doubleCoil = false;       // a device driven by OUT in more than one place
};

CrossReference MakeCrossReference(const RowList& rows, const EditorState& editor);

// "double-coil Y0 0,11 3,11", "never-written M5", "presets T0 K10 K20".
std::string FindingLine(const Finding& finding);

// What a use does at its place: "contact", "coil K10", "PLS", "box-result".
std::string RoleText(const DeviceUse& use);

// "X0 0 0 contact", "T0 2 11 coil K10", "M3 4 11 PLS": device, row, column,
// role and what the cell adds, one place a line.
std::string UseLine(const DeviceUse& use);

// Every use line, then every finding line.
std::string CrossReferenceText(const CrossReference& reference);

} // namespace torvale
