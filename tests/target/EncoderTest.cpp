#include "target/Encoder.h"
#include "document/SplitFields.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

Instruction Parse(const std::string& text) {
    return SplitFields(text, ' ');
}

Encoding EncodeOne(const std::string& text) {
    return EncodeInstructionList({Parse(text)});
}

} // namespace

TEST(Encoder, EveryInstructionGivesItsBytes) {
    const struct {
        const char* instruction;
        ByteCode bytes;
    } cases[] = {
        {"END", {86}},
        {"LD X0", {1, 0}},
        {"AND M63", {3, 95}},
        {"ORF C31", {16, 223}},
        {"LDP X007", {7, 7}},
        {"LDI Y15", {2, 31}},
        {"ANI S63", {4, 159}},
        {"OR T0", {5, 160}},
        {"ORI X1", {6, 1}},
        {"LDF X2", {8, 2}},
        {"ANDP X3", {13, 3}},
        {"ANDF X4", {14, 4}},
        {"ORP X5", {15, 5}},
        {"LD D5", {1, 255}},
        {"OUT Y1", {9, 17}},
        {"OUT T2 K100", {9, 162, 0, 100}},
        {"OUT C1 #300", {9, 193, 1, 44}},
        {"OUT C1 D3", {77, 193, 3}},
        {"SET M0", {10, 32}},
        {"SET X0", {10, 255}},
        {"RST D4", {85, 4}},
        {"RST T0", {11, 160}},
        {"RST X0", {11, 255}},
        {"PLS Y0", {17, 16}},
        {"PLF M1", {18, 33}},
        {"MC N0", {21, 224}},
        {"MCR N7", {22, 231}},
        {"INV", {12}},
        {"ANB", {19}},
        {"ORB", {20}},
        {"MPS", {23}},
        {"MRD", {24}},
        {"MPP", {25}},
        {"NOP", {26}},
        {"LD> D1 #300", {58, 1, 1, 44}},
        {"AND<> D2 D3", {36, 2, 3}},
        {"OR>= D0 #5", {74, 0, 0, 5}},
        {"CMP D0 #-1", {76, 0, 255, 255}},
        {"CMP D0 D1 M0", {56, 0, 1}},
        {"MOV #-1 D2", {75, 255, 255, 2}},
        {"MOV D1 D2", {45, 1, 2}},
        {"ADD D0 D1 D2", {46, 0, 1, 2}},
        {"WXOR D0 #65535 D1", {84, 0, 255, 255, 1}},
        {"SUB D0 #65536 D1", {79, 0, 0, 0, 1}},
        {"MUL D1 D2 D3", {48, 1, 2, 3}},
        {"DIV D1 #2 D3", {81, 1, 0, 2, 3}},
        {"WAND D0 D1 D2", {53, 0, 1, 2}},
        {"WOR D0 #0010 D2", {83, 0, 0, 10, 2}},
        {"INC D9", {50, 9}},
        {"DEC D255", {51, 255}},
        {"NEG D0", {52, 0}},
    };
    for (const auto& c : cases) {
        const Encoding encoding = EncodeOne(c.instruction);
        EXPECT_FALSE(encoding.error) << c.instruction << ": " << encoding.error.value_or("");
        EXPECT_EQ(encoding.byteCode, c.bytes) << c.instruction;
    }
}

