// Reads controller byte code into instructions, with the operand lengths of the encoder's tables.
#include "runtime/ByteCodeReader.h"

#include "document/Error.h"
#include "runtime/Opcodes.h"
#include "target/RuntimeCore.h"

#include <array>
#include <string>

namespace torvale {
namespace {

constexpr std::uint8_t Unknown = 0xFF;

constexpr std::array<std::uint8_t, 256> BuildFormTable() {
    std::array<std::uint8_t, 256> forms{};
    forms.fill(Unknown);
    auto set = [&](int opcode, OperandForm form) {
        forms[opcode] = static_cast<std::uint8_t>(form);
    };
    for (int op : {op::LD, op::LDI, op::AND, op::ANI, op::OR, op::ORI, op::LDP, op::LDF, op::ANDP,
                   op::ANDF, op::ORP, op::ORF, op::SET, op::RST, op::PLS, op::PLF, op::MC, op::MCR})
        set(op, OperandForm::Bit);
    for (int op : {op::INV, op::ANB, op::ORB, op::MPS, op::MRD, op::MPP, op::NOP, op::END})
        set(op, OperandForm::None);
    set(op::OUT, OperandForm::Out);
    set(op::OUT_REG, OperandForm::BitRegister);
    for (int opcode = op::CompareRegFirst; opcode <= op::CompareRegLast; ++opcode)
        set(opcode, OperandForm::TwoRegisters);
    for (int opcode = op::CompareConstFirst; opcode <= op::CompareConstLast; ++opcode)
        set(opcode, OperandForm::RegisterConst);
    set(op::CMP_REG, OperandForm::TwoRegisters);
    set(op::CMP_CONST, OperandForm::RegisterConst);
    set(op::MOV_REG, OperandForm::TwoRegisters);
    set(op::MOV_CONST, OperandForm::ConstRegister);
    for (int op : {op::ADD, op::SUB, op::MUL, op::DIV, op::WAND, op::WOR, op::WXOR})
        set(op, OperandForm::ThreeRegisters);
    for (int op : {op::ADD_K, op::SUB_K, op::MUL_K, op::DIV_K, op::WAND_K, op::WOR_K, op::WXOR_K})
        set(op, OperandForm::RegConstReg);
    for (int op : {op::INC, op::DEC, op::NEG, op::RST_D})
        set(op, OperandForm::Register);
    return forms;
}

constexpr std::array<std::uint8_t, 256> FormTable = BuildFormTable();

std::int16_t Constant(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(high << 8 | low));
}

TorvaleError Bad(std::size_t offset, const std::string& what) {
    return TorvaleError("bad byte code at offset " + std::to_string(offset) + ": " + what);
}

ByteInstruction Decode(OperandForm form, std::size_t offset, const std::uint8_t* bytes) {
    ByteInstruction in;
    in.offset = static_cast<std::uint16_t>(offset);
    in.opcode = bytes[0];
    const std::uint8_t* o = bytes + 1;
    switch (form) {
    case OperandForm::None:
        break;
    case OperandForm::Bit:
    case OperandForm::Register:
        in.a = o[0];
        break;
    case OperandForm::Out:
        in.a = o[0];
        if (OperandLength(form, o[0]) == 3) in.k = Constant(o[1], o[2]);
        break;
    case OperandForm::BitRegister:
    case OperandForm::TwoRegisters:
        in.a = o[0], in.b = o[1];
        break;
    case OperandForm::RegisterConst:
        in.a = o[0], in.k = Constant(o[1], o[2]);
        break;
    case OperandForm::ConstRegister:
        in.k = Constant(o[0], o[1]), in.b = o[2];
        break;
    case OperandForm::ThreeRegisters:
        in.a = o[0], in.b = o[1], in.c = o[2];
        break;
    case OperandForm::RegConstReg:
        in.a = o[0], in.k = Constant(o[1], o[2]), in.c = o[3];
        break;
    }
    return in;
}

} // namespace

bool IsEdgeOpcode(std::uint8_t opcode) {
    return opcode == op::LDP || opcode == op::LDF || (opcode >= op::ANDP && opcode <= op::ORF);
}

bool OpcodeKnown(std::uint8_t opcode) {
    return FormTable[opcode] != Unknown;
}

OperandForm FormOf(std::uint8_t opcode) {
    return static_cast<OperandForm>(FormTable[opcode]);
}

std::size_t OperandLength(OperandForm form, std::uint8_t firstOperand) {
    switch (form) {
    case OperandForm::None:
        return 0;
    case OperandForm::Bit:
    case OperandForm::Register:
        return 1;
    case OperandForm::Out:
        return firstOperand >= BaseT && firstOperand < BaseN ? 3 : 1;
    case OperandForm::BitRegister:
    case OperandForm::TwoRegisters:
        return 2;
    case OperandForm::RegisterConst:
    case OperandForm::ConstRegister:
    case OperandForm::ThreeRegisters:
        return 3;
    case OperandForm::RegConstReg:
        return 4;
    }
    return 0;
}

std::vector<ByteInstruction> ReadByteCode(std::span<const std::uint8_t> code) {
    const std::size_t end = std::min(code.size(), MaxByteCodeLength);
    std::vector<ByteInstruction> program;
    std::size_t offset = 0;
    int edges = 0;
    while (offset < end) {
        const std::uint8_t opcode = code[offset];
        if (!OpcodeKnown(opcode))
            throw Bad(offset, "opcode " + std::to_string(opcode) + " is in no table");
        const OperandForm form = FormOf(opcode);
        const std::size_t remain = end - offset - 1;
        const std::size_t needed = OperandLength(form, remain > 0 ? code[offset + 1] : 0);
        if (needed > remain)
            throw Bad(offset, "opcode " + std::to_string(opcode) + " needs " +
                                  std::to_string(needed) +
                                  (needed == 1 ? " operand byte, " : " operand bytes, ") +
                                  std::to_string(remain) + (remain == 1 ? " remains" : " remain"));
        if (IsEdgeOpcode(opcode) && ++edges > MaxEdgeInstructions)
            throw Bad(offset, "opcode " + std::to_string(opcode) + " is edge instruction " +
                                  std::to_string(edges) + ", past the " +
                                  std::to_string(MaxEdgeInstructions) + " a controller keeps");
        program.push_back(Decode(form, offset, code.data() + offset));
        if (opcode == op::END) return program;
        offset += 1 + needed;
    }
    if (program.empty()) throw Bad(0, "no END");
    const ByteInstruction& last = program.back();
    throw Bad(last.offset, "no END within " + std::to_string(MaxByteCodeLength) +
                               " bytes after opcode " + std::to_string(last.opcode));
}

} // namespace torvale
