// A set of bit devices and registers: one flag a bit address (0 to 255) and one a register.
#pragma once

#include <array>
#include <cstdint>

namespace torvale {

struct DeviceSet {
    std::array<std::uint64_t, 4> bits{};
    std::array<std::uint64_t, 4> registers{};

    void AddBit(int address) { bits[(address >> 6) & 3] |= std::uint64_t{1} << (address & 63); }
    void AddRegister(int number) {
        registers[(number >> 6) & 3] |= std::uint64_t{1} << (number & 63);
    }
    bool HasBit(int address) const { return bits[(address >> 6) & 3] >> (address & 63) & 1; }
    bool HasRegister(int number) const { return registers[(number >> 6) & 3] >> (number & 63) & 1; }
};

} // namespace torvale
