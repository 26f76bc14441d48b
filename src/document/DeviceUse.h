// Which devices a cell uses, in which role: the one reading find, cross-reference and the build
// share.
#pragma once

#include "document/Ladder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvale {

// A device named by an operand: its letter (X Y M S T C D) and number;
// "X001" and "X1" are the same device.
struct Device {
    char type = 'X';
    long number = 0;
    std::string Name() const {
        std::string name(1, type);
        name += std::to_string(number);
        return name;
    }
    friend bool operator==(const Device&, const Device&) = default;
};

// Devices sort X, Y, M, S, T, C, D, then by number; DeviceOrder gives that order as one number.
bool DeviceBefore(const Device& a, const Device& b);
std::uint64_t DeviceOrder(const Device& device);

// The device an operand names, or nothing for a constant, a mnemonic or any other text.
std::optional<Device> ParseDevice(std::string_view operand);

enum class DeviceRole {
    Contact,   // read by a contact
    Compare,   // read by a compare contact
    Coil,      // written by OUT
    Set,       // SET
    Reset,     // RST
    Function,  // PLS, PLF, INC, DEC and the other function coils
    BoxSource, // read by an instruction box
    BoxResult, // written by an instruction box
    Preset,    // a register given as a timer's or counter's preset (OUT T0 D5)
};

// The role's word in lists, one word: "contact", "coil", "SET", "box-operand"...
const char* RoleName(DeviceRole role);
// True for the roles that give a device its value.
bool WritesDevice(DeviceRole role);

// One operand slot of a cell, as its instruction names it.
struct OperandSlot {
    int slot = 0; // 0 to 3 of the cell's operand field
    DeviceRole role = DeviceRole::Contact;
    bool device = true;           // false: written into the instruction, read as no device
    bool leftOutWhenZero = false; // an optional operand: a "0" slot is not written
};

// The operands of a cell of one kind, in the order its instruction lists them:
// the one reading of which slots a cell has, for the build and for the devices.
struct CellOperands {
    bool mnemonicInSlot0 = false; // function coils and boxes: slot 0 names the instruction
    int count = 0;
    std::array<OperandSlot, 3> entries{};
    const OperandSlot* begin() const { return entries.data(); }
    const OperandSlot* end() const { return entries.data() + count; }
};

// By the kind and, for function coils and boxes, the mnemonic in slot 0.
CellOperands OperandsOf(int kind, std::string_view mnemonic);

struct OperandUse {
    int slot; // 0 to 3 of the cell's operand field
    DeviceRole role;
};

// The operand slots a cell of this kind reads as devices or presets, given its
// slots as the compiler reads them (slot 0 of a function coil or box is its mnemonic).
std::vector<OperandUse> OperandUses(int kind, const std::vector<std::string>& operandSlots);

// One use of a device at a cell.
struct DeviceUse {
    Device device;
    std::string operand; // as written in the cell
    int row = 0, column = 0;
    DeviceRole role = DeviceRole::Contact;
    // A function coil's mnemonic ("PLS"); an OUT coil's preset ("K10"), when it has one.
    std::string detail;
};

// Every device use of the program rows, row by row, column by column.
std::vector<DeviceUse> DeviceUses(const RowList& rows, const EditorState& editor);
// The device uses of one row's text, as program row `row`, added to uses.
void AddRowDeviceUses(std::string_view rowText, int row, std::vector<DeviceUse>& uses);

} // namespace torvale
