#include "runtime/ByteCodeReader.h"

#include "document/Error.h"
#include "target/Encoder.h"
#include "target/FirmwareImage.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

Bytes Encode(const std::vector<Instruction>& list) {
    const Encoding encoding = EncodeInstructionList(list);
    EXPECT_FALSE(encoding.error) << *encoding.error;
    return ProgramBytes(encoding.byteCode);
}

std::string RefusalOf(const Bytes& code) {
    try {
        ReadByteCode(code);
    } catch (const TorvaleError& error) {
        return error.what();
    }
    return "(read)";
}

} // namespace

// Every mnemonic the encoder knows, in each of its forms, reads back as one
// instruction with its operands, and the walk lands on END exactly.
TEST(ByteCodeReader, ReadsEveryFormTheEncoderWrites) {
    const struct {
        Instruction instruction;
        ByteInstruction expected; // offset is not compared
    } cases[] = {
        {{"LD", "X0"}, {0, 1, 0}},
        {{"LDI", "Y1"}, {0, 2, 17}},
        {{"AND", "M63"}, {0, 3, 95}},
        {{"ANI", "S0"}, {0, 4, 96}},
        {{"OR", "T0"}, {0, 5, 160}},
        {{"ORI", "C31"}, {0, 6, 223}},
        {{"LDP", "X7"}, {0, 7, 7}},
        {{"LDF", "X8"}, {0, 8, 8}},
        {{"ANDP", "M1"}, {0, 13, 33}},
        {{"ANDF", "M2"}, {0, 14, 34}},
        {{"ORP", "M3"}, {0, 15, 35}},
        {{"ORF", "C31"}, {0, 16, 223}},
        {{"OUT", "Y1"}, {0, 9, 17}},
        {{"OUT", "S63"}, {0, 9, 159}},
        {{"OUT", "T2", "K100"}, {0, 9, 162, 0, 0, 100}},
        {{"OUT", "C1", "#-300"}, {0, 9, 193, 0, 0, -300}},
        {{"OUT", "C1", "D3"}, {0, 77, 193, 3}},
        {{"SET", "M0"}, {0, 10, 32}},
        {{"RST", "T0"}, {0, 11, 160}},
        {{"RST", "D4"}, {0, 85, 4}},
        {{"PLS", "Y0"}, {0, 17, 16}},
        {{"PLF", "M0"}, {0, 18, 32}},
        {{"MC", "N0"}, {0, 21, 224}},
        {{"MCR", "N7"}, {0, 22, 231}},
        {{"INV"}, {0, 12}},
        {{"ANB"}, {0, 19}},
        {{"ORB"}, {0, 20}},
        {{"MPS"}, {0, 23}},
        {{"MRD"}, {0, 24}},
        {{"MPP"}, {0, 25}},
        {{"NOP"}, {0, 26}},
        {{"LD=", "D1", "D2"}, {0, 27, 1, 2}},
        {{"OR>=", "D1", "D2"}, {0, 44, 1, 2}},
        {{"LD>", "D1", "#300"}, {0, 58, 1, 0, 0, 300}},
        {{"AND<>", "D2", "#-1"}, {0, 66, 2, 0, 0, -1}},
        {{"OR>=", "D0", "#32767"}, {0, 74, 0, 0, 0, 32767}},
        {{"CMP", "D0", "D1", "M0"}, {0, 56, 0, 1}},
        {{"CMP", "D0", "#-1"}, {0, 76, 0, 0, 0, -1}},
        {{"MOV", "D1", "D2"}, {0, 45, 1, 2}},
        {{"MOV", "#-2", "D9"}, {0, 75, 0, 9, 0, -2}},
        {{"ADD", "D0", "D1", "D2"}, {0, 46, 0, 1, 2}},
        {{"SUB", "D0", "D1", "D2"}, {0, 47, 0, 1, 2}},
        {{"MUL", "D0", "D1", "D2"}, {0, 48, 0, 1, 2}},
        {{"DIV", "D0", "D1", "D2"}, {0, 49, 0, 1, 2}},
        {{"WAND", "D0", "D1", "D2"}, {0, 53, 0, 1, 2}},
        {{"WOR", "D0", "D1", "D2"}, {0, 54, 0, 1, 2}},
        {{"WXOR", "D0", "D1", "D2"}, {0, 55, 0, 1, 2}},
        {{"ADD", "D0", "#5", "D2"}, {0, 78, 0, 0, 2, 5}},
        {{"SUB", "D0", "#5", "D2"}, {0, 79, 0, 0, 2, 5}},
        {{"MUL", "D0", "#5", "D2"}, {0, 80, 0, 0, 2, 5}},
        {{"DIV", "D0", "#5", "D2"}, {0, 81, 0, 0, 2, 5}},
        {{"WAND", "D0", "#5", "D2"}, {0, 82, 0, 0, 2, 5}},
        {{"WOR", "D0", "#5", "D2"}, {0, 83, 0, 0, 2, 5}},
        {{"WXOR", "D9", "#65535", "D1"}, {0, 84, 9, 0, 1, -1}},
        {{"INC", "D9"}, {0, 50, 9}},
        {{"DEC", "D9"}, {0, 51, 9}},
        {{"NEG", "D255"}, {0, 52, 255}},
    };
    for (const auto& c : cases) {
        const Bytes code = Encode({c.instruction, {"NOP"}, {"END"}});
        const auto program = ReadByteCode(code);
        ASSERT_EQ(program.size(), 3u) << c.instruction[0];
        const ByteInstruction& in = program[0];
        const ByteInstruction& want = c.expected;
        EXPECT_EQ(std::vector<int>({in.opcode, in.a, in.b, in.c, in.k}),
                  std::vector<int>({want.opcode, want.a, want.b, want.c, want.k}))
            << c.instruction[0] << " " << (c.instruction.size() > 1 ? c.instruction[1] : "");
        EXPECT_EQ(program[1].opcode, 26);
        EXPECT_EQ(program[2].offset, code.size() - 1);
    }
}

