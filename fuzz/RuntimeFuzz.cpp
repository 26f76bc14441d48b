// Any bytes are refused as byte code with a message, or read and scanned inside the
// controller's memory; as a test script they are refused by line or run.
#include "document/Error.h"
#include "runtime/ByteCodeReader.h"
#include "runtime/ScanEngine.h"
#include "runtime/TestScript.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvale;
    if (size == 0) return 0;
    // The first byte chooses the inputs and the scan time, the rest is the code.
    const std::uint8_t control = data[0];
    try {
        ScanEngine engine(ReadByteCode({data + 1, size - 1}));
        for (int scan = 0; scan < 4; ++scan) {
            engine.SetInput(scan, (control >> scan) & 1);
            engine.Scan((control >> 4) * 50);
        }
        (void)MonitorReply(engine);
    } catch (const TorvaleError&) {
    }
    try {
        const auto steps = ParseTestScript(std::string(reinterpret_cast<const char*>(data), size));
        ScanEngine engine(ReadByteCode(std::vector<std::uint8_t>{1, 0, 9, 16, 1, 0, 50, 3, 86}));
        // Scans are bounded so one input cannot take long: a script may ask for millions.
        std::size_t totalScans = 0;
        for (const auto& step : steps)
            if (step.kind == ScriptStep::Kind::Scan || step.kind == ScriptStep::Kind::Wait)
                totalScans += static_cast<std::size_t>(step.amount);
        if (totalScans <= 10000) (void)RunTestScript(engine, steps, 10);
    } catch (const TorvaleError&) {
    }
    return 0;
}
