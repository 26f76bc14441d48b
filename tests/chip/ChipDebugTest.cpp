// The debug requests on the chip in s51 beside the soft controller: the same requests
// get the same answers between the same two scans, forces act alike in the scans, the
// monitor keeps its reply whole around the frames, and torvale-cli talks to the chip.
#include "ChildProcess.h"
#include "ChipCompare.h"

#include "io/FileIO.h"
#include "link/DebugFrames.h"
#include "runtime/ByteCodeReader.h"
#include "runtime/DebugResponder.h"
#include "target/CoreSettings.h"
#include "target/FirmwareImage.h"
#include "target/IntelHex.h"
#include "target/RuntimeCore.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace torvale;
using namespace torvale::test;

namespace {

// Timer, counter, coils on inputs and relays, a register counting scans:
// LD X0 OUT T0 K50, LD X1 OUT C0 K3, LD X2 OUT Y0, LD M0 OUT Y1, LD X3 SET M1,
// LD X4 INC D5, LD Y0 OUT M4, LDI M1 OUT Y2, END.
const Bytes Program = {1,  0, 9, 160, 0,  50, 1, 1,  9, 192, 0,  3, 1,  2, 9,  16, 1,  32, 9,
                       17, 1, 3, 10,  33, 1,  4, 50, 5, 1,   16, 9, 36, 2, 33, 9,  18, 86};

std::string ImageWith(const TempFolder& folder, const Bytes& byteCode,
                      const CoreSettings& settings) {
    auto image = PlaceUserProgram(ReadWholeFile(TORVALE_CORE_IMAGE), byteCode);
    PutCoreSettings(*image, settings);
    const std::string hex = WriteIntelHex(*image), path = folder.Path("debug.hex");
    WriteFileAtomically(path, Bytes(hex.begin(), hex.end()));
    return path;
}

std::string Shown(const ByteList& bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        text += ' ';
        text += std::to_string(byte);
    }
    return text;
}

// The chip and the soft controller side by side, scan for scan with the chip's scan times.
class DebugBench {
  public:
    DebugBench(const TempFolder& folder, const Bytes& code, const CoreSettings& settings = {})
        : chip_(ImageWith(folder, code, settings), TextOf(TORVALE_CORE_MAP), true, settings.clock,
                UartLine::Pipes),
          engine_(ReadByteCode(code)), seen_(chip_.State()) {}

    void SetInput(int number, bool on) {
        chip_.SetInput(number, on);
        engine_.SetInput(number, on);
        inputsChanged_ = true;
    }

    void Scans(unsigned count) {
        if (count == 0) return;
        FirstScanAlone();
        chip_.RunScans(count - 1);
        Follow();
    }

    // Sends the request's bytes to the chip and runs it until it answers them, between
    // two scans; the soft controller answers after the same scans. The chip's answer,
    // which must be the soft controller's.
    ByteList Ask(const ByteList& wire) {
        FirstScanAlone();
        chip_.SendToLine(wire);
        ByteList soft;
        if (HoldsRequest(wire)) {
            chip_.RunUntilCalled("_PutDebugAnswer");
            Follow();
            soft = SoftTakes(wire);
        }
        // The answer's bytes at 9600 baud, and a little more shows nothing follows.
        chip_.RunMilliseconds(static_cast<unsigned>(wire.size() + soft.size()) * 11 / 10 + 20);
        Follow();
        const ByteList answer = chip_.TakeFromLine();
        EXPECT_EQ(Shown(answer), Shown(soft)) << "request" << Shown(wire);
        return answer;
    }

    ByteList Ask(const DebugRequest& request) { return Ask(RequestFrame(request)); }

    SimulatedChip& Chip() { return chip_; }
    ScanEngine& Engine() { return engine_; }

  private:
    // A timer counts from the scan after the one its condition turns on in, whose
    // time spread evenly would differ from the chip's: that scan runs alone.
    void FirstScanAlone() {
        if (!inputsChanged_) return;
        inputsChanged_ = false;
        chip_.RunScans(1);
        Follow();
    }

