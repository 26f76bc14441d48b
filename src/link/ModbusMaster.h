// A Modbus RTU master that reads coils of slave 1. No command starts it and no
// receive path feeds it: it is kept ready, with its three timer handlers, for later use.
#pragma once

#include "link/ByteLink.h"
#include "link/CoreTimer.h"

#include <array>
#include <cstdint>

namespace torvale {

inline constexpr int ModbusSendIntervalMs = 1000; // Timer3
inline constexpr int ModbusCheckIntervalMs = 4;   // Timer1
inline constexpr int ModbusReplyTimeoutMs = 500;  // Timer2
inline constexpr std::uint8_t ModbusReadCoils = 1;

struct ModbusState {
    std::array<std::uint8_t, 8> ModbusFrame{}; // the request, later the reply
    std::uint8_t slaveAddress = 0;
    std::uint8_t functionCode = 0;
    int ModbusRxCount = 0; // reply bytes in ModbusFrame
    bool ModbusBusy = false;

    CoreTimer Timer1; // check the reply
    CoreTimer Timer2; // reply time-out
    CoreTimer Timer3; // send a request
};

// Fills ModbusFrame with a read-coils request of slave 1, writes its 8 bytes and
// starts the reply time-out.
void SendModbusRequest(ModbusState& state, ByteLink& link, std::uint16_t start,
                       std::uint16_t quantity, std::int64_t nowMs);

// The request every Timer3 tick sends: coils 0 and 1.
void Timer3Timer(ModbusState& state, ByteLink& link, std::int64_t nowMs);

enum class ModbusReply { WrongSlave, BadCrc, Accepted, Exception, OtherFunction };

// Checks the ModbusRxCount bytes in ModbusFrame. Only an unknown function code leaves
// the reply time-out running; nothing is done with the data of an accepted reply.
ModbusReply Timer1Timer(ModbusState& state);

// The reply time-out: no retry and no message.
void Timer2Timer(ModbusState& state);

} // namespace torvale
