// Every instruction of the byte code on the chip in s51 beside the soft controller:
// one program that uses them all, driven by a fixed run of input changes.
#include "ChipCompare.h"

#include "io/FileIO.h"
#include "runtime/ByteCodeReader.h"
#include "runtime/ScanEngine.h"
#include "runtime/TestScript.h"
#include "target/FirmwareImage.h"
#include "target/IntelHex.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace torvale;
using namespace torvale::test;

namespace {

// Rungs over inputs X0-X7 into M, T, C and D, each instruction at least once.
// The table keeps its own columns, a rung a line with its mnemonics beside it.
// clang-format off
const Bytes EveryInstruction = {
    1, 0, 9, 32,                                   // LD X0  OUT M0
    7, 1, 9, 33, 8, 1, 9, 34,                      // LDP X1 OUT M1  LDF X1 OUT M2
    1, 2, 13, 3, 16, 4, 14, 5, 15, 6, 9, 35,       // LD X2 ANDP X3 ORF X4 ANDF X5 ORP X6 OUT M3
    1, 0, 10, 36, 1, 1, 11, 36,                    // LD X0 SET M4  LD X1 RST M4
    1, 2, 17, 37, 18, 38,                          // LD X2 PLS M5 PLF M6
    1, 0, 2, 1, 19, 1, 2, 6, 3, 20, 12, 9, 39,     // LD X0 LDI X1 ANB LD X2 ORI X3 ORB INV OUT M7
    1, 3, 23, 3, 4, 9, 40, 24, 4, 5, 9, 41, 25, 9, 42, // MPS AND OUT MRD ANI OUT MPP OUT
    1, 4, 21, 224, 1, 5, 21, 225, 1, 6, 9, 43,     // LD X4 MC N0 LD X5 MC N1 LD X6 OUT M11
    22, 225, 1, 6, 9, 44, 22, 224,                 // MCR N1 LD X6 OUT M12 MCR N0
    1, 7, 9, 160, 0, 3, 1, 7, 9, 192, 0, 2,        // LD X7 OUT T0 K3  LD X7 OUT C0 K2
    1, 6, 11, 192,                                 // LD X6 RST C0
    1, 5, 75, 0, 7, 5, 77, 161, 5, 77, 193, 5,     // LD X5 MOV #7 D5 OUT T1 D5 OUT C1 D5
    7, 0, 50, 0, 7, 1, 51, 1, 7, 2, 52, 0,         // LDP X0 INC D0  LDP X1 DEC D1  LDP X2 NEG D0
    1, 3, 46, 0, 1, 2, 79, 0, 0, 5, 3,             // LD X3 ADD D0 D1 D2  SUB D0 #5 D3
    48, 0, 0, 4, 49, 2, 1, 6, 81, 0, 0, 0, 7,      // MUL D0 D0 D4  DIV D2 D1 D6  DIV D0 #0 D7
    82, 0, 0, 15, 8, 54, 0, 1, 9, 84, 0, 255, 255, 10, // WAND D0 #15 D8  WOR D0 D1 D9  WXOR D0 #-1 D10
    45, 3, 11, 53, 0, 1, 12, 55, 0, 1, 13,         // MOV D3 D11  WAND D0 D1 D12  WXOR D0 D1 D13
    78, 1, 127, 255, 14, 80, 1, 1, 44, 15,         // ADD D1 #32767 D14  MUL D1 #300 D15
    47, 1, 0, 16, 51, 16,                          // SUB D1 D0 D16  DEC D16
    27, 0, 1, 9, 45, 58, 0, 0, 2, 71, 1, 255, 255, 9, 46, // LD= D0 D1 OUT M13  LD> D0 #2 OR< D1 #-1 OUT M14
    1, 0, 36, 0, 2, 67, 3, 0, 0, 44, 4, 5, 9, 47,  // LD X0 AND<> D0 D2 AND<= D3 #0 OR>= D4 D5 OUT M15
    28, 0, 1, 29, 0, 1, 30, 0, 1, 31, 0, 1, 32, 0, 1, 20, 20, 20, 20, 9, 48, // LD> LD< LD<> LD<= LD>= ORB x4
    59, 0, 0, 1, 60, 0, 0, 1, 61, 0, 0, 1, 62, 0, 0, 1, 57, 1, 0, 0, 20, 20, 20, 20, 9, 49, // constant LDs
    1, 7, 33, 0, 1, 34, 0, 1, 35, 0, 1, 37, 0, 1, 38, 0, 1, 9, 50, // AND= .. AND>= (not 36)
    63, 0, 0, 1, 64, 0, 0, 1, 65, 0, 0, 1, 66, 0, 0, 1, 68, 0, 0, 1, 9, 51, // AND constants
    39, 0, 1, 40, 0, 1, 41, 0, 1, 42, 0, 1, 43, 0, 1, 9, 52, // OR= .. OR<=
    69, 0, 0, 1, 70, 0, 0, 1, 72, 0, 0, 1, 73, 0, 0, 1, 74, 0, 0, 1, 9, 53, // OR constants
    56, 0, 1, 76, 0, 0, 3,                         // CMP D0 D1  CMP D0 #3: nothing
    7, 7, 85, 2, 26,                               // LDP X7 RST D2  NOP
    86,                                            // END
};
// clang-format on

} // namespace