    // The soft controller runs the scans the chip ran since the last look, with the
    // chip's time spread over them as evenly as whole milliseconds allow: the inputs
    // stand still meanwhile, so both end alike, timers with the same elapsed time.
    void Follow() {
        const ChipState now = chip_.State();
        const unsigned scans = static_cast<std::uint16_t>(now.scans - seen_.scans);
        const unsigned ms = static_cast<std::uint16_t>(now.scanStart - seen_.scanStart);
        for (unsigned i = 0; i < scans; ++i)
            engine_.Scan(static_cast<std::int32_t>(ms * (i + 1) / scans - ms * i / scans));
        seen_ = now;
        EXPECT_EQ(Differences(now, engine_), "") << "after scan " << now.scans;
    }

    static bool HoldsRequest(const ByteList& wire) {
        RequestReader reader;
        bool request = false;
        for (std::uint8_t byte : wire)
            request = reader.Take(byte) == RequestReader::Event::Request || request;
        return request;
    }

    // The soft controller's answer; an identify says what the chip says of its clock.
    ByteList SoftTakes(const ByteList& wire) {
        RequestReader reader;
        ByteList answer;
        for (std::uint8_t byte : wire)
            if (reader.Take(byte) == RequestReader::Event::Request)
                answer = AnswerDebugRequest(engine_, ControllerInfo{9600}, reader);
        if (answer.size() > 4 && answer[2] == static_cast<std::uint8_t>(DebugCode::Identify) &&
            answer[3] == 0)
            answer = AnswerFrame(answer[2], DebugStatus::Acknowledged,
                                 IdentityData({DebugProtocolVersion, UserAreaSize, 12, 9600,
                                               engine_.Forces().Count()}));
        return answer;
    }

    SimulatedChip chip_;
    ScanEngine engine_;
    ChipState seen_;
    bool inputsChanged_ = false;
};

ByteList Frame(std::uint8_t code, const ByteList& operands) {
    return RequestFrame({static_cast<DebugCode>(code), operands});
}

} // namespace

