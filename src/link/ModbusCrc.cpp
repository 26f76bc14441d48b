// The CRC tables are worked out once from the polynomial, so no hand-typed entry can be wrong.
#include "link/ModbusCrc.h"

namespace torvale {
namespace {

constexpr ModbusCrcTables MakeTables() {
    ModbusCrcTables tables{};
    for (int index = 0; index < 256; ++index) {
        std::uint16_t crc = static_cast<std::uint16_t>(index);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
        tables.high[index] = static_cast<std::uint8_t>(crc >> 8);
        tables.low[index] = static_cast<std::uint8_t>(crc & 0xFF);
    }
    return tables;
}

constexpr ModbusCrcTables Tables = MakeTables();

} // namespace

const ModbusCrcTables& CrcTables() {
    return Tables;
}

std::uint16_t ModbusCrc(const std::uint8_t* bytes, std::size_t count) {
    std::uint8_t high = 0xFF;
    std::uint8_t low = 0xFF;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t index = low ^ bytes[i];
        low = high ^ Tables.low[index];
        high = Tables.high[index];
    }
    return static_cast<std::uint16_t>(high << 8 | low);
}

} // namespace torvale
