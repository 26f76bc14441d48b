// What a scan changes against what the engine says it can change, and the recorder that relies on
// it: random programs over every opcode, with inputs, forces and register writes between scans.
#include "chip/RandomProgram.h"
#include "runtime/ChangeRecorder.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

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
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        // Two programs one after the other in the same place: the recorder
        // must not take the second for the first.
        std::optional<ScanEngine> engine;
        ChangeRecorder following, comparing;
        std::mt19937 random(seed);
        std::int64_t timeMs = 0;
        for (int program = 0; program < 2; ++program) {
            engine.emplace(ReadByteCode(test::RandomProgram(seed * 2 + program)));
            for (int scan = 0; scan < 40; ++scan) {
                Stir(*engine, random);
                // Now and then a record between scans, after the writes.
                if (random() % 10 == 0) {
                    following.AfterScan(*engine, timeMs);
                    comparing.Record(timeMs, engine->Memory());
                }
                const std::int32_t scanMs = ScanMs(random);
                engine->Scan(scanMs);
                timeMs += scanMs;
                following.AfterScan(*engine, timeMs);
                comparing.Record(timeMs, engine->Memory());
            }
        }
        ASSERT_EQ(following.SampleCount(), comparing.SampleCount()) << "seed " << seed;
        for (int signal = 0; signal < SignalCount; ++signal) {
            ASSERT_EQ(following.StartValue(signal), comparing.StartValue(signal));
            const auto kept = following.Changes(signal), all = comparing.Changes(signal);
            ASSERT_EQ(kept.size(), all.size()) << "seed " << seed << ", signal " << signal;
            for (std::size_t i = 0; i < kept.size(); ++i) {
                EXPECT_EQ(kept[i].timeMs, all[i].timeMs);
                EXPECT_EQ(kept[i].value, all[i].value);
            }
        }
    }
}
