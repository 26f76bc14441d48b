// The cross-reference of a ladder: every device with each place and role, and what a PLC user
// should look at.
#include "document/CrossReference.h"

#include <algorithm>

namespace torvale {
namespace {

std::string Place(const DeviceUse& use) {
    return std::to_string(use.row) + "," + std::to_string(use.column);
}

} // namespace

CrossReference MakeCrossReference(const RowList& rows, const EditorState& editor) {
    CrossReference reference;
    reference.uses = DeviceUses(rows, editor);
    std::stable_sort(
        reference.uses.begin(), reference.uses.end(),
        [](const DeviceUse& a, const DeviceUse& b) { return DeviceBefore(a.device, b.device); });
    const auto& uses = reference.uses;
    for (auto first = uses.begin(); first != uses.end();) {
        const auto last = std::find_if(first, uses.end(), [&](const DeviceUse& use) {
            return !(use.device == first->device);
        });
        const std::string name = first->device.Name();
        std::vector<const DeviceUse*> coils;
        std::vector<std::string> presets;
        bool written = false, read = false;
        for (auto use = first; use != last; ++use) {
            written = written || WritesDevice(use->role);
            read = read || !WritesDevice(use->role);
            if (use->role == DeviceRole::Coil) {
                coils.push_back(&*use);
                if (!use->detail.empty() &&
                    std::find(presets.begin(), presets.end(), use->detail) == presets.end())
                    presets.push_back(use->detail);
            }
        }
        if (coils.size() > 1) {
            std::string line = "double-coil " + name;
            for (const DeviceUse* coil : coils) {
                line += ' ';
                line += Place(*coil);
            }
            reference.findings.push_back(line);
            reference.doubleCoil = true;
        }
        // Inputs come from the terminals and outputs are seen outside; the rest only from the
        // ladder.
        if (read && !written && first->device.type != 'X' && first->device.type != 'Y')
            reference.findings.push_back("never-written " + name);
        if (presets.size() > 1) {
            std::string line = "presets " + name;
            for (const std::string& preset : presets)
                line += " " + preset;
            reference.findings.push_back(line);
        }
        first = last;
    }
    return reference;
}

std::string UseLine(const DeviceUse& use) {
    std::string line =
        use.device.Name() + " " + std::to_string(use.row) + " " + std::to_string(use.column) + " ";
    if (use.role == DeviceRole::Function)
        line += use.detail;
    else {
        line += RoleName(use.role);
        if (!use.detail.empty()) line += " " + use.detail;
    }
    return line;
}

std::string CrossReferenceText(const CrossReference& reference) {
    std::string text;
    for (const DeviceUse& use : reference.uses)
        text += UseLine(use) + "\n";
    for (const std::string& finding : reference.findings)
        text += finding + "\n";
    return text;
}

} // namespace torvale
