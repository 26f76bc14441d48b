// CRC-16/MODBUS (reflected polynomial 0xA001, start 0xFFFF, no final XOR) by the
// usual pair of 256-entry tables, one for each byte of the CRC.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace torvale {

struct ModbusCrcTables {
    std::array<std::uint8_t, 256> high; // goes into the CRC's high byte
    std::array<std::uint8_t, 256> low;  // is folded into the CRC's low byte
};

const ModbusCrcTables& CrcTables();

// The CRC of count bytes; on the wire its low byte goes first.
std::uint16_t ModbusCrc(const std::uint8_t* bytes, std::size_t count);

} // namespace torvale
