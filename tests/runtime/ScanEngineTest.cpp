#include "runtime/ScanEngine.h"
#include "runtime/ProgramLoader.h"
#include "runtime/TestScript.h"

#include "LadderText.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace torvale;

namespace {

struct Scenario {
    const char* name;
    std::vector<std::string> ladder;
    const char* script;
    std::vector<int> opcodesUsed; // the byte code must hold these, so the rule is really exercised
};

// Runs the script on the built ladder at a 10 ms scan; "" when every expectation held.
std::string Failure(const Scenario& s) {
    const Bytes code = ByteCodeOfRows(test::Ladder(s.ladder));
    for (int opcode : s.opcodesUsed)
        if (std::find(code.begin(), code.end(), opcode) == code.end())
            return "opcode " + std::to_string(opcode) + " is not in the byte code";
    ScanEngine engine(ReadByteCode(code));
    const ScriptOutcome outcome = RunTestScript(engine, ParseTestScript(s.script), 10);
    if (outcome.passed) return "";
    return "line " + std::to_string(outcome.failed->line) + " '" + outcome.failed->text +
           "': seen " + outcome.seen + ", expected " + outcome.expected;
}

const Scenario Scenarios[] = {
    {"self-holding circuit",
     {"X0 !X1 - - - - - - - - - (Y0)", "|Y0 . . . . . . . . . . ."},
     R"(expect Y0 off
        set X0 on
        scan 1
        expect Y0 on
        set X0 off
        scan 5
        expect Y0 on      # holds itself
        set X1 on
        scan 1
        expect Y0 off
        set X1 off
        scan 3
        expect Y0 off)",
     {}},
    {"series and parallel through ANB: (X0 or X3) and X1 and (X4 or X2)",
     {"X0 X1 X4 - - - - - - - - (Y0)", "|X3 |. |X2 . . . . . . . . ."},
     R"(set X0 on
        set X1 on
        scan 1
        expect Y0 off
        set X2 on
        scan 1
        expect Y0 on
        set X0 off
        scan 1
        expect Y0 off
        set X3 on
        scan 1
        expect Y0 on
        set X1 off
        scan 1
        expect Y0 off)",
     {19}},
    {"parallel through ORB: (X0 and X1 or X3 and X2) and X4",
     {"X0 X1 X4 - - - - - - - - (Y0)", "X3 |X2 . . . . . . . . . ."},
     R"(set X4 on
        set X0 on
        set X2 on
        scan 1
        expect Y0 off
        set X3 on
        scan 1
        expect Y0 on
        set X4 off
        scan 1
        expect Y0 off
        set X4 on
        set X3 off
        set X1 on
        scan 1
        expect Y0 on)",
     {20}},
    {"MPS, MRD and MPP share one branch point over three outputs",
     {"X0 - - X2 - - - - - - - (Y0)", ". . |. X1 - - - - - - - (Y1)",
      ". . |. !X2 - - - - - - - (Y2)"},
     R"(set X1 on
        set X2 on
        scan 1
        expect Y0 off
        expect Y1 off
        expect Y2 off
        set X0 on
        scan 1
        expect Y0 on
        expect Y1 on
        expect Y2 off
        set X2 off
        scan 1
        expect Y0 off
        expect Y1 on
        expect Y2 on)",
     {23, 24, 25}},
    {"rising and falling contacts close for one scan",
     {"^X0 - - - - - - - - - - (Y0)", "_X0 - - - - - - - - - - (Y1)"},
     R"(set X0 on
        scan 1
        expect Y0 on
        expect Y1 off
        scan 1
        expect Y0 off
        set X0 off
        scan 1
        expect Y1 on
        expect Y0 off
        scan 1
        expect Y1 off)",
     {7, 8}},
    {"a timer reaches its preset only after its time and resets when its rung goes off",
     {"X0 - - - - - - - - - - (T0,K10)", "T0 - - - - - - - - - - (Y0)"},
     R"(set X0 on
        wait 1000ms       # the turn-on scan counts 0 ms, the 99 after it 990 ms
        expect T0 off
        wait 10ms
        expect T0 on
        expect Y0 on
        set X0 off
        scan 1
        expect T0 off
        set X0 on
        wait 500ms
        expect T0 off     # started again from zero
        wait 500ms
        expect T0 off
        wait 10ms
        expect T0 on)",
     {}},
    {"a timer with its preset in a register",
     {"!M63 - - - - - - - - - - {MOV,#3,D0}", "X0 - - - - - - - - - - (T1,D0)"},
     R"(set X0 on
        wait 300ms
        expect T1 off
        wait 10ms
        expect T1 on)",
     {77}},
    {"a counter counts rising edges to its preset; RST clears it",
     {"X0 - - - - - - - - - - (C0,K3)", "X1 - - - - - - - - - - [RST,C0]",
      "C0 - - - - - - - - - - (Y0)"},
     R"(set X0 on
        scan 5
        set X0 off
        scan 1
        set X0 on
        scan 1
        set X0 off
        scan 1
        expect C0 off     # two rising edges so far
        set X0 on
        scan 1
        expect C0 on
        expect Y0 on
        set X0 off
        scan 2
        expect C0 on      # the count stays while the rung is off
        set X1 on
        scan 1
        expect C0 off
        expect Y0 off
        set X1 off
        set X0 on
        scan 1
        expect C0 off)",
     {}},
    {"SET and RST hold a bit",
     {"X0 - - - - - - - - - - [SET,M0]", "X1 - - - - - - - - - - [RST,M0]",
      "M0 - - - - - - - - - - (Y0)"},
     R"(set X0 on
        scan 1
        set X0 off
        scan 3
        expect M0 on
        expect Y0 on
        set X1 on
        scan 1
        expect M0 off
        set X1 off
        scan 1
        expect Y0 off)",
     {10, 11}},
    {"PLS and PLF are on for one scan",
     {"X0 - - - - - - - - - - [PLS,M0]", "X0 - - - - - - - - - - [PLF,M1]"},
     R"(set X0 on
        scan 1
        expect M0 on
        expect M1 off
        scan 1
        expect M0 off
        scan 5
        expect M0 off
        set X0 off
        scan 1
        expect M1 on
        expect M0 off
        scan 1
        expect M1 off)",
     {17, 18}},
    {"MC and MCR switch a block off: coils off, timers reset, counts and SET bits kept",
     {"X0 - - - - - - - - - - [MC,N0]", "X1 - - - - - - - - - - (Y0)",
      "X1 - - - - - - - - - - (T0,K100)", "X2 - - - - - - - - - - (C0,K1)",
      "X3 - - - - - - - - - - [SET,M0]", "X4 - - - - - - - - - - [MCR,N0]",
      "X1 - - - - - - - - - - (Y1)"},
     R"(set X1 on
        set X2 on
        scan 3
        expect Y0 off
        expect Y1 on      # after MCR the block's power no longer matters
        expect C0 off
        set X0 on
        scan 1
        expect Y0 on
        expect C0 on
        set X3 on
        scan 1
        expect M0 on
        set X3 off
        set X0 off
        scan 1
        expect Y0 off
        expect C0 on
        expect M0 on
        expect T0 off
        set X0 on
        wait 9990ms
        expect T0 off
        set X0 off
        scan 1
        set X0 on
        wait 9990ms
        expect T0 off     # the block's switch-off reset the timer
        wait 10ms
        expect T0 off
        wait 10ms
        expect T0 on)",
     {21, 22}},
    {"compares are signed, against registers and constants",
     {"!M63 - - - - - - - - - - {MOV,#-5,D0}", "!M63 - - - - - - - - - - {MOV,#3,D1}",
      "<D0,D1 - - - - - - - - - - (Y0)", ">=D0,#-5 - - - - - - - - - - (Y1)",
      "<>D0,#-5 - - - - - - - - - - (Y2)", "X0 =D0,#-5 - - - - - - - - - (Y3)",
      "X1 - - - - - - - - - - (Y4)", "|>D1,#2 . . . . . . . . . . ."},
     R"(scan 1
        expect D0 = -5
        expect Y0 on      # -5 is below 3, though 65531 is not
        expect Y1 on
        expect Y2 off
        expect Y3 off
        expect Y4 on      # 3 > 2 in parallel with X1
        set X0 on
        scan 1
        expect Y3 on)",
     {29, 62, 60, 63, 70}},
    {"MOV and INC act on every scan while the rung is on",
     {"X0 - - - - - - - - - - {INC,D0}", "X0 - - - - - - - - - - {MOV,D0,D5}"},
     R"(set X0 on
        scan 4
        expect D0 = 4
        expect D5 = 4
        set X0 off
        scan 4
        expect D0 = 4)",
     {45, 50}},
};

