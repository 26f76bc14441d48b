// Any lines on torvale-sim's console: each gets an answer, a refusal or the
// end, and the controller stays inside its memory.
#include "document/Error.h"
#include "runtime/ByteCodeReader.h"
#include "runtime/DriverCommands.h"
#include "runtime/ScanEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvale;
    // LD X0 OUT Y0 LD X1 ADD D0 #1 D1 END: bits and registers for the commands to read.
    ScanEngine engine(
        ReadByteCode(std::vector<std::uint8_t>{1, 0, 9, 16, 1, 1, 78, 0, 0, 1, 1, 86}));
    ControllerDriver driver(engine);
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::int64_t wallMs = 0;
    std::int64_t stepsAsked = 0;
    for (std::string line; std::getline(lines, line);) {
        // Steps are bounded so one input cannot take long: a line may ask for billions.
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 4, "step") == 0) {
            const long long count = std::atoll(line.c_str() + first + 4);
            stepsAsked += count > 0 ? count : 1;
            if (stepsAsked > 10000) continue;
        }
        try {
            if (RunDriverCommand(driver, line, wallMs).quit) break;
        } catch (const TorvaleError&) {
        }
        wallMs += 7;
        driver.Advance(wallMs, 16);
    }
    return 0;
}