TEST(ChipDebug, EveryRequestGetsTheSoftControllersAnswerBetweenTheSameScans) {
    TempFolder folder;
    DebugBench bench(folder, Program);
    bench.SetInput(0, true); // T0 times
    bench.SetInput(4, true); // D5 counts scans
    bench.Scans(3);

    const ByteList identify = bench.Ask(IdentifyRequest());
    ASSERT_GT(identify.size(), 16u);
    EXPECT_EQ(std::string(identify.begin() + 4, identify.begin() + 16), "Torvale core");

    // Forces on an input, an output a coil drives, a relay a contact reads, and one
    // whose forced value a coil's contact passes on.
    bench.Ask(ForceRequest(2, false)); // X2 off although its pin is on
    bench.SetInput(2, true);
    bench.Ask(ForceRequest(17, false)); // Y1 off although M0 drives it
    bench.Ask(ForceRequest(32, true));  // M0 on
    bench.Ask(ForceRequest(16, true));  // Y0 on: M4 follows
    bench.Ask(ForceRequest(33, false)); // M1 off whatever SET does
    bench.SetInput(3, true);
    bench.Chip().WatchOutputPins();
    bench.Scans(5);
    EXPECT_TRUE(bench.Engine().Bit(36)) << "M4 reads the forced Y0";
    // The pins follow the forced outputs (active low): Y0 on, Y1 off though M0 is on.
    EXPECT_EQ(bench.Chip().State().port2 & 0x03, 0x02);
    bench.Ask(ForceRequest(17, true)); // forced again: changes in place
    bench.Ask(ListForcesRequest());
    bench.Ask(ReleaseRequest(32));
    bench.Ask(ReleaseRequest(40)); // not forced: acknowledged
    bench.Ask(ListForcesRequest());
    bench.Scans(3);

    // Writes between two scans; reads of registers, elapsed time and counts. The values
    // carry the bytes the line escapes.
    bench.Ask(WriteRegisterRequest(200, -300));
    bench.Ask(WriteRegisterRequest(165, static_cast<std::int16_t>(0xCCDB)));
    bench.Ask(WriteRegisterRequest(5, 1000)); // the next INC counts on from it
    for (int i = 0; i < 2; ++i) {
        bench.SetInput(1, true);
        bench.Scans(2);
        bench.SetInput(1, false);
        bench.Scans(2);
    }
    bench.Ask(ReadRegistersRequest({{RegisterKind::Data, 200},
                                    {RegisterKind::Data, 165},
                                    {RegisterKind::Data, 5},
                                    {RegisterKind::Elapsed, 0},
                                    {RegisterKind::Count, 0},
                                    {RegisterKind::Elapsed, 31},
                                    {RegisterKind::Count, 31}}));
    std::vector<RegisterRef> many;
    for (int i = 0; i < MaxReadItems; ++i)
        many.push_back({static_cast<RegisterKind>(i % 3), i});
    bench.Ask(ReadRegistersRequest(many));

    // Refusals: bad operands, an unknown request, no room for a 33rd force.
    for (const ByteList& refused :
         {Frame(2, {160, 1}), Frame(2, {0, 2}), Frame(2, {0}), Frame(3, {}), Frame(1, {0}),
          Frame(6, {1, 2}), Frame(7, {}), Frame(7, {0}), Frame(7, {3, 0}), Frame(7, {1, 32}),
          Frame(7, {2, 32}), Frame(9, {1, 2, 3}), Frame(0, {})})
        bench.Ask(refused);
    for (int address = 96; bench.Engine().Forces().Count() < MaxForces; ++address)
        bench.Ask(ForceRequest(address, address & 1));
    const ByteList full = bench.Ask(ForceRequest(150, true));
    ASSERT_GT(full.size(), 3u);
    EXPECT_EQ(full[3], static_cast<std::uint8_t>(DebugStatus::NoRoom));
    bench.Ask(IdentifyRequest()); // 32 held
    bench.Ask(ReleaseAllRequest());
    bench.Scans(3);
    bench.Ask(ListForcesRequest());

    // The monitor shows what the soft controller shows, with nothing that moves by itself.
    bench.SetInput(0, false);
    bench.SetInput(4, false);
    bench.Ask(ForceRequest(18, true)); // Y2
    bench.Scans(3);
    const ByteList reply = bench.Chip().MonitorReply();
    const auto soft = MonitorReply(bench.Engine());
    EXPECT_EQ(Shown(reply), Shown(ByteList(soft.begin(), soft.end())));
}

TEST(ChipDebug, FramesThatAreNotWholeAndGoodGetNoAnswer) {
    TempFolder folder;
    DebugBench bench(folder, Program);
    ByteList badCheck = RequestFrame(IdentifyRequest());
    badCheck.back() ^= 1;
    ByteList cut = RequestFrame(ReadRegistersRequest({{RegisterKind::Data, 1}}));
    cut.resize(cut.size() - 1);
    for (const ByteList& wire : {badCheck, ByteList{165, 0, 1, 2, 3}, ByteList{165, 66, 1, 2, 3}})
        EXPECT_EQ(bench.Ask(wire), ByteList{});
    // A frame cut short is dropped by the next start.
    const ByteList write = RequestFrame(WriteRegisterRequest(7, 77));
    ByteList both = cut;
    both.insert(both.end(), write.begin(), write.end());
    bench.Ask(both);
    EXPECT_EQ(bench.Engine().Register(7), 77);
}

