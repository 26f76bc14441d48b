// What a scan changes against what the engine says it can change, and the observers that rely on
// it, the recorder and the --vcd stream: random programs over every opcode, with inputs, forces
// and register writes between scans.
#include "chip/RandomProgram.h"
#include "runtime/ChangeRecorder.h"
#include "runtime/Signals.h"
#include "runtime/Vcd.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>

using namespace torvale;

namespace {

// Between two scans: inputs now and then, a force or release, a register write.
void Stir(ScanEngine& engine, std::mt19937& random) {
    for (int x = 0; x < InputCount; ++x)
        if (random() % 4 == 0) engine.SetInput(x, random() % 2);
    if (random() % 6 == 0) {
        const int address = static_cast<int>(random() % ForceableAddresses);
        if (random() % 3 == 0)
            engine.Forces().Release(address);
        else
            engine.Forces().Force(address, random() % 2);
    }
    if (random() % 8 == 0)
        engine.WriteRegister(static_cast<int>(random() % RegisterCount),
                             static_cast<std::int16_t>(random()));
}

// Every signal's value read one by one after every record, each change kept
// for good: the plainest account of what the recorder must hold.
struct EveryValue {
    bool started = false;
    std::int64_t firstMs = 0;
    std::array<std::int32_t, SignalCount> start{}, last{};
    std::array<std::vector<Sample>, SignalCount> changes;

    void Record(std::int64_t timeMs, const ScanEngine& engine) {
        if (!started) firstMs = timeMs;
        for (int signal = 0; signal < SignalCount; ++signal) {
            const std::int32_t value = SignalValue(engine, signal);
            if (!started)
                start[signal] = last[signal] = value;
            else if (value != last[signal])
                changes[signal].push_back({timeMs, last[signal] = value});
        }
        started = true;
    }
    // What a ring starting at startMs holds: the value then and the changes
    // after it; a ring that never let a change go starts at the first record
    // and keeps every later one, even at its time.
    std::pair<std::int32_t, std::vector<Sample>> Since(int signal, std::int64_t startMs) const {
        if (startMs == firstMs) return {start[signal], changes[signal]};
        std::pair<std::int32_t, std::vector<Sample>> since{start[signal], {}};
        for (const Sample& change : changes[signal]) {
            if (change.timeMs <= startMs)
                since.first = change.value;
            else
                since.second.push_back(change);
        }
        return since;
    }
};

std::int32_t ScanMs(std::mt19937& random) {
    return 1 + static_cast<std::int32_t>(random() % 300);
}

} // namespace

TEST(ScanTargets, AScanChangesOnlyItsTargetsAndTheForcedBits) {
    // The seeds whose programs the generator's own test reads back.
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        ScanEngine engine(ReadByteCode(test::RandomProgram(seed)));
        const DeviceSet& targets = engine.ScanTargets();
        std::mt19937 random(seed);
        for (int scan = 0; scan < 40; ++scan) {
            Stir(engine, random);
            const ControllerMemory before = engine.Memory();
            engine.Scan(ScanMs(random));
            const ControllerMemory& after = engine.Memory();
            for (int address = 0; address < 256; ++address) {
                if (before.bits[address] != after.bits[address]) {
                    ASSERT_TRUE(targets.HasBit(address) || engine.Forces().IsForced(address))
                        << "seed " << seed << ", scan " << scan << ", bit " << address;
                }
            }
            for (int d = 0; d < RegisterCount; ++d) {
                if (before.registers[d] != after.registers[d]) {
                    ASSERT_TRUE(targets.HasRegister(d))
                        << "seed " << seed << ", scan " << scan << ", D" << d;
                }
            }
        }
    }
}

