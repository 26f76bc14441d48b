#include "link/DebugCycle.h"

#include "link/FakeLink.h"
#include "runtime/ByteCodeReader.h"
#include "runtime/DebugResponder.h"
#include "target/RuntimeCore.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace torvale;
using torvale::test::FakeLink;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The tool's monitor and debug requests on a hand-run clock, against a soft controller
// (or a foreign core that answers only 204) that answers as soon as it is asked.
struct Line {
    MonitorState monitor;
    DebugState debug;
    FakeLink link;
    ScanEngine engine{ReadByteCode(Bytes{1, 0, 9, 16, 86})}; // LD X0, OUT Y0
    DebugResponder responder{ControllerInfo{}};
    bool foreign = false;
    bool silent = false;
    std::int64_t answerDelayMs = 0; // a chip answers a frame only when its scan ends
    std::vector<std::pair<std::int64_t, Bytes>> late; // answers not yet on the line
    std::size_t served = 0;
    std::int64_t now = 0;
    std::vector<std::int64_t> monitorRequestTimes;

    explicit Line(bool foreignCore = false, std::int64_t delayMs = 0)
        : foreign(foreignCore), answerDelayMs(delayMs) {
        link.open = true;
        ResetDebug(debug);
        StartPolling(monitor, now);
        QueueDebugRequest(monitor, debug, link, IdentifyRequest(), now);
        Serve();
    }
    // The controller answers whatever was written since it last looked.
    void Serve() {
        while (served < link.written.size()) {
            const std::uint8_t byte = link.written[served++];
            if (byte == MonitorRequest) monitorRequestTimes.push_back(now);
            if (silent) continue;
            Bytes answer;
            if (!foreign) {
                answer = responder.Take(engine, byte);
                if (answerDelayMs > 0 && byte != MonitorRequest) {
                    if (!answer.empty()) late.emplace_back(now + answerDelayMs, answer);
                    continue;
                }
            } else if (byte == MonitorRequest) {
                const auto reply = MonitorReply(engine);
                answer.assign(reply.begin(), reply.end());
            }
            for (std::uint8_t b : answer)
                TakeLinkByte(monitor, debug, link, b, now);
        }
    }
    void RunTo(std::int64_t ms) {
        // Step a millisecond at a time, so the controller answers when asked.
        for (std::int64_t t = now + 1; t <= ms; ++t) {
            FireDueLinkTimers(monitor, debug, link, t);
            now = t;
            for (std::size_t i = 0; i < late.size();)
                if (late[i].first <= now) {
                    const Bytes answer = std::move(late[i].second);
                    late.erase(late.begin() + static_cast<long>(i));
                    for (std::uint8_t b : answer)
                        TakeLinkByte(monitor, debug, link, b, now);
                } else {
                    ++i;
                }
            Serve();
        }
    }
    void RunFor(std::int64_t ms) { RunTo(now + ms); }
    void Ask(DebugRequest request) {
        QueueDebugRequest(monitor, debug, link, std::move(request), now);
        Serve();
    }
};

} // namespace

TEST(DebugCycle, OurCoreIdentifiesAtConnectAndTheFirstPollStillGoesAtTwoHundredMs) {
    Line line;
    EXPECT_EQ(line.debug.core, CoreKind::Torvale);
    EXPECT_EQ(line.debug.identity.userAreaSize, UserAreaSize);
    line.RunFor(PollIntervalMs);
    EXPECT_EQ(line.monitorRequestTimes, std::vector<std::int64_t>{PollIntervalMs});
}

