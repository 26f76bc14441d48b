// The runtime core on the chip in s51, step by step beside the soft controller: for
// each example program and script, the chip's states after every step equal the soft
// controller's, the monitor reply over the UART holds what the script expects, and
// torvale-sim test passes the same script.
#include "ChildProcess.h"
#include "ChipCompare.h"

#include "io/FileIO.h"
#include "link/MonitorImage.h"
#include "runtime/ProgramLoader.h"
#include "runtime/ScanEngine.h"
#include "runtime/TestScript.h"
#include "target/IntelHex.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace torvale;
using namespace torvale::test;

namespace {

void WriteText(const std::string& path, const std::string& text) {
    WriteFileAtomically(path, Bytes(text.begin(), text.end()));
}

// The engine runs the scans the chip ran since the last look, with the chip's
// controller time spread over them as evenly as whole milliseconds allow.
void Follow(ScanEngine& engine, ChipState& seen, const ChipState& now) {
    const unsigned scans = static_cast<std::uint16_t>(now.scans - seen.scans);
    const unsigned ms = static_cast<std::uint16_t>(now.scanStart - seen.scanStart);
    for (unsigned i = 0; i < scans; ++i)
        engine.Scan(static_cast<std::int32_t>(ms * (i + 1) / scans - ms * i / scans));
    seen = now;
}

std::string ExpectationFailure(const ScriptStep& step, const ByteList& reply) {
    if (reply.size() != 196) return "the reply has " + std::to_string(reply.size()) + " bytes";
    if (step.kind == ScriptStep::Kind::ExpectBit) {
        MonitorImage image;
        DecodeReply(reply.data(), image);
        return image.states[step.target] == step.on
                   ? ""
                   : "the chip's reply has it " + std::string(step.on ? "off" : "on");
    }
    const auto value =
        static_cast<std::int16_t>(reply[28 + 2 * step.target] << 8 | reply[29 + 2 * step.target]);
    return value == step.amount ? "" : "the chip's reply has " + std::to_string(value);
}

class SimulatedChipTest : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST_P(SimulatedChipTest, FollowsTheSoftControllerStepByStep) {
    TempFolder folder;
    const std::string name = GetParam();
    const std::string program = std::string(TORVALE_SOURCE_DIR "/examples/") + name + ".tvl.txt";
    const std::string script =
        std::string(TORVALE_SOURCE_DIR "/tests/chip/scripts/") + name + ".sim";
    const std::string image = folder.Path("image.bin"), hex = folder.Path("image.hex");

    ASSERT_EQ(RunToEnd({TORVALE_CLI, "image", program, TORVALE_CORE_IMAGE, image}), 0);
    WriteText(hex, WriteIntelHex(ReadWholeFile(image)));
    ASSERT_EQ(RunToEnd({TORVALE_SIM, "test", program, script}), 0)
        << "torvale-sim test fails the script";

    const auto steps = ParseTestScript(TextOf(script));
    ScanEngine engine(LoadProgramForController(ReadWholeFile(image)));
    SimulatedChip chip(hex, TextOf(TORVALE_CORE_MAP));
    ChipState seen = chip.State();
    // Controller time the script has asked for; reading a reply takes time of
    // its own, which the next wait does not count again.
    std::uint16_t scriptClock = seen.clock;
    ByteList reply;

    for (const ScriptStep& step : steps) {
        SCOPED_TRACE("line " + std::to_string(step.line) + ": " + step.text);
        switch (step.kind) {
        case ScriptStep::Kind::SetInput:
            chip.SetInput(step.target, step.on);
            engine.SetInput(step.target, step.on);
            break;
        case ScriptStep::Kind::Scan:
            chip.RunScans(static_cast<unsigned>(step.amount));
            scriptClock = chip.State().clock;
            break;
        case ScriptStep::Kind::Wait: {
            const std::uint16_t target = static_cast<std::uint16_t>(scriptClock + step.amount);
            const auto left = static_cast<std::int16_t>(target - chip.State().clock);
            chip.RunMilliseconds(left > 0 ? static_cast<unsigned>(left) : 0);
            scriptClock = target;
            break;
        }
        case ScriptStep::Kind::Until:
            ADD_FAILURE() << "the chip's scripts wait for a time, not a condition";
            break;
        case ScriptStep::Kind::ExpectBit:
        case ScriptStep::Kind::ExpectRegister:
            // Expectations in a row read one reply.
            if (reply.empty()) reply = chip.MonitorReply();
            EXPECT_EQ(ExpectationFailure(step, reply), "");
            break;
        }
        const bool expectation = step.kind == ScriptStep::Kind::ExpectBit ||
                                 step.kind == ScriptStep::Kind::ExpectRegister;
        if (!expectation) reply.clear();
        const ChipState now = chip.State();
        Follow(engine, seen, now);
        ASSERT_EQ(Differences(now, engine), "");
        if (expectation && reply.size() == 196) {
            const auto soft = MonitorReply(engine);
            EXPECT_TRUE(std::equal(soft.begin(), soft.end(), reply.begin()))
                << "the reply differs from the soft controller's";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, SimulatedChipTest,
                         ::testing::Values("start-stop", "traffic-light", "counter-reset",
                                           "mc-block", "compare-alarm", "word-calc"),
                         [](const auto& info) {
                             std::string name;
                             for (char c : info.param)
                                 if (c != '-') name += c;
                             return name;
                         });
