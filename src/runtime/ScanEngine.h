// The soft controller's scan engine: the controller's memory and one scan over read byte code.
#pragma once

#include "link/MonitorImage.h"
#include "runtime/ByteCodeReader.h"
#include "runtime/DeviceSet.h"
#include "runtime/ForceTable.h"

#include <array>
#include <cstdint>
#include <vector>

namespace torvale {

inline constexpr int InputCount = 16;
inline constexpr int TimerCount = 32;
inline constexpr int CounterCount = 32;
inline constexpr int RegisterCount = 256;
inline constexpr int MasterControlLevels = 8;
// Timer elapsed time stops growing here: the largest preset, 32767 x 100 ms.
inline constexpr std::int32_t MaxElapsedMs = 32767 * 100;
inline constexpr int TimerUnitMs = 100;

// Everything a controller keeps from one scan to the next. Bits 224 to 255
// exist only so any address byte indexes safely; they stay off.
struct ControllerMemory {
    std::array<std::uint8_t, 256> bits{};
    std::array<std::int16_t, RegisterCount> registers{};
    std::array<std::int32_t, TimerCount> elapsedMs{};
    std::array<std::uint8_t, TimerCount> timerLastCondition{}; // on: the timer is timing
    std::array<std::int16_t, CounterCount> counts{};
    std::array<std::uint8_t, CounterCount> counterLastCondition{};
    // Edge instruction k of the program (in byte code order): its operand at its last run.
    std::array<std::uint8_t, MaxEdgeInstructions> edgeMemory{};
    std::array<std::uint8_t, 256> plsLastCondition{};
    std::array<std::uint8_t, 256> plfLastCondition{};
};

class ScanEngine {
  public:
    // The program as ReadByteCode gives it, ending with END.
    explicit ScanEngine(std::vector<ByteInstruction> program);

    // The input terminals; X0 to X15 take them at the start of the next scan.
    void SetInput(int number, bool on);
    bool Input(int number) const;

    // One scan: read the inputs, run the program to END. scanMs is the
    // controller time since the previous scan started; the first scan's is 0,
    // as the controller's time starts with it.
    void Scan(std::int32_t scanMs);

    const ControllerMemory& Memory() const { return memory_; }
    bool Bit(int address) const { return memory_.bits[address & 0xFF] != 0; }
    std::int16_t Register(int number) const { return memory_.registers[number & 0xFF]; }

    // The 224 bit states of the last completed scan.
    MonitorImage States() const;

    // Forces hold from the next scan on; a register written now is what the next scan reads.
    ForceTable& Forces() { return forces_; }
    const ForceTable& Forces() const { return forces_; }
    void WriteRegister(int number, std::int16_t value) {
        memory_.registers[number & 0xFF] = value;
        ++registerWrites_;
    }

    // What a scan can change: X0 to X15 and every bit and register the
    // program writes, so an observer need compare only those. Beside them
    // only the forced bits change, and WriteRegister, which is counted.
    const DeviceSet& ScanTargets() const { return targets_; }
    // The targets less the inputs, unless the program writes them too.
    const DeviceSet& ProgramWrites() const { return writes_; }
    // Scans run so far, and the number of the scan that takes (or took) the
    // newest input change: X0 to X15 can have changed since an observer's
    // look after scan n only if this is above n.
    std::uint64_t Scans() const { return scans_; }
    std::uint64_t InputsTakenBy() const { return inputsTakenBy_; }
    // Grows with every register write and every force or release, from a
    // start that each engine built takes anew (a copy keeps it): an observer
    // knows from this alone whether it met this engine, unchanged from
    // outside, before. The starts lie 2^32 apart.
    std::uint64_t OutsideChanges() const { return registerWrites_ + forces_.Changes(); }

  private:
    void Execute(const ByteInstruction& in);
    void Push(bool value);
    // The rising (or falling) edge of the bit at this edge instruction.
    bool Edge(bool bit, bool rising);
    void WriteBit(int address, bool on);
    void OutTimerOrCounter(int address, std::int32_t preset);
    bool Condition() const { return accumulator_ && masterPower_; }
    void UpdateMasterPower();
    std::int16_t Source(const ByteInstruction& in, bool constantForm) const;
    void WordOperation(const ByteInstruction& in, int operation, bool constantForm);

    std::vector<ByteInstruction> program_;
    std::array<bool, InputCount> inputs_{};
    ControllerMemory memory_;
    ForceTable forces_;
    DeviceSet writes_, targets_;
    std::uint64_t registerWrites_; // from the engine's start, see OutsideChanges
    std::uint64_t scans_ = 0, inputsTakenBy_ = 0;
    std::int32_t scanMs_ = 0;
    int nextEdge_ = 0; // the memory of the next edge instruction to run in this scan

    // The logic state, cleared at the start of every scan. Both stacks are
    // 16-entry shift registers: the oldest entry falls off a full stack, and
    // an empty one pops off.
    bool accumulator_ = false;
    std::uint16_t blockStack_ = 0;
    std::uint16_t branchStack_ = 0;
    std::uint8_t openLevels_ = 0; // bit n: MC level Nn is open
    std::uint8_t levelConditions_ = 0;
    bool masterPower_ = true;
};

// Every operand the program's instructions write.
DeviceSet WrittenDevices(const std::vector<ByteInstruction>& program);

// Bytes of the 196-byte monitor reply: the bit states, then D0 to D83 high byte first.
std::array<std::uint8_t, 196> MonitorReply(const ScanEngine& engine);

} // namespace torvale