TEST(DebugCycle, AForeignCoreGetsNothingButTheMonitorAfterItsSilence) {
    Line line(true);
    int waited = 0;
    for (int wait : IdentifyWaitsMs)
        waited += wait;
    EXPECT_LE(waited + DebugPauseMs, 1500);
    line.RunFor(waited - 1);
    EXPECT_EQ(line.debug.core, CoreKind::Unknown);
    line.RunFor(1);
    EXPECT_EQ(line.debug.core, CoreKind::Foreign);
    EXPECT_EQ(std::count(line.link.written.begin(), line.link.written.end(), FrameStart),
              static_cast<long>(IdentifyWaitsMs.size()));
    ASSERT_EQ(line.debug.finished.size(), 1u);
    EXPECT_FALSE(line.debug.finished[0].answered);
    EXPECT_EQ(RefusalText(line.debug.finished[0]),
              "the controller does not answer Torvale's debug requests");
    const std::size_t afterIdentify = line.link.written.size();
    EXPECT_FALSE(
        QueueDebugRequest(line.monitor, line.debug, line.link, ForceRequest(16, true), line.now));
    line.RunFor(1000);
    // Exactly the monitor's cycle: a 204 after every reply, nothing else.
    const Bytes rest(line.link.written.begin() + static_cast<long>(afterIdentify),
                     line.link.written.end());
    EXPECT_TRUE(
        std::all_of(rest.begin(), rest.end(), [](std::uint8_t b) { return b == MonitorRequest; }));
    EXPECT_EQ(line.monitorRequestTimes.front(), waited + DebugPauseMs); // held behind identify
    EXPECT_TRUE(std::none_of(line.debug.values.dataKnown.begin(), line.debug.values.dataKnown.end(),
                             [](bool known) { return known; }));
}

TEST(DebugCycle, APollDueWhileAnAnswerIsOutstandingGoesRightAfterIt) {
    Line line;
    line.silent = true;
    line.RunTo(PollIntervalMs - 10);
    line.Ask(ReadRegistersRequest({{RegisterKind::Data, 100}}));
    ASSERT_TRUE(line.debug.awaiting);
    line.RunTo(PollIntervalMs + 20);
    EXPECT_TRUE(line.monitorRequestTimes.empty()); // held behind the outstanding answer
    line.RunTo(PollIntervalMs - 10 + DebugFirstByteMs + DebugPauseMs); // and the line quiet
    EXPECT_EQ(line.monitorRequestTimes,
              std::vector<std::int64_t>{PollIntervalMs - 10 + DebugFirstByteMs + DebugPauseMs});
    EXPECT_FALSE(line.debug.finished.back().answered);
}

TEST(DebugCycle, ARequestAskedDuringAMonitorReplyWaitsForItsEnd) {
    Line line;
    line.silent = true;
    line.RunTo(PollIntervalMs); // 204 out, no byte back yet
    const std::size_t before = line.link.written.size();
    line.Ask(ForceRequest(16, true));
    EXPECT_EQ(line.link.written.size(), before);
    // The reply arrives and the line goes quiet: the force goes out after the close.
    line.silent = false;
    const auto reply = MonitorReply(line.engine);
    for (std::uint8_t b : reply)
        TakeLinkByte(line.monitor, line.debug, line.link, b, line.now);
    line.RunFor(line.monitor.quietIntervalMs);
    EXPECT_GT(line.link.written.size(), before);
    EXPECT_EQ(line.link.written[before], FrameStart);
}

TEST(DebugCycle, ForcesAreListedAfterEveryChangeAndWatchedRegistersReadEveryCycle) {
    Line line;
    line.engine.WriteRegister(5, 77);
    line.engine.WriteRegister(150, -3);
    SetWatchedRegisters(
        line.debug,
        {{RegisterKind::Data, 5}, {RegisterKind::Data, 150}, {RegisterKind::Elapsed, 2}});
    EXPECT_EQ(line.debug.watched.size(), 2u); // D5 comes with the monitor reply
    line.Ask(ForceRequest(BaseY + 2, true));
    EXPECT_EQ(line.debug.forces, (std::vector<ForceEntry>{{BaseY + 2, true}}));
    EXPECT_EQ(ForcesHeldText(line.debug.identity.forcesHeld), "1 force held");
    line.RunFor(PollIntervalMs + 300);
    EXPECT_EQ(line.debug.values.Value({RegisterKind::Data, 5}), 77);
    EXPECT_EQ(line.debug.values.Value({RegisterKind::Data, 150}), -3);
    EXPECT_EQ(line.debug.values.Value({RegisterKind::Elapsed, 2}), 0);
    EXPECT_FALSE(line.debug.values.Value({RegisterKind::Data, 151}));
    line.Ask(ReleaseAllRequest());
    EXPECT_TRUE(line.debug.forces.empty());
    EXPECT_EQ(ForcesHeldText(line.debug.identity.forcesHeld), "");
}

