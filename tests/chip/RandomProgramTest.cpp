// Random programs over every opcode on the chip in s51 beside the soft controller:
// after every scan, with the chip's own scan times, every bit and D0-D83 agree; in
// one program of four, under forces that come and go over the debug requests.
#include "RandomProgram.h"
#include "ChipCompare.h"

#include "io/FileIO.h"
#include "link/DebugFrames.h"
#include "runtime/ByteCodeReader.h"
#include "runtime/DebugResponder.h"
#include "runtime/ScanEngine.h"
#include "target/CoreSettings.h"
#include "target/FirmwareImage.h"
#include "target/IntelHex.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

using namespace torvale;
using namespace torvale::test;

namespace {

constexpr int ProgramsPerBatch = 10;
constexpr int Batches = 20; // in 12-clock mode; half as many again in 6-clock mode

std::string HexText(const Bytes& code) {
    std::ostringstream text;
    for (std::uint8_t byte : code)
        text << ' ' << int(byte);
    return text.str();
}

// The devices a random program reads and writes most, which a force may hold.
constexpr std::uint8_t Forceable[] = {0,  1,  2,  3,  4,  5,  6,  7,  15, 16,  17, 18,
                                      19, 32, 33, 34, 35, 36, 37, 96, 97, 100, 150};

// A force of a device not forced yet, a release of one that is, or a release of
// all: each changes how many forces the chip holds, by which the test sees after
// which scan the chip took it.
DebugRequest ForceChange(std::mt19937& random, const ScanEngine& engine) {
    const ForceTable& forces = engine.Forces();
    if (forces.Count() > 0 && random() % 10 == 0) return ReleaseAllRequest();
    if (forces.Count() > 0 && random() % 3 == 0)
        return ReleaseRequest(forces.List()[random() % forces.List().size()].address);
    int address = 0;
    do
        address = Forceable[random() % sizeof Forceable];
    while (forces.IsForced(address));
    return ForceRequest(address, random() % 2 == 1);
}

// One program under a seeded run of input changes, each followed by a few
// scans or by scans for a few hundred ms; "" when the chip and the soft
// controller agreed after every scan.
std::string Disagreement(std::uint32_t seed, ClockMode clock, const TempFolder& folder) {
    const Bytes code = RandomProgram(seed);
    auto image = PlaceUserProgram(ReadWholeFile(TORVALE_CORE_IMAGE), code);
    PutCoreSettings(*image, {9600, clock});
    const std::string hex = WriteIntelHex(*image), path = folder.Path("random.hex");
    WriteFileAtomically(path, Bytes(hex.begin(), hex.end()));

    ScanEngine engine(ReadByteCode(code));
    // The debug requests' bytes need the line that carries every byte.
    const bool forcing = seed % 4 == 1;
    SimulatedChip chip(path, TextOf(TORVALE_CORE_MAP), true, clock,
                       forcing ? UartLine::Pipes : UartLine::Terminal);
    ChipState seen = chip.State();
    std::mt19937 random(seed);
    int scan = 0;
    int step = 0;
    const auto disagreement = [&](const ChipState& now) -> std::string {
        const std::string differences = Differences(now, engine);
        if (differences.empty()) return "";
        return "seed " + std::to_string(seed) + ", step " + std::to_string(step) + ", scan " +
               std::to_string(scan) + ":" + differences + "\nbyte code:" + HexText(code);
    };
    // One scan on both, the soft controller with the chip's scan time.
    const auto scanBoth = [&] {
        chip.RunScans(1);
        const ChipState now = chip.State();
        engine.Scan(
            static_cast<std::int32_t>(static_cast<std::uint16_t>(now.scanStart - seen.scanStart)));
        ++scan;
        return now;
    };
    for (; step < 12; ++step) {
        if (forcing && random() % 2 == 0) {
            // The soft controller takes the request after the scan the chip took it after.
            const DebugRequest request = ForceChange(random, engine);
            chip.SendToLine(RequestFrame(request));
            ChipState now = seen;
            for (int scans = 0; now.forceCount == seen.forceCount; ++scans) {
                if (scans == 500) return "seed " + std::to_string(seed) + ": no force taken";
                now = scanBoth();
                if (now.forceCount != seen.forceCount) break;
                seen = now;
                if (const std::string d = disagreement(now); !d.empty()) return d;
            }
            RequestReader reader;
            for (std::uint8_t byte : RequestFrame(request))
                if (reader.Take(byte) == RequestReader::Event::Request)
                    AnswerDebugRequest(engine, ControllerInfo{}, reader);
            seen = now;
            if (const std::string d = disagreement(now); !d.empty()) return d;
            // The chip reads no frame while its answer goes out, as the tool sends none.
            AnswerReader answer;
            AnswerReader::Result result = AnswerReader::Result::More;
            for (int waited = 0;; ++waited) {
                for (std::uint8_t byte : chip.TakeFromLine())
                    if (result == AnswerReader::Result::More) result = answer.Take(byte);
                if (result == AnswerReader::Result::Complete) break;
                if (result == AnswerReader::Result::Bad || waited == 500)
                    return "seed " + std::to_string(seed) + ": no whole answer";
                seen = scanBoth();
                if (const std::string d = disagreement(seen); !d.empty()) return d;
            }
        }
        for (int changes = 1 + static_cast<int>(random() % 2); changes > 0; --changes) {
            const int input = static_cast<int>(random() % 8);
            const bool on = random() % 2;
            chip.SetInput(input, on);
            engine.SetInput(input, on);
        }
        // Scan by scan, so the soft controller gets each scan's own time.
        const bool wait = random() % 3 == 0;
        const unsigned scans = 1 + random() % 3, ms = 100 + random() % 300;
        const std::uint16_t start = seen.scanStart;
        for (unsigned i = 0;
             wait ? static_cast<std::uint16_t>(seen.scanStart - start) < ms : i < scans; ++i) {
            seen = scanBoth();
            if (const std::string d = disagreement(seen); !d.empty()) return d;
        }
    }
    return "";
}

class RandomPrograms : public ::testing::TestWithParam<int> {};
class RandomProgramsAtSixClocks : public ::testing::TestWithParam<int> {};

} // namespace

