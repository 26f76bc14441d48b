// chip_scan_time: the runtime core's scan time on the simulated STC89C58RD+ (s51 at
// 11.0592 MHz), in machine cycles and ms, for a short program and 4096-byte ones.
// Usage: chip_scan_time   (run from the build folder; needs s51)
#include "../tests/chip/Ucsim.h"

#include "io/FileIO.h"
#include "target/FirmwareImage.h"
#include "target/IntelHex.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <unistd.h>

using namespace torvale;
using namespace torvale::test;

namespace {

constexpr double ClocksPerMachineCycle = 12;
constexpr double MachineCyclesPerMs = 11059200.0 / 12 / 1000;
constexpr unsigned Scans = 8;

// The byte code of pattern, repeated while it fits before a final END in 4096 bytes.
Bytes Filled(const Bytes& pattern) {
    Bytes code;
    while (code.size() + pattern.size() < 4096)
        code.insert(code.end(), pattern.begin(), pattern.end());
    code.push_back(86);
    return code;
}

double ClocksPerScan(const Bytes& code, unsigned scanAddress) {
    const auto image = PlaceUserProgram(ReadWholeFile(TORVALE_CORE_IMAGE), code);
    const std::string hex = WriteIntelHex(*image);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("torvale-chip-scan-" + std::to_string(getpid()) + ".hex"))
                                 .string();
    WriteFileAtomically(path, Bytes(hex.begin(), hex.end()));
    Ucsim simulator(path);
    char first[64], scans[64];
    std::snprintf(first, sizeof first, "run 0 0x%04x", scanAddress);
    std::snprintf(scans, sizeof scans, "tbreak 0x%04x %u", scanAddress, Scans);
    simulator.Commands({first, scans});
    const std::string output = simulator.Command("run");
    if (std::getenv("CHIP_SCAN_TIME_TRACE")) std::fprintf(stderr, "%s\n", output.c_str());
    std::smatch ticks;
    if (!std::regex_search(output, ticks, std::regex(R"(Simulated (\d+) ticks)")))
        throw std::runtime_error("no tick count in: " + output);
    std::filesystem::remove(path);
    return std::stod(ticks[1].str()) / Scans;
}

} // namespace

int main() {
    const Bytes map = ReadWholeFile(TORVALE_CORE_MAP);
    const unsigned scan = MapSymbols(std::string(map.begin(), map.end())).at("_Scan");
    const struct {
        const char* name;
        Bytes code;
    } programs[] = {
        {"start-stop (LD OR ANI OUT END, 9 bytes)", {1, 0, 5, 16, 4, 1, 9, 16, 86}},
        {"4096 bytes of contacts and coils (LD AND OR ANI OUT)",
         Filled({1, 0, 3, 1, 5, 32, 4, 2, 9, 33})},
        {"4096 bytes mixed (contacts, timer, compare, MOV, ADD)",
         Filled({1, 0, 3, 1,  9, 16, 1,  2, 9, 160, 0, 10, 58, 0,
                 0, 5, 9, 17, 1, 3,  45, 1, 2, 78,  3, 0,  1,  3})},
    };
    std::printf("%-56s %12s %10s\n", "program", "cycles/scan", "ms/scan");
    for (const auto& program : programs) {
        const double cycles = ClocksPerScan(program.code, scan) / ClocksPerMachineCycle;
        std::printf("%-56s %12.0f %10.2f\n", program.name, cycles, cycles / MachineCyclesPerMs);
    }
}