TEST(DebugCycle, AGarbledAnswerIsSwallowedAndNeverDecodedAsAReply) {
    Line line;
    line.silent = true;
    line.Ask(ListForcesRequest());
    line.monitor.image.states[5] = true;
    for (std::uint8_t b : Bytes(196, 0xFF))
        TakeLinkByte(line.monitor, line.debug, line.link, b, line.now);
    line.RunFor(DebugPauseMs);
    EXPECT_FALSE(line.debug.awaiting);
    EXPECT_FALSE(line.debug.finished.back().answered);
    EXPECT_FALSE(line.monitor.TimerFor51.enabled);
    EXPECT_TRUE(line.monitor.image.states[5]);
    EXPECT_FALSE(line.monitor.image.states[6]);
}

// A chip answers between two scans: identify late, while its second frame is out, and a
// force after the first byte's wait of an unidentified controller.
TEST(DebugCycle, ALongScanStillIdentifiesAndAnswersEveryRequest) {
    for (const std::int64_t scanMs : {std::int64_t{300}, std::int64_t{LongestChipScanMs}}) {
        Line line(false, scanMs);
        line.RunFor(scanMs);
        EXPECT_EQ(line.debug.core, CoreKind::Torvale) << scanMs;
        ASSERT_EQ(line.debug.finished.size(), 1u) << scanMs;
        EXPECT_TRUE(line.debug.finished[0].answered);
        line.RunFor(PollIntervalMs + 10); // the held poll went and its reply closed
        line.Ask(ForceRequest(16, true));
        line.RunFor(2 * scanMs + PollIntervalMs);
        const auto force =
            std::find_if(line.debug.finished.begin(), line.debug.finished.end(),
                         [](const DebugOutcome& o) { return o.request.code == DebugCode::Force; });
        ASSERT_NE(force, line.debug.finished.end()) << scanMs;
        EXPECT_TRUE(force->answered) << scanMs;
        EXPECT_EQ(line.debug.identity.forcesHeld, 1);
        EXPECT_FALSE(line.monitor.noReply);
    }
}

// At a low rate a long frame is seconds on the line, and its answer can only begin after it.
TEST(DebugCycle, TheWaitForAnAnswerCountsTheFrameOnTheLine) {
    std::vector<RegisterRef> registers;
    for (int n = 100; n < 132; ++n)
        registers.push_back({RegisterKind::Data, n});
    const DebugRequest read = ReadRegistersRequest(registers);
    for (const int baud : {300, 1200, 9600}) {
        Line line;
        line.RunFor(PollIntervalMs + 10); // identified, and the first poll answered
        line.monitor.baudRate = baud;
        line.answerDelayMs = LineMs(RequestFrame(read).size(), baud) + 5;
        line.Ask(read);
        line.RunFor(line.answerDelayMs + PollIntervalMs);
        const auto done = std::find_if(
            line.debug.finished.begin(), line.debug.finished.end(),
            [](const DebugOutcome& o) { return o.request.code == DebugCode::ReadRegisters; });
        ASSERT_NE(done, line.debug.finished.end()) << baud;
        EXPECT_TRUE(done->answered) << baud;
    }
}

TEST(DebugCycle, AnAnswerAfterItsRequestWasGivenUpIsNeverTakenForTheNextOnesOrTheMonitors) {
    Line line;
    line.RunFor(PollIntervalMs + 10);
    line.answerDelayMs = DebugFirstByteMs + 5;
    line.engine.WriteRegister(100, 1);
    line.Ask(ReadRegistersRequest({{RegisterKind::Data, 100}}));
    line.Ask(ReadRegistersRequest({{RegisterKind::Data, 101}}));
    line.RunFor(DebugFirstByteMs);
    ASSERT_FALSE(line.debug.finished.back().answered);
    const std::size_t sent = line.link.written.size();
    line.answerDelayMs = 0;
    line.RunFor(DebugPauseMs); // the late answer comes: the line is not clear yet
    EXPECT_EQ(line.link.written.size(), sent);
    EXPECT_FALSE(line.debug.values.Value({RegisterKind::Data, 101}));
    line.RunFor(DebugPauseMs + 1);
    EXPECT_GT(line.link.written.size(), sent);
    EXPECT_EQ(line.link.written[sent], MonitorRequest); // the held poll first
    line.RunFor(PollIntervalMs + 300);
    EXPECT_EQ(line.debug.finished.back().request.operands[1], 101);
    EXPECT_TRUE(line.debug.finished.back().answered);
    EXPECT_EQ(line.debug.values.Value({RegisterKind::Data, 101}), 0);
}
