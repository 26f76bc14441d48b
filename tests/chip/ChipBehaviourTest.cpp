// The runtime core on the chip in s51: its pins, bad byte code, and the monitor's
// answer to what is and is not a request.
#include "ChipCompare.h"

#include "io/FileIO.h"
#include "target/CoreSettings.h"
#include "target/FirmwareImage.h"
#include "target/IntelHex.h"
#include "target/RuntimeCore.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using namespace torvale;
using namespace torvale::test;

namespace {

Bytes operator+(Bytes left, const Bytes& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// The shipped core with this byte code in its user area, as a HEX file for s51.
std::string ImageWith(const TempFolder& folder, const Bytes& byteCode,
                      const CoreSettings& settings = {}) {
    auto image = PlaceUserProgram(ReadWholeFile(TORVALE_CORE_IMAGE), byteCode);
    PutCoreSettings(*image, settings);
    const std::string hex = WriteIntelHex(*image);
    const std::string path = folder.Path("image.hex");
    WriteFileAtomically(path, Bytes(hex.begin(), hex.end()));
    return path;
}

} // namespace

TEST(ChipBehaviour, EachInputPinDrivesItsOutputPin) {
    TempFolder folder;
    Bytes code; // LD Xn, OUT Yn for X0-X13, the inputs with a pin
    for (std::uint8_t n = 0; n < 14; ++n)
        code.insert(code.end(), {1, n, 9, static_cast<std::uint8_t>(16 + n)});
    code.push_back(86);
    SimulatedChip chip(ImageWith(folder, code), TextOf(TORVALE_CORE_MAP));
    chip.WatchOutputPins();
    chip.RunScans(1);
    EXPECT_EQ(chip.State().port2, 0xFF) << "every output off";
    EXPECT_EQ(chip.State().port0, 0xFF);

    // Output pins are active low: Y0-Y7 on P2, Y8-Y15 on P0.
    const struct {
        int input;
        std::uint8_t port2, port0;
    } cases[] = {
        {0, 0xFE, 0xFF},
        {7, 0x7F, 0xFF},
        {8, 0xFF, 0xFE},
        {13, 0xFF, 0xDF},
    };
    for (const auto& c : cases) {
        chip.SetInput(c.input, true);
        chip.RunScans(2);
        EXPECT_EQ(chip.State().port2, c.port2) << "X" << c.input;
        EXPECT_EQ(chip.State().port0, c.port0) << "X" << c.input;
        EXPECT_TRUE(chip.State().Bit(c.input)) << "X" << c.input;
        chip.SetInput(c.input, false);
        chip.RunScans(2);
        EXPECT_EQ(chip.State().port2, 0xFF) << "X" << c.input;
        EXPECT_EQ(chip.State().port0, 0xFF) << "X" << c.input;
    }
}

TEST(ChipBehaviour, BadByteCodeRunsNoScanButTheMonitorAnswers) {
    const struct {
        const char* what;
        Bytes code;
    } cases[] = {
        {"an opcode in no table", {1, 0, 9, 16, 99, 86}},
        {"no END: 0xFF after the last instruction", {1, 0, 9, 16}},
        {"operands past the user area", Bytes(4095, 26) + Bytes{85}},
        {"1025 edge instructions",
         [] {
             Bytes code;
             for (int i = 0; i < 1025; ++i)
                 code.insert(code.end(), {15, 0});
             return code + Bytes{86};
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        SimulatedChip chip(ImageWith(folder, c.code), TextOf(TORVALE_CORE_MAP), false);
        chip.WatchOutputPins();
        chip.SetInput(0, true);
        chip.RunMilliseconds(20);
        EXPECT_EQ(chip.State().scans, 0);
        EXPECT_EQ(chip.State().port2, 0xFF) << "every output off";
        EXPECT_EQ(chip.State().port0, 0xFF);
        EXPECT_EQ(chip.MonitorReply(), ByteList(196, 0));
    }
}

TEST(ChipBehaviour, OnlyTheRequestIsAnsweredAndTheReplyHasNoPause) {
    TempFolder folder;
    SimulatedChip chip(ImageWith(folder, {1, 0, 9, 16, 86}), TextOf(TORVALE_CORE_MAP));
    for (std::uint8_t other : {0x00, 0xCB, 0xFF})
        EXPECT_EQ(chip.Exchange({other}, 30), ByteList{}) << int(other);

    // 196 bytes of 10 bits at 9600 baud take 204.2 ms; with the request's
    // own 1 ms on the line and a scan before the reply starts, 208 ms leave
    // no room for a pause of 2 ms anywhere in it.
    chip.SetInput(0, true);
    chip.RunScans(2);
    const ByteList reply = chip.Exchange({204}, 208);
    ASSERT_EQ(reply.size(), 196u);
    EXPECT_EQ(reply[1], 0x01) << "X0";
    EXPECT_EQ(reply[3], 0x01) << "Y0";
}

// The reply comes at the rate the image was made for.
TEST(ChipBehaviour, TheMonitorTalksAtTheRateOfTheImage) {
    const struct {
        CoreSettings settings;
        unsigned ms;
    } cases[] = {
        // Not the timer 2 rates (38400 and 115200 at 12 clocks): s51 sends
        // those at half the rate the chip's data sheet gives. s51 hands the
        // line on in bursts, so each gets some room; at 9600 baud the reply
        // would take 204 ms.
        {{57600, ClockMode::TwelveClocks}, 60}, // timer 1 with SMOD: 196 bytes in 34 ms
        {{115200, ClockMode::SixClocks}, 35},   // timer 1 with SMOD at 6 clocks: 17 ms
        {{1200, ClockMode::SixClocks}, 1800},   // 1633 ms
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.settings.baud) +
                     (c.settings.clock == ClockMode::SixClocks ? " 6t" : " 12t"));
        TempFolder folder;
        SimulatedChip chip(ImageWith(folder, {1, 0, 9, 16, 86}, c.settings),
                           TextOf(TORVALE_CORE_MAP), true, c.settings.clock);
        chip.SetInput(0, true);
        chip.RunScans(2);
        const ByteList reply = chip.Exchange({204}, c.ms);
        ASSERT_EQ(reply.size(), 196u);
        EXPECT_EQ(reply[1], 0x01) << "X0";
        EXPECT_EQ(reply[3], 0x01) << "Y0";
    }
}

TEST(ChipBehaviour, TheClockTicksEveryMillisecondWithoutDriftInBothClockModes) {
    for (const ClockMode clock : {ClockMode::TwelveClocks, ClockMode::SixClocks}) {
        TempFolder folder;
        const bool six = clock == ClockMode::SixClocks;
        // At 6 clocks the chip runs on a simulated 22.1184 MHz crystal at 12.
        Ucsim simulator(ImageWith(folder, {1, 0, 9, 16, 86}, {9600, clock}),
                        six ? "22.1184M" : "11.0592M");
        const auto run = [&](unsigned ticks) {
            const auto commands =
                Ucsim::RunUntilFetch(0, 0x000B, ticks); // the tick's interrupt vector
            const auto outputs = simulator.Commands(commands);
            std::smatch clocks;
            const std::regex simulated(R"(Simulated (\d+) ticks)");
            EXPECT_TRUE(std::regex_search(outputs.back(), clocks, simulated)) << outputs.back();
            return std::stoll(clocks[1].str());
        };
        run(1);
        // 5 s at 11.0592 MHz is 55,296,000 clocks; what may differ is only where
        // within an instruction the interrupt of the last tick was taken.
        EXPECT_NEAR(run(5000), six ? 2 * 55296000 : 55296000, 12 * 12) << (six ? "6t" : "12t");
    }
}

// The check of a full user area takes most of half a second: the monitor is
// answered meanwhile, and a timer on from power-on does not get that time.
TEST(ChipBehaviour, TheCheckOfAFullAreaAnswersTheMonitorAndTakesNoTimersTime) {
    TempFolder folder;
    // NOPs, then LDI X15 OUT T0 K1 and LD X0 OUT Y0: 4096 bytes.
    const Bytes code = Bytes(4085, 26) + Bytes{2, 15, 9, 160, 0, 1, 1, 0, 9, 16, 86};
    const std::string image = ImageWith(folder, code);
    {
        SimulatedChip chip(image, TextOf(TORVALE_CORE_MAP), false);
        chip.SetInput(0, true);
        EXPECT_EQ(chip.MonitorReply(), ByteList(196, 0)) << "zeros: nothing has run";
        EXPECT_EQ(chip.State().scans, 0) << "the reply came during the check";
    }
    SimulatedChip chip(image, TextOf(TORVALE_CORE_MAP));
    EXPECT_GT(chip.State().clock, 300) << "the check took its time";
    chip.RunScans(1);
    EXPECT_FALSE(chip.State().Bit(160)) << "T0 K1 counts 0 ms on its first scan";
    chip.RunMilliseconds(100);
    EXPECT_TRUE(chip.State().Bit(160));
}

// A timer stops at 32767 units of 100 ms with no ms over, a counter at 32767:
// limits no other test reaches (an hour of time, 32767 edges), so the chip's
// memory is set just below them. A counter's top bit is its last condition.
TEST(ChipBehaviour, TimersAndCountersStopAtTheirLimits) {
    TempFolder folder;
    // LD X0 OUT T0 K32767  LD X1 OUT C0 K32767
    const Bytes code = {1, 0, 9, 160, 0x7F, 0xFF, 1, 1, 9, 192, 0x7F, 0xFF, 86};
    const Bytes mapBytes = ReadWholeFile(TORVALE_CORE_MAP);
    const auto symbols = MapSymbols(std::string(mapBytes.begin(), mapBytes.end()));
    const unsigned units = symbols.at("_elapsedUnits"), ms = symbols.at("_elapsedMs"),
                   counts = symbols.at("_counts");
    SimulatedChip chip(ImageWith(folder, code), std::string(mapBytes.begin(), mapBytes.end()));
    chip.SetInput(0, true);
    chip.SetInput(1, true);
    chip.RunScans(2);
    ASSERT_FALSE(chip.State().Bit(160));
    ASSERT_FALSE(chip.State().Bit(192));
    const auto set = [&](const char* memory, unsigned address, std::initializer_list<int> bytes) {
        std::ostringstream command;
        command << "set memory " << memory << ' ' << address;
        for (int byte : bytes)
            command << ' ' << byte;
        chip.Simulator().Command(command.str());
    };
    const auto read = [&](const char* memory, unsigned address, unsigned count) {
        return Ucsim::DumpedBytes(chip.Simulator().Command(Ucsim::Dump(memory, address, count)),
                                  address, count);
    };
    // 32766 units and 99 ms, timing; a count of 32766 whose condition was off.
    set("iram", units, {0xFE, 0x7F});
    set("iram", ms, {0x80 | 99});
    set("xram", counts, {0xFE, 0x7F});
    chip.RunMilliseconds(300);
    EXPECT_TRUE(chip.State().Bit(160));
    EXPECT_TRUE(chip.State().Bit(192));
    EXPECT_EQ(read("iram", units, 2), (ByteList{0xFF, 0x7F}));
    EXPECT_EQ(read("iram", ms, 1), (ByteList{0x80}));           // timing, no ms over
    EXPECT_EQ(read("xram", counts, 2), (ByteList{0xFF, 0xFF})); // 32767, condition on
    // One edge more at the limit: the count stays.
    set("xram", counts, {0xFF, 0x7F});
    chip.RunMilliseconds(300);
    EXPECT_EQ(read("iram", units, 2), (ByteList{0xFF, 0x7F}));
    EXPECT_EQ(read("xram", counts, 2), (ByteList{0xFF, 0xFF}));
    EXPECT_TRUE(chip.State().Bit(192));
}