// A word box behind one contact: "X0 - ... {MOV,#5,D0}".
std::string BoxRow(const std::string& contact, const std::string& box) {
    std::string row = contact;
    row.append(" - - - - - - - - - - {").append(box).append("}");
    return row;
}

std::string Constant(int value) {
    std::string text = "#";
    text.append(std::to_string(value));
    return text;
}

// One scan with X0 on, which loads the registers, then one with only X1 on,
// which runs the box under test.
void LoadThenRunBox(ScanEngine& engine) {
    engine.SetInput(0, true);
    engine.Scan(10);
    engine.SetInput(0, false);
    engine.SetInput(1, true);
    engine.Scan(10);
}

} // namespace

TEST(ScanEngine, LadderScenarios) {
    for (const Scenario& s : Scenarios)
        EXPECT_EQ(Failure(s), "") << s.name;
}

// Each word instruction from a register and from a constant, with the wrap at
// 16 bits and the destination kept on a division by zero.
TEST(ScanEngine, WordInstructionsWrapAndSurviveDivisionByZero) {
    const struct {
        const char* box;
        int left, right, before, after;
    } cases[] = {
        {"ADD", 32767, 1, 0, -32768},
        {"ADD", -32768, -1, 0, 32767},
        {"SUB", -32768, 1, 0, 32767},
        {"SUB", 5, 7, 0, -2},
        {"MUL", 300, 300, 0, 24464},
        {"MUL", -4, 5, 0, -20},
        {"DIV", -7, 2, 0, -3},
        {"DIV", -32768, -1, 0, -32768},
        {"DIV", 100, 0, 77, 77},
        {"WAND", 0x0FF0, -256, 0, 0x0F00},
        {"WOR", 0x00F0, 0x0F00, 0, 0x0FF0},
        {"WXOR", -1, 0x00FF, 0, -256},
    };
    for (const auto& c : cases)
        for (bool constant : {false, true}) {
            const std::string right = constant ? Constant(c.right) : std::string("D1");
            const std::string box = std::string(c.box).append(",D0,").append(right).append(",D2");
            const auto ladder = test::Ladder({BoxRow("!M63", "MOV," + Constant(c.left) + ",D0"),
                                              BoxRow("!M63", "MOV," + Constant(c.right) + ",D1"),
                                              BoxRow("X0", "MOV," + Constant(c.before) + ",D2"),
                                              BoxRow("X1", box)});
            ScanEngine engine(ReadByteCode(ByteCodeOfRows(ladder)));
            LoadThenRunBox(engine);
            EXPECT_EQ(engine.Register(2), c.after) << box << " with D0 = " << c.left;
        }
}