TEST(ChipDebug, IdentifySaysTheClockModeAndBaudRateOfTheImage) {
    TempFolder folder;
    const CoreSettings settings{19200, ClockMode::SixClocks};
    SimulatedChip chip(ImageWith(folder, Program, settings), TextOf(TORVALE_CORE_MAP), true,
                       settings.clock, UartLine::Pipes);
    const ByteList answer = chip.Exchange(RequestFrame(IdentifyRequest()), 40);
    AnswerReader reader;
    AnswerReader::Result result = AnswerReader::Result::More;
    for (std::uint8_t byte : answer)
        result = reader.Take(byte);
    ASSERT_EQ(result, AnswerReader::Result::Complete) << Shown(answer);
    CoreIdentity identity;
    ASSERT_TRUE(ReadIdentity(reader.Answer(), identity));
    EXPECT_EQ(identity.protocolVersion, 1);
    EXPECT_EQ(identity.userAreaSize, 4096);
    EXPECT_EQ(identity.clockMode, 6);
    EXPECT_EQ(identity.baudRate, 19200);
    EXPECT_EQ(identity.forcesHeld, 0);
}

// The monitor's reply stays whole and on time around the frames: a 204 drops a frame
// in progress and is answered; a 204 right behind a whole frame is answered after the
// frame's answer, the two back to back.
TEST(ChipDebug, TheMonitorReplyStaysWholeAroundFrames) {
    TempFolder folder;
    DebugBench bench(folder, Program);
    bench.Scans(2);
    const auto softReply = [&] {
        const auto reply = MonitorReply(bench.Engine());
        return ByteList(reply.begin(), reply.end());
    };
    std::vector<RegisterRef> many;
    for (int i = 0; i < MaxReadItems; ++i)
        many.push_back({RegisterKind::Data, 200 + i % 50});
    const ByteList read = RequestFrame(ReadRegistersRequest(many));

    // 196 bytes of 10 bits at 9600 baud take 204.2 ms: with the bytes before them and
    // a scan before the reply starts, no pause of 2 ms fits in the times below.
    ByteList cut(read.begin(), read.begin() + 20);
    cut.push_back(204);
    const ByteList reply = bench.Chip().Exchange(cut, 230);
    EXPECT_EQ(Shown(reply), Shown(softReply()));
    EXPECT_EQ(bench.Chip().Exchange(ByteList(read.begin() + 20, read.end()), 100), ByteList{})
        << "the rest of the dropped frame is no frame";

    ByteList both = read;
    both.push_back(204);
    const double bytes = static_cast<double>(both.size() + 4 + 4 * many.size() + 196);
    const ByteList answers =
        bench.Chip().Exchange(both, static_cast<unsigned>(bytes * 10 / 9.6) + 6);
    ASSERT_EQ(answers.size(), 4 + 4 * many.size() + 2 + 196);
    AnswerReader reader;
    AnswerReader::Result result = AnswerReader::Result::More;
    for (std::size_t i = 0; i < answers.size() - 196; ++i)
        result = reader.Take(answers[i]);
    ASSERT_EQ(result, AnswerReader::Result::Complete);
    EXPECT_TRUE(reader.Answer().Acknowledged());
    EXPECT_EQ(Shown(ByteList(answers.end() - 196, answers.end())), Shown(softReply()));
}