TEST(RandomProgram, TheGeneratorWritesEveryOpcodeAndOnlyGoodByteCode) {
    std::set<int> seen;
    // Far more seeds than the chip runs: a generator slip shows only now and then.
    for (std::uint32_t seed = 0; seed < 20 * ProgramsPerBatch * Batches; ++seed) {
        const Bytes code = RandomProgram(seed);
        EXPECT_NO_THROW(ReadByteCode(code)) << "seed " << seed;
        seen.insert(code.begin(), code.end());
    }
    for (int opcode = 1; opcode <= 86; ++opcode)
        EXPECT_TRUE(seen.count(opcode)) << "opcode " << opcode << " in no program";
}

TEST_P(RandomPrograms, TheChipAgreesWithTheSoftControllerOnEveryScan) {
    TempFolder folder;
    for (int i = 0; i < ProgramsPerBatch; ++i)
        ASSERT_EQ(Disagreement(static_cast<std::uint32_t>(GetParam() * ProgramsPerBatch + i),
                               ClockMode::TwelveClocks, folder),
                  "");
}

// Other seeds: the same byte code would only repeat what 12 clocks showed.
TEST_P(RandomProgramsAtSixClocks, TheChipAgreesWithTheSoftControllerOnEveryScan) {
    TempFolder folder;
    for (int i = 0; i < ProgramsPerBatch; ++i)
        ASSERT_EQ(
            Disagreement(static_cast<std::uint32_t>(100000 + GetParam() * ProgramsPerBatch + i),
                         ClockMode::SixClocks, folder),
            "");
}

INSTANTIATE_TEST_SUITE_P(Seeded, RandomPrograms, ::testing::Range(0, Batches));
INSTANTIATE_TEST_SUITE_P(Seeded, RandomProgramsAtSixClocks, ::testing::Range(0, Batches / 2));