TEST(ScanEngine, IncDecNegWrap) {
    const struct {
        const char* box;
        int before, after;
    } cases[] = {{"INC", 32767, -32768},
                 {"DEC", -32768, 32767},
                 {"NEG", -32768, -32768},
                 {"NEG", 5, -5},
                 {"INC", -1, 0}};
    for (const auto& c : cases) {
        const auto ladder = test::Ladder({BoxRow("X0", "MOV," + Constant(c.before) + ",D3"),
                                          BoxRow("X1", std::string(c.box).append(",D3"))});
        ScanEngine engine(ReadByteCode(ByteCodeOfRows(ladder)));
        LoadThenRunBox(engine);
        EXPECT_EQ(engine.Register(3), c.after) << c.box << " " << c.before;
    }
}

// Byte code the encoder never writes still runs by the stated rules.
TEST(ScanEngine, HandWrittenByteCodeFollowsTheRules) {
    const struct {
        const char* name;
        Bytes code;
        std::vector<int> on, off;
    } cases[] = {
        {"address 255 reads off and takes no write",
         {2, 255, 9, 16, 10, 255, 1, 255, 9, 17, 86},
         {16},
         {17, 255}},
        {"N devices read off", {1, 224, 9, 16, 86}, {}, {16}},
        {"ANB and ORB on an empty block stack read off",
         {19, 9, 16, 2, 0, 20, 9, 17, 86},
         {17},
         {16}},
        {"MPP on an empty branch stack reads off", {2, 0, 25, 9, 16, 86}, {}, {16}},
        {"INV turns the accumulator", {2, 0, 12, 9, 16, 12, 9, 17, 86}, {17}, {16}},
        {"CMP changes nothing: the accumulator stays on",
         {2, 0, 56, 0, 1, 76, 0, 0, 5, 9, 16, 86},
         {16},
         {}},
        {"MC on a device other than N does nothing", {1, 0, 21, 32, 2, 0, 9, 16, 86}, {16}, {}},
        {"an off MC level switches off what follows until MCR",
         {1, 0, 21, 224, 2, 1, 9, 16, 22, 224, 2, 1, 9, 17, 86},
         {17},
         {16}},
        {"nested levels: MCR N0 also closes N1",
         {2, 0, 21, 224, 1, 0, 21, 225, 22, 224, 2, 1, 9, 16, 86},
         {16},
         {}},
    };
    for (const auto& c : cases) {
        ScanEngine engine(ReadByteCode(c.code));
        engine.Scan(10);
        for (int address : c.on)
            EXPECT_TRUE(engine.Bit(address)) << c.name << ": address " << address;
        for (int address : c.off)
            EXPECT_FALSE(engine.Bit(address)) << c.name << ": address " << address;
    }
}