TEST(Encoder, WhatCannotBeEncodedStopsWithAReason) {
    const struct {
        const char* instruction;
        const char* reason;
    } cases[] = {
        {"LD X1A", "'X1A' is not a valid integer value"},
        {"LD X", "'X' is not a valid integer value"},
        {"OUT T2 K1.5", "'K1.5' is not a valid integer value"},
        {"LD X20", "'X20' lies outside X0 to X15"},
        {"AND M300", "'M300' lies outside M0 to M63"},
        {"MC N8", "'N8' lies outside N0 to N7"},
        {"LD X-1", "'X-1' lies outside X0 to X15"},
        {"INC D256", "'D256' lies outside the registers D0 to D255"},
        {"LD= X0 D1", "'X0' is not a register"},
        {"MOV D1 X2", "'X2' is not a register"},
        {"INC X0", "'X0' is not a register"},
        {"ADD D0 #1 M2", "'M2' is not a register"},
        {"LD", "operand 1 is missing"},
        {"OUT T1", "operand 2 is missing"},
        {"CMP D0", "operand 2 is missing"},
        {"ROR D0 D1", "ROR has no byte code"},
        {"SHL D0 D1", "SHL has no byte code"},
        {"ld X0", "ld has no byte code"},
        // A selecting operand or device of no known kind: the instruction
        // cannot be left out, or the controller runs another program.
        {"LD= D0 K5",
         "the second operand 'K5' is neither a register D0 to D255 nor a constant with '#'"},
        {"CMP D0 X1", "the second operand 'X1' is neither"},
        {"ADD D0 K5 D1", "the second operand 'K5' is neither"},
        {"MOV K100 D0",
         "the source 'K100' is neither a register D0 to D255 nor a constant with '#'"},
        {"OUT X0", "OUT cannot write 'X0': its device is none of Y, M, S, T and C"},
        {"OUT N0", "OUT cannot write 'N0'"},
        {"OUT D0", "OUT cannot write 'D0'"},
        {"OUT T1 M5",
         "the preset 'M5' is neither a register D0 to D255 nor a constant with '#' or 'K'"},
        {"LD X\xEF\xBB\xBF"
         "1",
         "'X\\xEF\\xBB\\xBF1' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        const Encoding encoding = EncodeOne(c.instruction);
        ASSERT_TRUE(encoding.error) << c.instruction;
        EXPECT_NE(encoding.error->find(c.reason), std::string::npos) << *encoding.error;
        EXPECT_NE(encoding.error->find(std::string("step 0, ") + c.instruction), std::string::npos)
            << *encoding.error;
    }
}

const char* const CmpWarning =
    "CMP has no result in the byte code and does nothing on the controller; use the compare "
    "contacts (LD=, LD>, LD<, LD<>, LD<=, LD>=) instead";

TEST(Encoder, AnOperandOfARefusedLetterActsOnNothingAndIsReported) {
    const struct {
        const char* instruction;
        ByteCode bytes;
        const char* warning; // nullptr: no warning
    } cases[] = {
        {"SET T0", {10, 255}, "SET cannot set T devices; it acts on nothing"},
        {"LD D5", {1, 255}, "LD cannot read D devices; it acts on nothing"},
        {"RST X0", {11, 255}, "RST cannot reset X devices; it acts on nothing"},
        {"PLF S1", {18, 255}, "PLF cannot pulse S devices; it acts on nothing"},
        {"MC M0", {21, 255}, "MC cannot use M devices; it acts on nothing"},
        {"AND #5", {3, 255}, "AND cannot read '#5', which is no device; it acts on nothing"},
        {"SET M0", {10, 32}, nullptr},
        {"RST D4", {85, 4}, nullptr},
        // CMP has no result in the byte code, whatever its operands.
        {"CMP D1 D2 M0", {56, 1, 2}, CmpWarning},
        {"CMP D1 #300 D5", {76, 1, 1, 44}, CmpWarning},
        {"LD= D1 D2", {27, 1, 2}, nullptr},
    };
    for (const auto& c : cases) {
        const Encoding encoding = EncodeInstructionList({Parse("LD X0"), Parse(c.instruction)});
        EXPECT_FALSE(encoding.error) << c.instruction;
        EXPECT_EQ(ByteCode(encoding.byteCode.begin() + 2, encoding.byteCode.end()), c.bytes)
            << c.instruction;
        if (!c.warning) {
            EXPECT_TRUE(encoding.warnings.empty()) << c.instruction;
            continue;
        }
        ASSERT_EQ(encoding.warnings.size(), 1u) << c.instruction;
        EXPECT_EQ(encoding.warnings[0], "step 1, " + std::string(c.instruction) + ": " + c.warning);
    }
}

TEST(Encoder, StopsAtTheFailingStepAndRepeatsExactly) {
    const std::vector<Instruction> list = {Parse("LD X0"), Parse("OUT Y0"), Parse("LD X1A"),
                                           Parse("END")};
    const Encoding encoding = EncodeInstructionList(list);
    EXPECT_EQ(encoding.byteCode, (ByteCode{1, 0, 9, 16}));
    ASSERT_TRUE(encoding.error);
    EXPECT_EQ(*encoding.error, "step 2, LD X1A: 'X1A' is not a valid integer value");

    // Nothing of the failed encoding stays behind for the next one.
    const std::vector<Instruction> good = {Parse("LD X0"), Parse("OUT Y0"), Parse("END")};
    const Encoding next = EncodeInstructionList(good);
    EXPECT_FALSE(next.error);
    EXPECT_EQ(next.byteCode, (ByteCode{1, 0, 9, 16, 86}));
}
