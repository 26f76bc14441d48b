// chip_scan_time: the runtime core's scan time on the simulated STC89C58RD+ (s51 at
// 11.0592 MHz), in machine cycles: each instruction family's cost, and whole
// programs of 4096 bytes, with the inputs off and on.
// Usage: chip_scan_time [CORE.bin CORE.map]   (run from the build folder; needs s51;
// without arguments the core image this build made)
#include "../tests/chip/Ucsim.h"

#include "io/FileIO.h"
#include "target/FirmwareImage.h"
#include "target/IntelHex.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

using namespace torvale;
using namespace torvale::test;

namespace {

constexpr double ClocksPerMachineCycle = 12;
constexpr double MachineCyclesPerMs = 11059200.0 / 12 / 1000;
constexpr unsigned Scans = 4;
constexpr std::size_t UserArea = 4096;

struct Core {
    Bytes image;
    unsigned scanAddress = 0;
};

// The byte code of lead, then unit repeated while it fits before a final END
// (at most limit times).
Bytes Filled(const Bytes& lead, const Bytes& unit, unsigned* copies = nullptr,
             unsigned limit = UserArea) {
    Bytes code = lead;
    unsigned count = 0;
    while (code.size() + unit.size() < UserArea && count < limit) {
        code.insert(code.end(), unit.begin(), unit.end());
        ++count;
    }
    code.push_back(86);
    if (copies) *copies = count;
    return code;
}

// Machine cycles from the start of one scan to the start of the next, with
// every input pin on (pulled low) or off.
double CyclesPerScan(const Core& core, const Bytes& code, bool inputsOn) {
    const auto image = PlaceUserProgram(core.image, code);
    const std::string hex = WriteIntelHex(*image);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("torvale-chip-scan-" + std::to_string(getpid()) + ".hex"))
                                 .string();
    WriteFileAtomically(path, Bytes(hex.begin(), hex.end()));
    Ucsim simulator(path);
    char first[64], scans[64];
    std::snprintf(first, sizeof first, "run 0 0x%04x", core.scanAddress);
    std::snprintf(scans, sizeof scans, "tbreak 0x%04x %u", core.scanAddress, Scans);
    // X0-X7 on P1, X8-X13 on P3.2-P3.7; P3.0 and P3.1 stay the UART's. The
    // first scan counts for nothing: it runs up to its start.
    simulator.Commands({first, Ucsim::SetPortPins(1, inputsOn ? 0x00 : 0xFF),
                        Ucsim::SetPortPins(3, inputsOn ? 0x03 : 0xFF), scans});
    const std::string output = simulator.Command("run");
    std::filesystem::remove(path);
    if (std::getenv("CHIP_SCAN_TIME_TRACE")) std::fprintf(stderr, "%s\n", output.c_str());
    std::smatch ticks;
    if (!std::regex_search(output, ticks, std::regex(R"(Simulated (\d+) ticks)")))
        throw std::runtime_error("no tick count in: " + output);
    return std::stod(ticks[1].str()) / Scans / ClocksPerMachineCycle;
}

