// What the chip tests read and compare: a text file whole, and the chip's
// devices and registers against the soft controller's.
#pragma once

#include "SimulatedChip.h"

#include "io/FileIO.h"
#include "runtime/ScanEngine.h"
#include "runtime/TestScript.h"

#include <sstream>
#include <string>

namespace torvale::test {

inline std::string TextOf(const std::string& path) {
    const Bytes bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// "" when the chip's bits and D0-D83 equal the engine's, else the differences.
inline std::string Differences(const ChipState& chip, const ScanEngine& engine) {
    std::ostringstream text;
    for (int address = 0; address < 224; ++address)
        if (chip.Bit(address) != engine.Bit(address))
            text << " " << DeviceName(address) << (chip.Bit(address) ? " on" : " off")
                 << " on the chip";
    for (int n = 0; n < 84; ++n)
        if (chip.registers[n] != engine.Register(n))
            text << " D" << n << " = " << chip.registers[n] << " on the chip, "
                 << engine.Register(n) << " soft";
    return text.str();
}

} // namespace torvale::test
