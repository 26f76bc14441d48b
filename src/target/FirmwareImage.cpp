// The firmware image: a copy of the runtime core with the byte code in its user area.
#include "target/FirmwareImage.h"

#include <algorithm>

namespace torvale {

Bytes ProgramBytes(const ByteCode& byteCode) {
    Bytes program;
    program.reserve(byteCode.size());
    for (int value : byteCode)
        program.push_back(static_cast<std::uint8_t>(value & 0xFF));
    return program;
}

std::optional<Bytes> PlaceUserProgram(Bytes core, const Bytes& program, int offset) {
    if (program.size() > static_cast<std::size_t>(UserAreaSize))
        return std::nullopt;
    const std::size_t start = static_cast<std::size_t>(offset);
    if (core.size() < start)
        core.resize(start, 0xFF);
    if (core.size() < start + program.size())
        core.resize(start + program.size());
    std::copy(program.begin(), program.end(), core.begin() + static_cast<std::ptrdiff_t>(start));
    return core;
}

} // namespace torvale
