// The soft controller's answers to the debug requests, by the table of docs/runtime.md.
#include "runtime/DebugResponder.h"

#include "target/RuntimeCore.h"

namespace torvale {
namespace {

void PutValue(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

bool ReadOne(const ScanEngine& engine, std::uint8_t kind, std::uint8_t number,
             std::int32_t& value) {
    const ControllerMemory& memory = engine.Memory();
    switch (static_cast<RegisterKind>(kind)) {
    case RegisterKind::Data:
        value = memory.registers[number];
        return true;
    case RegisterKind::Elapsed:
        if (number >= TimerCount) return false;
        value = memory.elapsedMs[number];
        return true;
    case RegisterKind::Count:
        if (number >= CounterCount) return false;
        value = memory.counts[number];
        return true;
    }
    return false;
}

} // namespace

std::vector<std::uint8_t> AnswerDebugRequest(ScanEngine& engine, const ControllerInfo& info,
                                             const RequestReader& request) {
    const std::uint8_t code = request.Code();
    const std::uint8_t* operands = request.Operands();
    const int count = request.OperandCount();
    ForceTable& forces = engine.Forces();
    auto held = [&] {
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(forces.Count())};
    };
    auto refuse = [&](DebugStatus status) { return AnswerFrame(code, status, {}); };
    auto acknowledge = [&](const std::vector<std::uint8_t>& data) {
        return AnswerFrame(code, DebugStatus::Acknowledged, data);
    };
    auto forcesAnswer = [&](DebugStatus status) {
        return status == DebugStatus::Acknowledged ? acknowledge(held()) : refuse(status);
    };

    switch (static_cast<DebugCode>(code)) {
    case DebugCode::Identify:
        if (count != 0) return refuse(DebugStatus::BadOperand);
        return acknowledge(
            IdentityData({DebugProtocolVersion, UserAreaSize, 0, info.baudRate, forces.Count()}));
    case DebugCode::Force:
        if (count != 2 || operands[1] > 1) return refuse(DebugStatus::BadOperand);
        return forcesAnswer(forces.Force(operands[0], operands[1] == 1));
    case DebugCode::Release:
        if (count != 1) return refuse(DebugStatus::BadOperand);
        return forcesAnswer(forces.Release(operands[0]));
    case DebugCode::ReleaseAll:
        if (count != 0) return refuse(DebugStatus::BadOperand);
        forces.ReleaseAll();
        return acknowledge(held());
    case DebugCode::ListForces: {
        if (count != 0) return refuse(DebugStatus::BadOperand);
        std::vector<std::uint8_t> data = held();
        for (const ForceEntry& entry : forces.List()) {
            data.push_back(static_cast<std::uint8_t>(entry.address));
            data.push_back(entry.on ? 1 : 0);
        }
        return acknowledge(data);
    }
    case DebugCode::WriteRegister:
        if (count != 3) return refuse(DebugStatus::BadOperand);
        engine.WriteRegister(operands[0], static_cast<std::int16_t>(static_cast<std::uint16_t>(
                                              operands[1] << 8 | operands[2])));
        return acknowledge({});
    case DebugCode::ReadRegisters: {
        if (count < 2 || count % 2 != 0 || count > 2 * MaxReadItems)
            return refuse(DebugStatus::BadOperand);
        std::vector<std::uint8_t> data;
        for (int i = 0; i < count; i += 2) {
            std::int32_t value = 0;
            if (!ReadOne(engine, operands[i], operands[i + 1], value))
                return refuse(DebugStatus::BadOperand);
            PutValue(data, value);
        }
        return acknowledge(data);
    }
    }
    return refuse(DebugStatus::UnknownRequest);
}

void ReadAllRegisters(const ScanEngine& engine, LiveValues& values) {
    const struct {
        RegisterKind kind;
        int count;
    } tables[] = {{RegisterKind::Data, RegisterCount},
                  {RegisterKind::Elapsed, TimerCount},
                  {RegisterKind::Count, CounterCount}};
    for (const auto& table : tables)
        for (int n = 0; n < table.count; ++n) {
            std::int32_t value = 0;
            if (ReadOne(engine, static_cast<std::uint8_t>(table.kind), static_cast<std::uint8_t>(n),
                        value))
                values.Set({table.kind, n}, value);
        }
}

std::vector<std::uint8_t> DebugResponder::Take(ScanEngine& engine, std::uint8_t byte) {
    switch (reader_.Take(byte)) {
    case RequestReader::Event::Monitor: {
        const auto reply = MonitorReply(engine);
        return {reply.begin(), reply.end()};
    }
    case RequestReader::Event::Request:
        return AnswerDebugRequest(engine, info_, reader_);
    case RequestReader::Event::None:
        break;
    }
    return {};
}

} // namespace torvale