TEST(ScanEngine, BlockStackKeepsSixteenEntriesAndDropsTheOldest) {
    // LDI X0 puts on in the accumulator; each LD X0 pushes it down and loads
    // off; as many ORBs fold the stack back. Sixteen entries keep the on
    // value, a seventeenth push drops it.
    for (int pushes : {16, 17}) {
        Bytes code = {2, 0};
        for (int i = 0; i < pushes; ++i)
            code.insert(code.end(), {1, 0});
        code.insert(code.end(), static_cast<std::size_t>(pushes), 20);
        code.insert(code.end(), {9, 16, 86});
        ScanEngine engine(ReadByteCode(code));
        engine.Scan(10);
        EXPECT_EQ(engine.Bit(16), pushes == 16) << pushes << " pushes";
    }
}

TEST(ScanEngine, MonitorReplyCarriesStatesThenRegistersHighByteFirst) {
    const auto ladder =
        test::Ladder({"X0 - - - - - - - - - - {MOV,#-2,D0}",
                      "X0 - - - - - - - - - - {MOV,#258,D83}", "X0 - - - - - - - - - - (Y0)"});
    ScanEngine engine(ReadByteCode(ByteCodeOfRows(ladder)));
    engine.SetInput(0, true);
    engine.Scan(10);
    const auto reply = MonitorReply(engine);
    EXPECT_EQ(reply[1], 0x01); // X0
    EXPECT_EQ(reply[3], 0x01); // Y0
    EXPECT_EQ(reply[28], 0xFF);
    EXPECT_EQ(reply[29], 0xFE);
    EXPECT_EQ(reply[194], 0x01);
    EXPECT_EQ(reply[195], 0x02);
    MonitorImage decoded;
    DecodeReply(reply.data(), decoded);
    EXPECT_EQ(decoded.states, engine.States().states);
}

// Each edge instruction compares with its own last run, not with the end of
// the previous scan: before the coil that drives it, it fires one scan late.
TEST(ScanEngine, EdgesCompareWithTheirOwnLastRun) {
    // LDP M1 OUT Y0 | LDF M1 OUT Y3 | LD X0 OUT M1 | LDP M1 OUT Y1 | LD X1 ANDP X0 OUT Y2
    const Bytes code = {7, 33, 9, 16, 8, 33, 9,  19, 1, 0,  9, 33,
                        7, 33, 9, 17, 1, 1,  13, 0,  9, 18, 86};
    ScanEngine engine(ReadByteCode(code));
    const struct {
        bool x0, x1;
        std::vector<int> on;
    } scans[] = {
        {true, false, {17}}, // the LDP after OUT M1 fires at once
        {true, true, {16}}, // the one before it one scan late; ANDP X0 ran with A off and saw X0 on
        {true, true, {}},       {false, true, {}}, // M1 goes off after LDF M1 ran...
        {false, false, {19}},                      // ...so it falls a scan late
        {true, true, {17, 18}},                    // X0 rises under X1
    };
    int scan = 0;
    for (const auto& s : scans) {
        engine.SetInput(0, s.x0);
        engine.SetInput(1, s.x1);
        engine.Scan(10);
        ++scan;
        for (int y = 16; y < 20; ++y) {
            const bool expected = std::find(s.on.begin(), s.on.end(), y) != s.on.end();
            EXPECT_EQ(engine.Bit(y), expected) << "scan " << scan << ": Y" << y - 16;
        }
    }
}

// A timer counts from 0 on the scan its condition turns on, whatever that
// scan's time; the first scan's time is 0 however long power-on took.
TEST(ScanEngine, TimersCountFromTheirTurnOnScan) {
    const Bytes code = {1, 0, 9,   160, 0, 5, 2,
                        0, 9, 161, 0,   1, 86}; // LD X0 OUT T0 K5, LDI X0 OUT T1 K1
    ScanEngine engine(ReadByteCode(code));
    engine.Scan(5000);
    EXPECT_FALSE(engine.Bit(161)) << "T1 on from power-on: the first scan counts 0 ms";
    engine.Scan(99);
    EXPECT_FALSE(engine.Bit(161));
    engine.Scan(1);
    EXPECT_TRUE(engine.Bit(161));
    engine.SetInput(0, true);
    engine.Scan(600);
    EXPECT_FALSE(engine.Bit(160)) << "a 600 ms scan does not close K5 on the scan it starts";
    EXPECT_FALSE(engine.Bit(161));
    engine.Scan(600);
    EXPECT_TRUE(engine.Bit(160));
}