TEST(EveryInstruction, TheChipAgreesWithTheSoftControllerAfterEveryStep) {
    TempFolder folder;
    const auto image = PlaceUserProgram(ReadWholeFile(TORVALE_CORE_IMAGE), EveryInstruction);
    ASSERT_TRUE(image);
    const std::string hex = WriteIntelHex(*image), path = folder.Path("every.hex");
    WriteFileAtomically(path, Bytes(hex.begin(), hex.end()));
    const Bytes mapBytes = ReadWholeFile(TORVALE_CORE_MAP);

    ScanEngine engine(ReadByteCode(EveryInstruction));
    SimulatedChip chip(path, std::string(mapBytes.begin(), mapBytes.end()));
    ChipState seen = chip.State();

    // A fixed run: each step changes one input, then runs one scan (for the
    // one-scan pulses and edges) or a while (for the timers). The first steps
    // give D0 and D1 values and X3 on, so the word instructions have work; a
    // seeded random tail mixes the rest.
    struct Step {
        int input;
        bool on;
        unsigned ms;
    };
    std::vector<Step> run = {
        {0, true, 0},    {0, false, 0}, {0, true, 0},  {1, true, 0},  {1, false, 0}, {1, true, 0},
        {3, true, 200},  {2, true, 0},  {2, false, 0}, {0, false, 0}, {0, true, 0},  {5, true, 250},
        {7, true, 400},  {7, false, 0}, {7, true, 0},  {6, true, 0},  {4, true, 0},  {5, false, 0},
        {6, false, 150}, {4, false, 0}, {3, false, 0}, {2, true, 0},  {3, true, 0},
    };
    std::mt19937 random(15);
    for (int i = 0; i < 24; ++i) {
        const int input = static_cast<int>(random() % 8);
        const bool on = random() % 2;
        run.push_back(
            {input, on, random() % 4 == 0 ? static_cast<unsigned>(150 + random() % 250) : 0});
    }
    for (std::size_t step = 0; step < run.size(); ++step) {
        const auto [input, on, ms] = run[step];
        chip.SetInput(input, on);
        engine.SetInput(input, on);
        if (ms > 0)
            chip.RunMilliseconds(ms);
        else
            chip.RunScans(1);
        const ChipState now = chip.State();
        const unsigned scans = static_cast<std::uint16_t>(now.scans - seen.scans);
        const unsigned elapsed = static_cast<std::uint16_t>(now.scanStart - seen.scanStart);
        for (unsigned i = 0; i < scans; ++i)
            engine.Scan(static_cast<std::int32_t>(elapsed * (i + 1) / scans - elapsed * i / scans));
        seen = now;
        ASSERT_EQ(Differences(now, engine), "")
            << "step " << step << ": X" << input << (on ? " on" : " off");
    }
}

// The word instructions at the edges of their rules, each value pair in the
// register and the constant form: signs both ways, -32768 / -1, division by 0
// (Dd keeps the 77 it was given), divisors below and from 256 up, products
// that wrap. One scan with the condition on; every register must agree.
TEST(EveryInstruction, WordInstructionsAgreeAtTheEdgesOfTheirRules) {
    const std::pair<int, int> pairs[] = {
        {-32768, -1}, {-32768, 1},    {32767, -1},      {-7, 2},        {7, -2},
        {-7, -2},     {0, 5},         {5, 0},           {-32768, 0},    {300, 300},
        {-300, 300},  {32767, 256},   {-32768, -32768}, {255, 255},     {256, 255},
        {-30000, 7},  {12345, -1234}, {-1, 32767},      {32767, 32767}, {-20000, 3},
    };
    Bytes code = {2, 15}; // LDI X15: X15 has no pin, so the condition is on
    const auto put = [&code](std::initializer_list<int> bytes) {
        for (int byte : bytes)
            code.push_back(static_cast<std::uint8_t>(byte & 0xFF));
    };
    int d = 2;
    for (const auto& [x, y] : pairs) {
        put({75, x >> 8, x, 0, 75, y >> 8, y, 1});        // MOV Kx D0  MOV Ky D1
        put({75, 0, 77, d, 49, 0, 1, d});                 // MOV K77 Dd  DIV D0 D1 Dd
        put({75, 0, 77, d + 1, 81, 0, y >> 8, y, d + 1}); // MOV K77 Dd+1  DIV D0 Ky Dd+1
        put({48, 0, 1, d + 2, 80, 0, y >> 8, y, d + 3});  // MUL D0 D1 Dd+2  MUL D0 Ky Dd+3
        d += 4;
    }
    code.insert(code.end(), {52, 0, 50, 1, 51, 1, 51, 1, 86}); // NEG D0, INC D1, DEC D1 twice, END

    TempFolder folder;
    const auto image = PlaceUserProgram(ReadWholeFile(TORVALE_CORE_IMAGE), code);
    ASSERT_TRUE(image);
    const std::string hex = WriteIntelHex(*image), path = folder.Path("words.hex");
    WriteFileAtomically(path, Bytes(hex.begin(), hex.end()));
    const Bytes mapBytes = ReadWholeFile(TORVALE_CORE_MAP);
    ScanEngine engine(ReadByteCode(code));
    SimulatedChip chip(path, std::string(mapBytes.begin(), mapBytes.end()));
    chip.RunScans(1);
    engine.Scan(0);
    EXPECT_EQ(Differences(chip.State(), engine), "");
    EXPECT_EQ(engine.Register(2), -32768);     // -32768 / -1
    EXPECT_EQ(engine.Register(2 + 4 * 7), 77); // 5 / 0 leaves Dd
    EXPECT_EQ(engine.Register(2 + 4 * 3), -3); // -7 / 2 toward zero
}
