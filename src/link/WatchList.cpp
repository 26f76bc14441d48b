// The Watch window's entries, their rows and the lists kept for each program.
#include "link/WatchList.h"

#include "document/DeviceUse.h"
#include "document/Error.h"
#include "document/MessageText.h"
#include "runtime/Signals.h"
#include "target/RuntimeCore.h"

#include <algorithm>
#include <cctype>

namespace torvale {
namespace {

std::vector<std::string> Parts(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r' || c == ';') {
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

int Signal(const std::string& name) {
    std::string why;
    const auto signal = ParseSignal(name, why);
    if (!signal || SignalName(*signal).empty()) throw TorvaleError(why);
    return *signal;
}

// "X0-X7" or "X0-7": every device from the first to the last.
std::vector<int> Range(const std::string& part, std::size_t dash) {
    const std::string first = part.substr(0, dash);
    std::string last = part.substr(dash + 1);
    if (!last.empty() && std::isdigit(static_cast<unsigned char>(last[0])) && !first.empty())
        last.insert(last.begin(), first[0]);
    const int from = Signal(first), to = Signal(last);
    if (std::toupper(static_cast<unsigned char>(first[0])) !=
        std::toupper(static_cast<unsigned char>(last[0])))
        throw TorvaleError(Quoted(part) +
                           " mixes two kinds of device: a range keeps to one letter");
    if (to < from) throw TorvaleError(Quoted(part) + " runs backwards: name the lower one first");
    std::vector<int> devices;
    for (int signal = from; signal <= to; ++signal)
        devices.push_back(signal);
    return devices;
}

std::string Number(std::int32_t value) {
    return std::to_string(value);
}

} // namespace

std::vector<int> ParseWatchEntries(const std::string& text) {
    std::vector<int> devices;
    for (const std::string& part : Parts(text)) {
        const std::size_t dash = part.find('-', 1);
        const std::vector<int> named =
            dash == std::string::npos ? std::vector<int>{Signal(part)} : Range(part, dash);
        for (int signal : named)
            if (std::find(devices.begin(), devices.end(), signal) == devices.end())
                devices.push_back(signal);
    }
    if (devices.empty()) throw TorvaleError("name a device or register, such as X0, D5 or T3");
    return devices;
}

std::vector<int> CellWatchEntries(const RowList& rows, const EditorState& editor, int row,
                                  int column) {
    std::vector<int> devices;
    if (row < 0 || row >= static_cast<int>(rows.size())) return devices;
    // Only the one row is read, so a drag costs the same on a ladder of any length.
    const RowList one{rows[row]};
    EditorState single = editor;
    single.EndLine = 1;
    for (const DeviceUse& use : DeviceUses(one, single)) {
        std::string why;
        const auto signal = ParseSignal(use.device.Name(), why);
        if (use.column == column && signal && !SignalName(*signal).empty() &&
            std::find(devices.begin(), devices.end(), *signal) == devices.end())
            devices.push_back(*signal);
    }
    return devices;
}

std::size_t AddWatchEntries(std::vector<int>& entries, const std::vector<int>& added) {
    std::size_t taken = 0;
    for (int signal : added)
        if (entries.size() < MaxWatchEntries &&
            std::find(entries.begin(), entries.end(), signal) == entries.end()) {
            entries.push_back(signal);
            ++taken;
        }
    return taken;
}

std::string WatchEntriesText(const std::vector<int>& entries) {
    std::string text;
    for (int signal : entries) {
        if (!text.empty()) text += ' ';
        text += SignalName(signal);
    }
    return text;
}

std::vector<int> ReadWatchEntriesText(const std::string& text) {
    std::vector<int> entries;
    for (const std::string& part : Parts(text)) {
        try {
            AddWatchEntries(entries, ParseWatchEntries(part));
        } catch (const TorvaleError&) {
        }
    }
    return entries;
}

std::vector<RegisterRef> WatchedRegisters(const std::vector<int>& entries) {
    std::vector<RegisterRef> refs;
    for (int signal : entries) {
        if (IsRegisterSignal(signal))
            refs.push_back({RegisterKind::Data, signal - RegisterSignalBase});
        else if (signal >= BaseT && signal < BaseT + 32)
            refs.push_back({RegisterKind::Elapsed, signal - BaseT});
        else if (signal >= BaseC && signal < BaseC + 32)
            refs.push_back({RegisterKind::Count, signal - BaseC});
    }
    return refs;
}

bool IsForceableEntry(int signal) {
    return signal >= 0 && signal < ForceableAddresses;
}

bool IsWritableEntry(int signal) {
    return IsRegisterSignal(signal) && signal < SignalCount;
}

WatchRow ShowWatchEntry(int signal, const MonitorImage* image, const LiveValues* values,
                        const std::vector<ForceEntry>& forces) {
    WatchRow row;
    row.device = SignalName(signal);
    const auto registers = WatchedRegisters({signal});
    const bool bit = !IsRegisterSignal(signal);
    if (!image) {
        row.state = std::string(bit ? "-" : "");
        row.value = std::string(registers.empty() ? "" : "-");
        return row;
    }
    if (bit) row.state = std::string(image->states[signal] ? "on" : "off");
    if (!registers.empty()) {
        const auto value = values ? values->Value(registers[0]) : std::nullopt;
        if (!value)
            row.value = std::string(1, '?');
        else if (registers[0].kind == RegisterKind::Elapsed)
            row.value = Number(*value) + " ms";
        else
            row.value = Number(*value);
    }
    for (const ForceEntry& force : forces)
        if (force.address == signal) row.force = std::string(force.on ? "F on" : "F off");
    return row;
}

void KeepWatchList(KeptWatchLists& lists, const std::string& program, const std::string& text) {
    lists.erase(std::remove_if(lists.begin(), lists.end(),
                               [&](const auto& kept) { return kept.first == program; }),
                lists.end());
    if (program.empty() || text.empty()) return;
    lists.insert(lists.begin(), {program, text});
    if (lists.size() > MaxKeptWatchLists) lists.resize(MaxKeptWatchLists);
}

std::string KeptWatchList(const KeptWatchLists& lists, const std::string& program) {
    for (const auto& [name, text] : lists)
        if (name == program) return text;
    return {};
}

} // namespace torvale