TEST(ScanTargets, TheRecorderFollowingAnEngineKeepsWhatComparingEverythingKeeps) {
    // The whole ring, and one short enough to let its oldest changes go
    // by time and by count while the scans go on.
    const struct {
        std::int64_t keepMs;
        std::size_t budget;
    } rings[] = {{ChangeRecorder::TenMinutesMs, 2'000'000}, {1500, 60}};
    for (const auto& ring : rings) {
        for (std::uint32_t seed = 0; seed < 100; ++seed) {
            // Two programs one after the other in the same place: the recorder
            // must not take the second for the first.
            std::optional<ScanEngine> engine;
            ChangeRecorder following(ring.keepMs, ring.budget);
            // A copy taken while the original follows goes on from the same values.
            std::optional<ChangeRecorder> copy;
            const int copyAt = static_cast<int>(seed % 80);
            EveryValue comparing;
            std::mt19937 random(seed);
            std::int64_t timeMs = 0;
            const auto record = [&] {
                following.AfterScan(*engine, timeMs);
                if (copy) copy->AfterScan(*engine, timeMs);
                comparing.Record(timeMs, *engine);
            };
            for (int program = 0; program < 2; ++program) {
                engine.emplace(ReadByteCode(test::RandomProgram(seed * 2 + program)));
                for (int scan = 0; scan < 40; ++scan) {
                    if (program * 40 + scan == copyAt) copy.emplace(following);
                    Stir(*engine, random);
                    // Now and then a record between scans, after the writes.
                    if (random() % 10 == 0) record();
                    const std::int32_t scanMs = ScanMs(random);
                    engine->Scan(scanMs);
                    timeMs += scanMs;
                    record();
                }
            }
            std::size_t kept = 0;
            for (int signal = 0; signal < SignalCount; ++signal) {
                const auto changes = following.Changes(signal);
                const auto [start, all] = comparing.Since(signal, following.StartMs());
                ASSERT_EQ(following.StartValue(signal), start)
                    << "seed " << seed << ", signal " << signal;
                ASSERT_EQ(changes.size(), all.size()) << "seed " << seed << ", signal " << signal;
                for (std::size_t i = 0; i < changes.size(); ++i) {
                    EXPECT_EQ(changes[i].timeMs, all[i].timeMs);
                    EXPECT_EQ(changes[i].value, all[i].value);
                }
                ASSERT_EQ(following.LastValue(signal), all.empty() ? start : all.back().value)
                    << "seed " << seed << ", signal " << signal;
                const auto copied = copy->Changes(signal);
                ASSERT_EQ(copied.size(), changes.size())
                    << "seed " << seed << ", signal " << signal;
                for (std::size_t i = 0; i < changes.size(); ++i) {
                    EXPECT_EQ(copied[i].timeMs, changes[i].timeMs);
                    EXPECT_EQ(copied[i].value, changes[i].value);
                }
                kept += changes.size();
            }
            ASSERT_EQ(following.SampleCount(), kept) << "seed " << seed;
        }
    }
}

namespace {

// What a dump says of a value: "1!" for a bit, "b101 h#" for a register.
std::string VcdLine(int signal, std::int32_t value) {
    std::string line;
    if (!IsRegisterSignal(signal)) {
        line += value ? '1' : '0';
    } else {
        std::string digits;
        for (auto bits = static_cast<std::uint16_t>(value); bits != 0; bits >>= 1)
            digits += bits & 1 ? '1' : '0';
        line += 'b';
        line.append(digits.rbegin(), digits.rend());
        if (digits.empty()) line += '0';
        line += ' ';
    }
    line += VcdIdentifier(signal);
    line += '\n';
    return line;
}

} // namespace

TEST(ScanTargets, TheVcdStreamFollowingAnEngineWritesWhatComparingEverythingWrites) {
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        std::optional<ScanEngine> engine;
        std::stringstream body;
        VcdStream stream(body, {});
        std::string expected;
        std::array<std::int32_t, SignalCount> last{};
        std::mt19937 random(seed);
        std::int64_t timeMs = 0;
        for (int program = 0; program < 2; ++program) {
            engine.emplace(ReadByteCode(test::RandomProgram(seed * 2 + program)));
            for (int scan = 0; scan < 40; ++scan) {
                Stir(*engine, random);
                const std::int32_t scanMs = ScanMs(random);
                engine->Scan(scanMs);
                timeMs += scanMs;
                stream.AfterScan(*engine, timeMs);
                std::string lines;
                for (int signal = 0; signal < SignalCount; ++signal)
                    if (!SignalName(signal).empty() && SignalValue(*engine, signal) != last[signal])
                        lines += VcdLine(signal, last[signal] = SignalValue(*engine, signal));
                if (!lines.empty()) {
                    expected += '#';
                    expected += std::to_string(timeMs);
                    expected += '\n';
                    expected += lines;
                }
            }
        }
        ASSERT_EQ(body.str(), expected) << "seed " << seed;
    }
}
