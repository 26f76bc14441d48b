// Any file the soft controller is given: refused with a message, or byte code
// that scans inside the controller's memory; any core that is not refused
// takes a program into its user area.
#include "document/Error.h"
#include "runtime/ProgramLoader.h"
#include "runtime/ScanEngine.h"
#include "target/FirmwareImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvale;
    const Bytes file(data, data + size);
    try {
        ScanEngine engine(LoadProgramForController(file));
        for (int scan = 0; scan < 3; ++scan)
            engine.Scan(10);
    } catch (const TorvaleError&) {
    }

    // The same bytes as a core: refused, warned about, or made an image of an END program.
    try {
        RequireCoreImage(file, "core");
    } catch (const TorvaleError&) {
        return 0;
    }
    (void)ShortCoreWarning(file, "core");
    const Bytes end = ProgramBytes({86});
    const auto image = PlaceUserProgram(file, end);
    if (!image || image->size() < static_cast<std::size_t>(UserAreaOffset) + end.size() ||
        (*image)[UserAreaOffset] != end[0])
        std::abort();
    // The image may still begin like a program file (a cut one given as the
    // core), so the loader may take it either way; it must answer all the same.
    try {
        (void)LoadProgramForController(*image);
    } catch (const TorvaleError&) {
    }
    return 0;
}