struct Family {
    const char* name;
    Bytes unit;
    unsigned limit = UserArea; // the core keeps the memories of 1024 edge instructions
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 1 && argc != 3) {
        std::fprintf(stderr, "usage: chip_scan_time [CORE.bin CORE.map]\n");
        return 64;
    }
    Core core;
    core.image = ReadWholeFile(argc == 3 ? argv[1] : TORVALE_CORE_IMAGE);
    const Bytes map = ReadWholeFile(argc == 3 ? argv[2] : TORVALE_CORE_MAP);
    core.scanAddress = MapSymbols(std::string(map.begin(), map.end())).at("_Scan");

    // Each family's unit repeated over the user area behind LD X0, which
    // gives the condition: X0's input off, then on. Before it LDI X15 (no
    // pin, always off) sets D0 = -12345 and D1 = 1234 on every scan, so the
    // divisions take their long way.
    const Family families[] = {
        {"LD X0", {1, 0}},
        {"LDI X0", {2, 0}},
        {"AND X0", {3, 0}},
        {"ANI X0", {4, 0}},
        {"OR X0", {5, 0}},
        {"ORI X0", {6, 0}},
        {"OUT Y0", {9, 16}},
        {"OUT M0", {9, 32}},
        {"OUT S40 (S32-S63)", {9, 136}},
        {"LDP X0 (1000 of them)", {7, 0}, 1000},
        {"LDF X0 (1000 of them)", {8, 0}, 1000},
        {"ANDP X0 (1000 of them)", {13, 0}, 1000},
        {"ORF X0 (1000 of them)", {16, 0}, 1000},
        {"SET M0", {10, 32}},
        {"RST M0", {11, 32}},
        {"RST T0", {11, 160}},
        {"RST C0", {11, 192}},
        {"PLS M0", {17, 32}},
        {"PLF M0", {18, 32}},
        {"MC N0 + MCR N0 (a pair)", {21, 224, 22, 224}},
        {"LD X0 + ANB (a pair)", {1, 0, 19}},
        {"MPS + MPP (a pair)", {23, 25}},
        {"LD> D0 D1", {28, 0, 1}},
        {"AND= D0 K0", {63, 0, 0, 0}},
        {"OR< D0 K5", {71, 0, 0, 5}},
        {"CMP D0 D1", {56, 0, 1}},
        {"MOV D0 D1", {45, 0, 1}},
        {"MOV K5 D1", {75, 0, 5, 1}},
        {"ADD D0 D1 D2", {46, 0, 1, 2}},
        {"ADD D0 K1 D2", {78, 0, 0, 1, 2}},
        {"SUB D0 D1 D2", {47, 0, 1, 2}},
        {"MUL D0 D1 D2", {48, 0, 1, 2}},
        {"MUL D0 K300 D2", {80, 0, 1, 44, 2}},
        {"DIV D0 D1 D2", {49, 0, 1, 2}},
        {"DIV D0 K3 D2", {81, 0, 0, 3, 2}},
        {"DIV D0 K0 D2 (by 0)", {81, 0, 0, 0, 2}},
        {"WAND D0 D1 D2", {53, 0, 1, 2}},
        {"WOR D0 K7 D2", {83, 0, 0, 7, 2}},
        {"WXOR D0 D1 D2", {55, 0, 1, 2}},
        {"INC D0", {50, 0}},
        {"DEC D0", {51, 0}},
        {"NEG D0", {52, 0}},
        {"RST D0", {85, 0}},
        {"OUT T0 K10", {9, 160, 0, 10}},
        {"OUT C0 K10", {9, 192, 0, 10}},
        {"OUT T0 D1", {77, 160, 1}},
        {"OUT C0 D1", {77, 192, 1}},
    };
    const Bytes lead = {2, 15, 75, 0xCF, 0xC7, 0, 75, 0x04, 0xD2, 1, 1, 0};
    Bytes leadOnly = lead;
    leadOnly.push_back(86);
    const double emptyOff = CyclesPerScan(core, leadOnly, false);
    const double emptyOn = CyclesPerScan(core, leadOnly, true);
    std::printf("machine cycles an instruction (X0 off / on), over a 4096-byte program\n");
    for (const auto& family : families) {
        unsigned copies = 0;
        const Bytes code = Filled(lead, family.unit, &copies, family.limit);
        const double off = (CyclesPerScan(core, code, false) - emptyOff) / copies;
        const double on = (CyclesPerScan(core, code, true) - emptyOn) / copies;
        std::printf("  %-24s %8.1f %8.1f\n", family.name, off, on);
    }

    const struct {
        const char* name;
        Bytes code;
    } programs[] = {
        {"start-stop (LD OR ANI OUT END, 9 bytes)", {1, 0, 5, 16, 4, 1, 9, 16, 86}},
        {"4096 bytes of contacts and coils (LD AND OR ANI OUT)",
         Filled({}, {1, 0, 3, 1, 5, 32, 4, 2, 9, 33})},
        {"4096 bytes mixed (contacts, timer, compare, MOV, ADD)",
         Filled({}, {1, 0, 3, 1,  9, 16, 1,  2, 9, 160, 0, 10, 58, 0,
                     0, 5, 9, 17, 1, 3,  45, 1, 2, 78,  3, 0,  1,  3})},
    };
    std::printf("\n%-56s %19s %19s\n", "program", "inputs off", "inputs on");
    std::printf("%-56s %12s %6s %12s %6s\n", "", "cycles/scan", "ms", "cycles/scan", "ms");
    for (const auto& program : programs) {
        const double off = CyclesPerScan(core, program.code, false);
        const double on = CyclesPerScan(core, program.code, true);
        std::printf("%-56s %12.0f %6.1f %12.0f %6.1f\n", program.name, off,
                    off / MachineCyclesPerMs, on, on / MachineCyclesPerMs);
    }
}
