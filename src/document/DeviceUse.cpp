// Which devices a cell uses, in which role: the one reading find, cross-reference and the build
// share.
#include "document/DeviceUse.h"

#include "document/Integer.h"
#include "document/SplitFields.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace torvale {
namespace {

constexpr const char* DeviceLetters = "XYMSTCD";

int TypeOrder(char type) {
    return static_cast<int>(std::strchr(DeviceLetters, type) - DeviceLetters);
}

// The kind of a cell that starts with plain digits and its '@'; nothing for any other cell.
std::optional<int> LeadingKind(std::string_view cell) {
    int kind = 0;
    for (std::size_t i = 0; i < cell.size() && i < 4; ++i) {
        if (cell[i] == '@') return i > 0 ? std::optional<int>(kind) : std::nullopt;
        if (cell[i] < '0' || cell[i] > '9') return std::nullopt;
        kind = kind * 10 + (cell[i] - '0');
    }
    return std::nullopt;
}

} // namespace

bool DeviceBefore(const Device& a, const Device& b) {
    if (a.type != b.type) return TypeOrder(a.type) < TypeOrder(b.type);
    return a.number < b.number;
}

std::uint64_t DeviceOrder(const Device& device) {
    // A device's number has at most nine digits.
    return static_cast<std::uint64_t>(TypeOrder(device.type)) << 40 |
           static_cast<std::uint64_t>(std::clamp(device.number, 0L, (1L << 40) - 1));
}

std::optional<Device> ParseDevice(std::string_view operand) {
    if (operand.size() < 2 || operand.size() > 10 || !std::strchr(DeviceLetters, operand[0]) ||
        operand[0] == '\0')
        return std::nullopt;
    long number = 0;
    for (char digit : operand.substr(1)) {
        if (!std::isdigit(static_cast<unsigned char>(digit))) return std::nullopt;
        number = number * 10 + (digit - '0');
    }
    return Device{operand[0], number};
}

const char* RoleName(DeviceRole role) {
    switch (role) {
    case DeviceRole::Contact:
        return "contact";
    case DeviceRole::Compare:
        return "compare";
    case DeviceRole::Coil:
        return "coil";
    case DeviceRole::Set:
        return "SET";
    case DeviceRole::Reset:
        return "RST";
    case DeviceRole::Function:
        return "function";
    case DeviceRole::BoxSource:
        return "box-operand";
    case DeviceRole::BoxResult:
        return "box-result";
    case DeviceRole::Preset:
        return "preset";
    }
    return "";
}

bool WritesDevice(DeviceRole role) {
    switch (role) {
    case DeviceRole::Coil:
    case DeviceRole::Set:
    case DeviceRole::Reset:
    case DeviceRole::Function:
    case DeviceRole::BoxResult:
        return true;
    default:
        return false;
    }
}

CellOperands OperandsOf(int kind, std::string_view mnemonic) {
    CellOperands operands;
    auto add = [&](int slot, DeviceRole role, bool device = true, bool leftOutWhenZero = false) {
        operands.entries[static_cast<std::size_t>(operands.count++)] = {slot, role, device,
                                                                        leftOutWhenZero};
    };
    switch (FamilyOf(kind)) {
    case ElementFamily::Contact:
        add(0, DeviceRole::Contact);
        break;
    case ElementFamily::Compare:
        add(0, DeviceRole::Compare);
        add(1, DeviceRole::Compare);
        break;
    case ElementFamily::OutCoil:
        // A timer's or counter's preset; a plain coil's slot reads "0".
        add(0, DeviceRole::Coil);
        add(1, DeviceRole::Preset, true, true);
        break;
    case ElementFamily::FuncCoil:
        operands.mnemonicInSlot0 = true;
        add(1, mnemonic == "SET"   ? DeviceRole::Set
               : mnemonic == "RST" ? DeviceRole::Reset
                                   : DeviceRole::Function);
        break;
    case ElementFamily::WordBox:
        // Every box writes its fourth slot when it holds more than "0"; only the
        // three-operand boxes read it as a device.
        operands.mnemonicInSlot0 = true;
        if (mnemonic == "MOV") {
            add(1, DeviceRole::BoxSource);
            add(2, DeviceRole::BoxResult);
            add(3, DeviceRole::BoxSource, false, true);
        } else if (mnemonic == "ROR" || mnemonic == "ROL" || mnemonic == "SHR" ||
                   mnemonic == "SHL") {
            add(1, DeviceRole::BoxResult);
            add(2, DeviceRole::BoxSource);
            add(3, DeviceRole::BoxSource, false, true);
        } else {
            add(1, DeviceRole::BoxSource);
            add(2, DeviceRole::BoxSource);
            add(3, DeviceRole::BoxResult, true, true);
        }
        break;
    default:
        break;
    }
    return operands;
}

std::vector<OperandUse> OperandUses(int kind, const std::vector<std::string>& slots) {
    std::vector<OperandUse> uses;
    for (const OperandSlot& operand : OperandsOf(kind, slots.empty() ? "" : slots[0]))
        if (operand.device) uses.push_back({operand.slot, operand.role});
    return uses;
}

std::vector<DeviceUse> DeviceUses(const RowList& rows, const EditorState& editor) {
    std::vector<DeviceUse> uses;
    const int last = std::min(editor.EndLine, static_cast<int>(rows.size()));
    for (int row = 0; row < last; ++row)
        AddRowDeviceUses(rows[row], row, uses);
    return uses;
}

void AddRowDeviceUses(std::string_view rowText, int row, std::vector<DeviceUse>& uses) {
    std::array<std::string, OperandSlotCount> slots;
    int column = 0;
    // The row, its cells and their slots are read as SplitFields reads them, without
    // a list for each: a long ladder is read often, after every edit.
    auto readCell = [&](std::string_view cell, bool) {
        const int at = column++;
        if (at >= ColumnCount) return;
        // Most cells are empty or wires: their kind, read up to its '@', says so at once.
        if (const auto kind = LeadingKind(cell); kind && OperandsOf(*kind, {}).count == 0) return;
        int field = 0, kind = KindEmpty;
        std::size_t slotCount = 0;
        ForEachField(cell, '@', [&](std::string_view text, bool) {
            if (field == 0) kind = TryStrToInt(text).value_or(KindEmpty);
            if (field == 2 && OperandsOf(kind, {}).count > 0)
                ForEachField(text, '&', [&](std::string_view slot, bool) {
                    if (slotCount < slots.size()) slots[slotCount] = slot;
                    ++slotCount;
                });
            ++field;
        });
        if (field < 3) return;
        slotCount = std::min(slotCount, slots.size());
        const std::string_view mnemonic = slotCount > 0 ? slots[0] : std::string_view();
        for (const OperandSlot& use : OperandsOf(kind, mnemonic)) {
            if (!use.device || use.slot >= static_cast<int>(slotCount)) continue;
            const std::string& operand = slots[static_cast<std::size_t>(use.slot)];
            const auto device = ParseDevice(operand);
            if (!device) continue;
            std::string detail;
            if (use.role == DeviceRole::Function)
                detail = slots[0];
            else if (use.role == DeviceRole::Coil && slotCount > 1 && slots[1] != "0")
                detail = slots[1];
            uses.push_back({*device, operand, row, at, use.role, detail});
        }
    };
    ForEachField(rowText, ';', readCell);
}

} // namespace torvale
