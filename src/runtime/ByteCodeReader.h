// Reads controller byte code into instructions, with the operand lengths of the encoder's tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace torvale {

// The largest program a controller holds: the size of the image's user area.
inline constexpr std::size_t MaxByteCodeLength = 4096;
// Each edge instruction (LDP, LDF, ANDP, ANDF, ORP, ORF) keeps a memory bit of
// its own; the chip has room for this many.
inline constexpr int MaxEdgeInstructions = 1024;

bool IsEdgeOpcode(std::uint8_t opcode);

// How an instruction's operand bytes are laid out after its opcode.
enum class OperandForm : std::uint8_t {
    None,           // INV, ANB, ORB, MPS, MRD, MPP, NOP, END
    Bit,            // a
    Out,            // a; then kH kL when a is a timer or counter (opcode 9)
    BitRegister,    // a m: OUT T/C with its preset in a register (opcode 77)
    Register,       // n: INC, DEC, NEG, RST D
    TwoRegisters,   // n m: compares, CMP, MOV
    RegisterConst,  // n kH kL: compares and CMP against a constant
    ConstRegister,  // kH kL m: MOV of a constant
    ThreeRegisters, // n m d: word instructions
    RegConstReg,    // n kH kL d: word instructions with a constant
};

// The operand form of an opcode, or nothing for an opcode in no table.
bool OpcodeKnown(std::uint8_t opcode);
OperandForm FormOf(std::uint8_t opcode);

// Bytes after the opcode; for Out it depends on the address that follows.
std::size_t OperandLength(OperandForm form, std::uint8_t firstOperand);

// One instruction as read. Fields an instruction has no use for are 0:
// a (or n) is the first operand byte, b (m) the second register,
// c (d) the destination register, k the constant read as signed 16 bits.
struct ByteInstruction {
    std::uint16_t offset = 0;
    std::uint8_t opcode = 0;
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    std::uint8_t c = 0;
    std::int16_t k = 0;
};

// Every instruction from the first byte up to and including END. Bad byte
// code throws TorvaleError naming the byte offset and the opcode: an opcode
// in no table, operands past the end, more than MaxEdgeInstructions edge
// instructions, or no END within MaxByteCodeLength.
std::vector<ByteInstruction> ReadByteCode(std::span<const std::uint8_t> code);

} // namespace torvale