TEST(ByteCodeReader, OutIsFourBytesOnTimersAndCountersOnly) {
    const struct {
        int address;
        std::size_t length;
    } cases[] = {{16, 2},  {159, 2}, {160, 4}, {191, 4}, {192, 4},
                 {223, 4}, {224, 2}, {255, 2}, {0, 2}};
    for (const auto& c : cases) {
        Bytes code = {9, static_cast<std::uint8_t>(c.address), 26, 26, 86};
        const auto program = ReadByteCode(code);
        ASSERT_GE(program.size(), 2u);
        EXPECT_EQ(program[1].offset, c.length) << "address " << c.address;
    }
}

TEST(ByteCodeReader, BadByteCodeIsRefusedWithItsOffsetAndOpcode) {
    Bytes noEnd(4096, 26);
    Bytes lateEnd(4096, 26);
    lateEnd.push_back(86);
    Bytes manyEdges; // 1025 edge instructions of all six kinds
    for (int i = 0; i < 1025; ++i)
        manyEdges.insert(manyEdges.end(),
                         {static_cast<std::uint8_t>(i % 6 < 2 ? 7 + i % 6 : 11 + i % 6), 0});
    manyEdges.push_back(86);
    const struct {
        const char* name;
        Bytes code;
        const char* message;
    } cases[] = {
        {"opcode in no table", {1, 0, 0, 86}, "bad byte code at offset 2: opcode 0 is in no table"},
        {"an opcode past 86", {26, 87, 86}, "bad byte code at offset 1: opcode 87 is in no table"},
        {"operands past the end",
         {1, 0, 78, 1, 2},
         "bad byte code at offset 2: opcode 78 needs 4 operand bytes, 2 remain"},
        {"a timer OUT cut short",
         {9, 160, 0},
         "bad byte code at offset 0: opcode 9 needs 3 operand bytes, 2 remain"},
        {"a lone opcode at the end",
         {26, 1},
         "bad byte code at offset 1: opcode 1 needs 1 operand byte, 0 remain"},
        {"empty", {}, "bad byte code at offset 0: no END"},
        {"no END",
         {1, 0, 9, 16},
         "bad byte code at offset 2: no END within 4096 bytes after opcode 9"},
        {"no END in the user area", noEnd,
         "bad byte code at offset 4095: no END within 4096 bytes after opcode 26"},
        {"END only past 4096 bytes", lateEnd,
         "bad byte code at offset 4095: no END within 4096 bytes after opcode 26"},
        {"more edge instructions than memories", manyEdges,
         "bad byte code at offset 2048: opcode 15 is edge instruction 1025, past the 1024 a "
         "controller keeps"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefusalOf(c.code), c.message) << c.name;
    manyEdges.erase(manyEdges.end() - 3, manyEdges.end() - 1);
    EXPECT_EQ(ReadByteCode(manyEdges).size(), 1025u) << "1024 edge instructions and END run";
}

TEST(ByteCodeReader, BytesAfterEndAreNotRead) {
    const auto program = ReadByteCode(Bytes{26, 86, 0, 255, 99});
    ASSERT_EQ(program.size(), 2u);
    Bytes full(4095, 26);
    full.push_back(86);
    EXPECT_EQ(ReadByteCode(full).size(), 4096u);
}
