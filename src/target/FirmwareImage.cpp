// The firmware image: a copy of the runtime core with the byte code in its user area.
#include "target/FirmwareImage.h"

#include "document/Error.h"
#include "document/MessageText.h"

#include <algorithm>

namespace torvale {

void RequireCoreImage(const Bytes& core, const std::string& name) {
    if (LooksLikeProgramFile(core))
        throw TorvaleError(Quoted(name) + " is a Torvale program file, not a runtime core image (" +
                           CoreImageName + ")");
}

std::optional<std::string> ShortCoreWarning(const Bytes& core, const std::string& name) {
    if (core.size() >= static_cast<std::size_t>(UserAreaOffset)) return std::nullopt;
    return "the core image " + Quoted(name) + " has " + CountOf(core.size(), "byte") +
           ", fewer than the " + std::to_string(UserAreaOffset) +
           " before the user area: it may be no runtime core";
}

Bytes ProgramBytes(const ByteCode& byteCode) {
    Bytes program;
    program.reserve(byteCode.size());
    for (int value : byteCode)
        program.push_back(static_cast<std::uint8_t>(value & 0xFF));
    return program;
}

std::optional<Bytes> PlaceUserProgram(Bytes core, const Bytes& program, int offset) {
    if (program.size() > static_cast<std::size_t>(UserAreaSize)) return std::nullopt;
    const std::size_t start = static_cast<std::size_t>(offset);
    if (core.size() < start) core.resize(start, 0xFF);
    if (core.size() < start + program.size()) core.resize(start + program.size());
    std::copy(program.begin(), program.end(), core.begin() + static_cast<std::ptrdiff_t>(start));
    return core;
}

} // namespace torvale
