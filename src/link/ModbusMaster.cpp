// The Modbus master's request and its reply check.
#include "link/ModbusMaster.h"

#include "link/ModbusCrc.h"

namespace torvale {
namespace {

std::uint8_t HighByte(std::uint16_t value) {
    return static_cast<std::uint8_t>(value >> 8);
}
std::uint8_t LowByte(std::uint16_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

} // namespace

void SendModbusRequest(ModbusState& state, ByteLink& link, std::uint16_t start,
                       std::uint16_t quantity, std::int64_t nowMs) {
    state.slaveAddress = 1;
    state.functionCode = ModbusReadCoils;
    auto& frame = state.ModbusFrame;
    frame = {state.slaveAddress,
             state.functionCode,
             HighByte(start),
             LowByte(start),
             HighByte(quantity),
             LowByte(quantity),
             0,
             0};
    const std::uint16_t crc = ModbusCrc(frame.data(), 6);
    frame[6] = LowByte(crc);
    frame[7] = HighByte(crc);
    link.Write(frame.data(), frame.size());
    state.Timer2.Start(nowMs, ModbusReplyTimeoutMs);
}

void Timer3Timer(ModbusState& state, ByteLink& link, std::int64_t nowMs) {
    SendModbusRequest(state, link, 0, 2, nowMs);
}

namespace {

ModbusReply CheckReply(ModbusState& state) {
    const auto& frame = state.ModbusFrame;
    if (frame[0] != state.slaveAddress) {
        state.Timer2.Stop();
        return ModbusReply::WrongSlave;
    }
    // A count that leaves no room for the CRC, or more bytes than the frame holds,
    // cannot carry a good CRC; it is refused before anything is read.
    const int count = state.ModbusRxCount;
    bool crcMatches = count >= 2 && count <= static_cast<int>(frame.size());
    if (crcMatches) {
        const std::uint16_t crc = ModbusCrc(frame.data(), count - 2);
        crcMatches = frame[count - 2] == LowByte(crc) && frame[count - 1] == HighByte(crc);
    }
    if (!crcMatches) {
        state.Timer2.Stop();
        return ModbusReply::BadCrc;
    }
    if (frame[1] == state.functionCode) {
        state.Timer2.Stop();
        return ModbusReply::Accepted;
    }
    if (frame[1] == static_cast<std::uint8_t>(state.functionCode + 0x80)) {
        state.Timer2.Stop();
        return ModbusReply::Exception;
    }
    return ModbusReply::OtherFunction;
}

} // namespace

ModbusReply Timer1Timer(ModbusState& state) {
    state.Timer1.Stop();
    state.ModbusBusy = true;
    const ModbusReply reply = CheckReply(state);
    state.ModbusBusy = false;
    state.ModbusRxCount = 0;
    return reply;
}

void Timer2Timer(ModbusState& state) {
    state.Timer2.Stop();
}

} // namespace torvale
