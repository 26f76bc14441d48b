// Which devices a cell uses, in which role: the one reading find, cross-reference and the build
// share.
#include "document/DeviceUse.h"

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

} // namespace

bool DeviceBefore(const Device& a, const Device& b) {
    if (a.type != b.type) return TypeOrder(a.type) < TypeOrder(b.type);
    return a.number < b.number;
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

std::vector<OperandUse> OperandUses(int kind, const std::vector<std::string>& slots) {
    const std::string mnemonic = slots.empty() ? std::string() : slots[0];
    switch (FamilyOf(kind)) {
    case ElementFamily::Contact:
        return {{0, DeviceRole::Contact}};
    case ElementFamily::Compare:
        return {{0, DeviceRole::Compare}, {1, DeviceRole::Compare}};
    case ElementFamily::OutCoil:
        return {{0, DeviceRole::Coil}, {1, DeviceRole::Preset}};
    case ElementFamily::FuncCoil:
        if (mnemonic == "SET") return {{1, DeviceRole::Set}};
        if (mnemonic == "RST") return {{1, DeviceRole::Reset}};
        return {{1, DeviceRole::Function}};
    case ElementFamily::WordBox:
        if (mnemonic == "MOV") return {{1, DeviceRole::BoxSource}, {2, DeviceRole::BoxResult}};
        if (mnemonic == "ROR" || mnemonic == "ROL" || mnemonic == "SHR" || mnemonic == "SHL")
            return {{1, DeviceRole::BoxResult}, {2, DeviceRole::BoxSource}};
        return {{1, DeviceRole::BoxSource}, {2, DeviceRole::BoxSource}, {3, DeviceRole::BoxResult}};
    default:
        return {};
    }
}

std::vector<DeviceUse> DeviceUses(const RowList& rows, const EditorState& editor) {
    std::vector<DeviceUse> uses;
    const int last = std::min(editor.EndLine, static_cast<int>(rows.size()));
    for (int row = 0; row < last; ++row) {
        const FieldList cells = SplitFields(rows[row], ';');
        for (int column = 0; column < std::min<int>(ColumnCount, cells.size()); ++column) {
            const FieldList fields = SplitFields(cells[column], '@');
            if (fields.size() < 3) continue;
            const int kind = KindAt(rows, editor, row, column);
            const FieldList slots = SplitFields(fields[2], '&');
            for (const OperandUse& use : OperandUses(kind, slots)) {
                if (use.slot >= static_cast<int>(slots.size())) continue;
                const auto device = ParseDevice(slots[use.slot]);
                if (!device) continue;
                std::string detail;
                if (use.role == DeviceRole::Function)
                    detail = slots[0];
                else if (use.role == DeviceRole::Coil && slots.size() > 1 && slots[1] != "0")
                    detail = slots[1];
                uses.push_back({*device, slots[use.slot], row, column, use.role, detail});
            }
        }
    }
    return uses;
}

} // namespace torvale
