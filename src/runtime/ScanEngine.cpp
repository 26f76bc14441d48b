// The soft controller's scan engine: every execution rule of docs/runtime.md in one place.
#include "runtime/ScanEngine.h"

#include "runtime/Opcodes.h"
#include "target/RuntimeCore.h"

#include <algorithm>
#include <atomic>

namespace torvale {
namespace {

bool IsTimer(int address) {
    return address >= BaseT && address < BaseC;
}
bool IsCounter(int address) {
    return address >= BaseC && address < BaseN;
}
bool IsLevel(int address) {
    return address >= BaseN && address < BaseN + MasterControlLevels;
}

std::int16_t Wrap(std::int32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

bool Compare(op::Relation relation, std::int16_t left, std::int16_t right) {
    switch (relation) {
    case op::Relation::Equal:
        return left == right;
    case op::Relation::Greater:
        return left > right;
    case op::Relation::Less:
        return left < right;
    case op::Relation::NotEqual:
        return left != right;
    case op::Relation::LessOrEqual:
        return left <= right;
    case op::Relation::GreaterOrEqual:
        return left >= right;
    }
    return false;
}

} // namespace

ScanEngine::ScanEngine(std::vector<ByteInstruction> program)
    : program_(std::move(program)), writes_(WrittenDevices(program_)), targets_(writes_) {
    for (int x = 0; x < InputCount; ++x)
        targets_.AddBit(BaseX + x);
    static std::atomic<std::uint64_t> made{0};
    registerWrites_ = ++made << 32;
}

// Follows Execute: a write added there belongs here too.
DeviceSet WrittenDevices(const std::vector<ByteInstruction>& program) {
    DeviceSet targets;
    for (const ByteInstruction& in : program) {
        switch (in.opcode) {
        case op::OUT: // a bit, or a timer's or counter's contact
        case op::OUT_REG:
        case op::SET:
        case op::RST:
        case op::PLS:
        case op::PLF:
            if (in.a < BaseN) targets.AddBit(in.a);
            break;
        case op::MOV_REG:
        case op::MOV_CONST:
            targets.AddRegister(in.b);
            break;
        case op::ADD:
        case op::SUB:
        case op::MUL:
        case op::DIV:
        case op::WAND:
        case op::WOR:
        case op::WXOR:
        case op::ADD_K:
        case op::SUB_K:
        case op::MUL_K:
        case op::DIV_K:
        case op::WAND_K:
        case op::WOR_K:
        case op::WXOR_K:
            targets.AddRegister(in.c);
            break;
        case op::INC:
        case op::DEC:
        case op::NEG:
        case op::RST_D:
            targets.AddRegister(in.a);
            break;
        default: // contacts, stacks, compares, MC and MCR write no device
            break;
        }
    }
    return targets;
}

void ScanEngine::SetInput(int number, bool on) {
    if (number < 0 || number >= InputCount || inputs_[number] == on) return;
    inputs_[number] = on;
    inputsTakenBy_ = scans_ + 1;
}

bool ScanEngine::Input(int number) const {
    return number >= 0 && number < InputCount && inputs_[number];
}

void ScanEngine::Scan(std::int32_t scanMs) {
    scanMs_ = scans_ > 0 ? std::max<std::int32_t>(scanMs, 0) : 0;
    ++scans_;
    nextEdge_ = 0;
    for (int x = 0; x < InputCount; ++x)
        memory_.bits[BaseX + x] = inputs_[x];
    forces_.Apply(memory_.bits);
    accumulator_ = false;
    blockStack_ = branchStack_ = 0;
    openLevels_ = levelConditions_ = 0;
    masterPower_ = true;
    for (const ByteInstruction& in : program_) {
        if (in.opcode == op::END) break;
        Execute(in);
    }
}

MonitorImage ScanEngine::States() const {
    MonitorImage image;
    for (int address = 0; address < 224; ++address)
        image.states[address] = memory_.bits[address] != 0;
    return image;
}

void ScanEngine::Push(bool value) {
    blockStack_ = static_cast<std::uint16_t>(blockStack_ << 1 | (accumulator_ ? 1 : 0));
    accumulator_ = value;
}

bool ScanEngine::Edge(bool bit, bool rising) {
    // ReadByteCode lets no more edge instructions through than there are memories.
    std::uint8_t& last =
        memory_.edgeMemory[static_cast<std::size_t>(nextEdge_++ % MaxEdgeInstructions)];
    const bool fired = rising ? bit && !last : !bit && last;
    last = bit;
    return fired;
}

void ScanEngine::WriteBit(int address, bool on) {
    if (address < BaseN && !forces_.IsForced(address)) memory_.bits[address] = on;
}

void ScanEngine::UpdateMasterPower() {
    masterPower_ = (levelConditions_ & openLevels_) == openLevels_;
}

std::int16_t ScanEngine::Source(const ByteInstruction& in, bool constantForm) const {
    return constantForm ? in.k : memory_.registers[in.b];
}

void ScanEngine::OutTimerOrCounter(int address, std::int32_t preset) {
    const bool on = Condition();
    if (IsTimer(address)) {
        const int n = address - BaseT;
        std::int32_t& elapsed = memory_.elapsedMs[n];
        // Time counts from the scan the condition turns on: that scan adds nothing.
        elapsed =
            on && memory_.timerLastCondition[n] ? std::min(elapsed + scanMs_, MaxElapsedMs) : 0;
        memory_.timerLastCondition[n] = on;
        memory_.bits[address] = on && elapsed >= std::max(preset, 0) * TimerUnitMs;
    } else if (IsCounter(address)) {
        const int n = address - BaseC;
        std::int16_t& count = memory_.counts[n];
        if (on && !memory_.counterLastCondition[n] && count < 32767) ++count;
        memory_.counterLastCondition[n] = on;
        memory_.bits[address] = count >= std::max(preset, 1);
    }
}

// Word instructions: operation 0 to 6 is ADD, SUB, MUL, DIV, WAND, WOR, WXOR.
void ScanEngine::WordOperation(const ByteInstruction& in, int operation, bool constantForm) {
    if (!Condition()) return;
    const std::int32_t left = memory_.registers[in.a];
    const std::int32_t right = Source(in, constantForm);
    std::int16_t& destination = memory_.registers[in.c];
    switch (operation) {
    case 0:
        destination = Wrap(left + right);
        break;
    case 1:
        destination = Wrap(left - right);
        break;
    case 2:
        destination = Wrap(left * right);
        break;
    case 3:
        if (right != 0) destination = Wrap(left / right);
        break;
    case 4:
        destination = Wrap(left & right);
        break;
    case 5:
        destination = Wrap(left | right);
        break;
    case 6:
        destination = Wrap(left ^ right);
        break;
    }
}

void ScanEngine::Execute(const ByteInstruction& in) {
    const int a = in.a;
    const int opcode = in.opcode;
    const bool bit = memory_.bits[a] != 0;
    // Every edge instruction updates its memory on every run, whatever A is.
    const bool isEdge = IsEdgeOpcode(static_cast<std::uint8_t>(opcode));
    const bool rising = opcode == op::LDP || opcode == op::ANDP || opcode == op::ORP;
    const bool edge = isEdge && Edge(bit, rising);

    const bool registerCompare = opcode >= op::CompareRegFirst && opcode <= op::CompareRegLast;
    const bool constantForm = opcode >= op::CompareConstFirst && opcode <= op::CompareConstLast;
    if (registerCompare || constantForm) {
        const int index = opcode - (constantForm ? op::CompareConstFirst : op::CompareRegFirst);
        const bool result = Compare(static_cast<op::Relation>(index % 6), memory_.registers[in.a],
                                    Source(in, constantForm));
        if (index < 6)
            Push(result);
        else if (index < 12)
            accumulator_ = accumulator_ && result;
        else
            accumulator_ = accumulator_ || result;
        return;
    }

    switch (opcode) {
    case op::LD:
        Push(bit);
        break;
    case op::LDI:
        Push(!bit);
        break;
    case op::AND:
        accumulator_ = accumulator_ && bit;
        break;
    case op::ANI:
        accumulator_ = accumulator_ && !bit;
        break;
    case op::OR:
        accumulator_ = accumulator_ || bit;
        break;
    case op::ORI:
        accumulator_ = accumulator_ || !bit;
        break;
    case op::LDP:
    case op::LDF:
        Push(edge);
        break;
    case op::ANDP:
    case op::ANDF:
        accumulator_ = accumulator_ && edge;
        break;
    case op::ORP:
    case op::ORF:
        accumulator_ = accumulator_ || edge;
        break;
    case op::INV:
        accumulator_ = !accumulator_;
        break;
    case op::ANB:
        accumulator_ = (blockStack_ & 1) && accumulator_;
        blockStack_ >>= 1;
        break;
    case op::ORB:
        accumulator_ = (blockStack_ & 1) || accumulator_;
        blockStack_ >>= 1;
        break;
    case op::MPS:
        branchStack_ = static_cast<std::uint16_t>(branchStack_ << 1 | (accumulator_ ? 1 : 0));
        break;
    case op::MRD:
        accumulator_ = branchStack_ & 1;
        break;
    case op::MPP:
        accumulator_ = branchStack_ & 1;
        branchStack_ >>= 1;
        break;
    case op::OUT:
        if (IsTimer(a) || IsCounter(a))
            OutTimerOrCounter(a, in.k);
        else
            WriteBit(a, Condition());
        break;
    case op::OUT_REG:
        OutTimerOrCounter(a, memory_.registers[in.b]);
        break;
    case op::SET:
        if (Condition()) WriteBit(a, true);
        break;
    case op::RST:
        if (!Condition()) break;
        WriteBit(a, false);
        if (IsTimer(a)) memory_.elapsedMs[a - BaseT] = 0;
        if (IsCounter(a)) memory_.counts[a - BaseC] = 0;
        break;
    case op::PLS: {
        const bool on = Condition();
        WriteBit(a, on && !memory_.plsLastCondition[a]);
        memory_.plsLastCondition[a] = on;
        break;
    }
    case op::PLF: {
        const bool on = Condition();
        WriteBit(a, !on && memory_.plfLastCondition[a]);
        memory_.plfLastCondition[a] = on;
        break;
    }
    case op::MC:
        if (IsLevel(a)) {
            // Opening a level first closes it and those above, so it starts afresh.
            const int level = a - BaseN;
            openLevels_ &= static_cast<std::uint8_t>((1u << level) - 1);
            UpdateMasterPower();
            const auto mask = static_cast<std::uint8_t>(1u << level);
            levelConditions_ = Condition() ? (levelConditions_ | mask) : (levelConditions_ & ~mask);
            openLevels_ |= mask;
            UpdateMasterPower();
        }
        break;
    case op::MCR:
        if (IsLevel(a)) {
            openLevels_ &= static_cast<std::uint8_t>((1u << (a - BaseN)) - 1);
            UpdateMasterPower();
        }
        break;
    case op::MOV_REG:
        if (Condition()) memory_.registers[in.b] = memory_.registers[in.a];
        break;
    case op::MOV_CONST:
        if (Condition()) memory_.registers[in.b] = in.k;
        break;
    case op::ADD:
    case op::SUB:
    case op::MUL:
    case op::DIV:
        WordOperation(in, opcode - op::ADD, false);
        break;
    case op::WAND:
    case op::WOR:
    case op::WXOR:
        WordOperation(in, opcode - op::WAND + 4, false);
        break;
    case op::ADD_K:
    case op::SUB_K:
    case op::MUL_K:
    case op::DIV_K:
    case op::WAND_K:
    case op::WOR_K:
    case op::WXOR_K:
        WordOperation(in, opcode - op::ADD_K, true);
        break;
    case op::INC:
        if (Condition()) memory_.registers[a] = Wrap(memory_.registers[a] + 1);
        break;
    case op::DEC:
        if (Condition()) memory_.registers[a] = Wrap(memory_.registers[a] - 1);
        break;
    case op::NEG:
        if (Condition())
            memory_.registers[a] = Wrap(-static_cast<std::int32_t>(memory_.registers[a]));
        break;
    case op::RST_D:
        if (Condition()) memory_.registers[a] = 0;
        break;
    default: // NOP and CMP, whose result has nowhere to go
        break;
    }
}

std::array<std::uint8_t, 196> MonitorReply(const ScanEngine& engine) {
    std::array<std::uint8_t, 196> reply{};
    const auto states = EncodeReplyStates(engine.States());
    std::copy(states.begin(), states.end(), reply.begin());
    for (int d = 0; d < 84; ++d) {
        const auto value = static_cast<std::uint16_t>(engine.Register(d));
        reply[MonitorStateBytes + 2 * d] = static_cast<std::uint8_t>(value >> 8);
        reply[MonitorStateBytes + 2 * d + 1] = static_cast<std::uint8_t>(value & 0xFF);
    }
    return reply;
}

} // namespace torvale
