// The cross-reference of a ladder: every device with each place and role, and what a PLC user
// should look at.
#include "document/CrossReference.h"

#include <algorithm>
#include <cstdint>

namespace torvale {
namespace {

std::string Place(const DeviceUse& use) {
    return std::to_string(use.row) + "," + std::to_string(use.column);
}

} // namespace

CrossReference MakeCrossReference(const RowList& rows, const EditorState& editor) {
    CrossReference reference;
    std::vector<DeviceUse> found = DeviceUses(rows, editor);
    // Sorted by the device's order, then by the use's place in the ladder's order:
    // two numbers a use, which keeps a long ladder's sort cheap.
    std::vector<std::pair<std::uint64_t, std::size_t>> keys;
    keys.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        keys.emplace_back(DeviceOrder(found[i].device), i);
    std::sort(keys.begin(), keys.end());
    reference.uses.reserve(found.size());
    for (const auto& key : keys)
        reference.uses.push_back(std::move(found[key.second]));

    const auto& uses = reference.uses;
    for (auto first = uses.begin(); first != uses.end();) {
        const auto last = std::find_if(first, uses.end(), [&](const DeviceUse& use) {
            return !(use.device == first->device);
        });
        std::vector<std::string> coils, presets;
        bool written = false, read = false;
        for (auto use = first; use != last; ++use) {
            written = written || WritesDevice(use->role);
            read = read || !WritesDevice(use->role);
            if (use->role == DeviceRole::Coil) {
                coils.push_back(Place(*use));
                if (!use->detail.empty() &&
                    std::find(presets.begin(), presets.end(), use->detail) == presets.end())
                    presets.push_back(use->detail);
            }
        }
        const Device device = first->device;
        if (coils.size() > 1) {
            reference.findings.push_back({FindingKind::DoubleCoil, device, std::move(coils)});
            reference.doubleCoil = true;
        }
        // Inputs come from the terminals and outputs are seen outside; the rest only from the
        // ladder.
        if (read && !written && device.type != 'X' && device.type != 'Y')
            reference.findings.push_back({FindingKind::NeverWritten, device, {}});
        if (presets.size() > 1)
            reference.findings.push_back({FindingKind::Presets, device, std::move(presets)});
        first = last;
    }
    return reference;
}

std::string FindingLine(const Finding& finding) {
    static const char* const words[] = {"double-coil", "never-written", "presets"};
    std::string line = words[static_cast<int>(finding.kind)];
    line += ' ';
    line += finding.device.Name();
    for (const std::string& item : finding.items)
        line += ' ' + item;
    return line;
}

std::string RoleText(const DeviceUse& use) {
    if (use.role == DeviceRole::Function) return use.detail;
    std::string text = RoleName(use.role);
    if (!use.detail.empty()) text += " " + use.detail;
    return text;
}

std::string UseLine(const DeviceUse& use) {
    return use.device.Name() + " " + std::to_string(use.row) + " " + std::to_string(use.column) +
           " " + RoleText(use);
}

std::string CrossReferenceText(const CrossReference& reference) {
    std::string text;
    for (const DeviceUse& use : reference.uses)
        text += UseLine(use) + "\n";
    for (const Finding& finding : reference.findings)
        text += FindingLine(finding) + "\n";
    return text;
}

} // namespace torvale