namespace {

// torvale-cli as a user runs it, its standard output and exit status.
struct CliRun {
    int status;
    std::string out;
};

CliRun RunCli(const TempFolder& folder, const std::string& arguments) {
    const std::string out = folder.Path("cli.out");
    const int status = RunToEnd(
        {"/bin/sh", "-c", std::string(TORVALE_CLI) + " " + arguments + " > " + out + " 2>&1"});
    return {status, TextOf(out)};
}

// A pseudo-terminal for torvale-cli, opened through a link of the test's own (the
// serial library locks a port by its path), joined to the chip's UART by a thread
// while s51 runs on freely.
class CliLine {
  public:
    CliLine(const TempFolder& folder, Ucsim& simulator) : simulator_(simulator) {
        char name[128] = {};
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&controller_, &device_, name, &raw, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        fcntl(controller_, F_SETFL, O_NONBLOCK);
        path_ = folder.Path("line");
        if (symlink(name, path_.c_str()) != 0) throw std::runtime_error("symlink failed");
        simulator_.RunFreely();
        bridge_ = std::thread([this] {
            while (!stop_) {
                std::uint8_t chunk[256];
                const ssize_t got = read(controller_, chunk, sizeof chunk);
                if (got > 0) simulator_.SendSerial(ByteList(chunk, chunk + got));
                const ByteList back = simulator_.TakeSerial();
                if (!back.empty() && write(controller_, back.data(), back.size()) < 0) return;
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
    }
    ~CliLine() {
        stop_ = true;
        bridge_.join();
        close(controller_);
        close(device_);
    }
    const std::string& Path() const { return path_; }

  private:
    Ucsim& simulator_;
    int controller_ = -1, device_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread bridge_;
};

} // namespace

TEST(ChipDebug, TorvaleCliIdentifiesForcesWritesReadsAndReleasesTheChip) {
    TempFolder folder;
    Ucsim simulator(ImageWith(folder, Program, {}), "11.0592M", UartLine::Pipes);
    CliLine line(folder, simulator);
    const std::string port = line.Path();
    const struct {
        std::string arguments, out;
    } runs[] = {
        {"identify " + port,
         "Torvale core\nprotocol: 1\nuser area: 4096 bytes\nclock: 12 clocks a machine cycle\n"
         "baud: 9600\nforces held: 0\n"},
        {"force " + port + " Y0 on", "1 force held\n"},
        {"force " + port + " M0 on", "2 forces held\n"},
        {"write " + port + " D200 -300", "D200 = -300\n"},
        {"read " + port + " D200 D0 T0 C0", "D200 = -300\nD0 = 0\nT0 = 0 ms\nC0 = 0\n"},
        {"force " + port + " Y0 release", "1 force held\n"},
        {"identify " + port + " --baud 9600",
         "Torvale core\nprotocol: 1\nuser area: 4096 bytes\nclock: 12 clocks a machine cycle\n"
         "baud: 9600\nforces held: 1\n"},
        {"release " + port, "no forces held\n"},
    };
    for (const auto& run : runs) {
        const CliRun got = RunCli(folder, run.arguments);
        EXPECT_EQ(got.status, 0) << run.arguments << ": " << got.out;
        EXPECT_EQ(got.out, run.out) << run.arguments;
    }
}

// A full user area of divisions scans for far longer than a fast controller takes to
// answer: the chip answers only when the scan in progress ends, and is still found,
// forced and read. LD X0 ORI X0, MOV K-32767 D1, MOV K7 D2, then DIV D1 D2 D3 over half of it.
TEST(ChipDebug, TorvaleCliWaitsForTheAnswersOfALongScan) {
    Bytes code = {1, 0, 6, 0, 75, 128, 1, 1, 75, 0, 7, 2};
    while (code.size() + 4 < UserAreaSize / 2) // half: a loaded machine's s51 stays in time
        code.insert(code.end(), {49, 1, 2, 3});
    code.push_back(86);
    TempFolder folder;
    Ucsim simulator(ImageWith(folder, code, {}), "11.0592M", UartLine::Pipes);
    CliLine line(folder, simulator);
    const std::string port = line.Path();
    // The chip answers during its check of the byte code too: wait for the first scan.
    for (int tries = 0; tries < 50 && RunCli(folder, "read " + port + " D1").out != "D1 = -32767\n";
         ++tries) {
    }
    const struct {
        std::string arguments, out;
    } runs[] = {
        {"identify " + port,
         "Torvale core\nprotocol: 1\nuser area: 4096 bytes\nclock: 12 clocks a machine cycle\n"
         "baud: 9600\nforces held: 0\n"},
        {"force " + port + " Y0 on", "1 force held\n"},
        {"read " + port + " D3 D1", "D3 = -4681\nD1 = -32767\n"},
        {"release " + port, "no forces held\n"},
    };
    for (const auto& run : runs) {
        const CliRun got = RunCli(folder, run.arguments);
        EXPECT_EQ(got.status, 0) << run.arguments << ": " << got.out;
        EXPECT_EQ(got.out, run.out) << run.arguments;
    }
}
