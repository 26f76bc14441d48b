// Debug requests against the soft controller on a modelled serial line: identify, a force and
// its acknowledgement at connect, and the monitor cycle while a Watch window polls registers.
//
// The line is a model, not a pseudo-terminal: a pseudo-terminal hands bytes on at once
// whatever baud rate it is set to, so it would measure nothing of the 1.04 ms each byte
// takes on a 9600 baud cable, which is nearly all of these figures. The model gives each
// byte its 10 bits of time in each direction, one after another; the controller answers
// a byte the moment it has arrived, as torvale-sim, woken by it, does. Every handler of
// the link runs as in the window, given the model's clock, and the benchmark's time is
// that clock (manual time); the CPU column is what the tool's side and the controller
// cost on this machine for it.
#include "link/DebugCycle.h"
#include "link/WatchList.h"
#include "runtime/ByteCodeReader.h"
#include "runtime/DebugResponder.h"
#include "runtime/Signals.h"
#include "target/RuntimeCore.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <initializer_list>
#include <vector>

using namespace torvale;

namespace {

struct TimedByte {
    std::int64_t atUs; // when its last bit has arrived
    std::uint8_t byte;
};

// A cable at one rate with the soft controller at its far end, on a clock in microseconds.
class ModelledLine : public ByteLink {
  public:
    explicit ModelledLine(int baud)
        : byteUs_(10'000'000 / baud),
          engine_(ReadByteCode(std::vector<std::uint8_t>{1, 0, 9, 16, 86})) {}

    bool Open(const std::string&, int) override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    bool Write(const std::uint8_t* bytes, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i)
            Send(toController_, toControllerFreeUs_, bytes[i]);
        return count > 0;
    }
    std::string LastError() const override { return {}; }

    std::int64_t NowUs() const { return nowUs_; }
    std::int64_t NowMs() const { return nowUs_ / 1000; }
    double ByteMs() const { return byteUs_ / 1000.0; }

    // Runs the line and the tool's timers up to the next event; false when nothing is due.
    bool Step(MonitorState& monitor, DebugState& debug, std::vector<MonitorNotice>& notices) {
        std::int64_t next = INT64_MAX;
        if (!toController_.empty()) next = std::min(next, toController_.front().atUs);
        if (!toTool_.empty()) next = std::min(next, toTool_.front().atUs);
        for (const CoreTimer* timer : {&monitor.TimerFor51, &monitor.TimerFor51Polls,
                                       &monitor.NoReplyTimer, &debug.DebugAnswerTimer})
            if (timer->enabled) next = std::min(next, timer->dueMs * 1000);
        if (next == INT64_MAX) return false;
        nowUs_ = std::max(nowUs_, next);
        if (!toController_.empty() && toController_.front().atUs <= nowUs_) {
            const std::uint8_t byte = toController_.front().byte;
            toController_.pop_front();
            for (std::uint8_t answer : responder_.Take(engine_, byte))
                Send(toTool_, toToolFreeUs_, answer);
        } else if (!toTool_.empty() && toTool_.front().atUs <= nowUs_) {
            const std::uint8_t byte = toTool_.front().byte;
            toTool_.pop_front();
            TakeLinkByte(monitor, debug, *this, byte, NowMs());
        } else {
            for (MonitorNotice notice : FireDueLinkTimers(monitor, debug, *this, NowMs()))
                notices.push_back(notice);
        }
        ScanUpTo();
        return true;
    }

  private:
    void Send(std::deque<TimedByte>& direction, std::int64_t& freeUs, std::uint8_t byte) {
        freeUs = std::max(freeUs, nowUs_) + byteUs_;
        direction.push_back({freeUs, byte});
    }
    // The controller scans every 10 ms between the bytes, as it does on its own.
    void ScanUpTo() {
        while (nextScanUs_ <= nowUs_) {
            engine_.Scan(nextScanUs_ == 0 ? 0 : 10);
            nextScanUs_ += 10'000;
        }
    }

    std::int64_t byteUs_;
    std::int64_t nowUs_ = 0;
    std::int64_t toControllerFreeUs_ = 0, toToolFreeUs_ = 0;
    std::int64_t nextScanUs_ = 0;
    std::deque<TimedByte> toController_, toTool_;
    ScanEngine engine_;
    DebugResponder responder_{ControllerInfo{}};
};

// What the session does at Connect: the line's rate known, polling started, identify asked.
void Connect(ModelledLine& line, MonitorState& monitor, DebugState& debug, int baud) {
    monitor.quietIntervalMs = QuietIntervalMs(baud);
    monitor.baudRate = baud;
    StartPolling(monitor, line.NowMs());
    QueueDebugRequest(monitor, debug, line, IdentifyRequest(), line.NowMs());
}

bool Finished(DebugState& debug, DebugCode code, bool& acknowledged) {
    for (const DebugOutcome& outcome : debug.finished)
        if (outcome.request.code == code) {
            acknowledged = outcome.answered && outcome.answer.Acknowledged();
            debug.finished.clear();
            return true;
        }
    debug.finished.clear();
    return false;
}

// Connect, as the window does: polling starts (its first 204 one poll interval later) and
// identify goes at once; the user's force goes as soon as the controller is known to be ours.
// One iteration is one connection, timed to the force's acknowledgement.
void IdentifyAndForceAtConnect(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    double modelledMs = 0;
    for (auto _ : state) {
        ModelledLine line(baud);
        MonitorState monitor;
        DebugState debug;
        Connect(line, monitor, debug, baud);
        std::vector<MonitorNotice> notices;
        bool forced = false, acknowledged = false;
        while (line.Step(monitor, debug, notices)) {
            if (!forced && Finished(debug, DebugCode::Identify, acknowledged)) {
                if (debug.core != CoreKind::Torvale) break;
                forced = QueueDebugRequest(monitor, debug, line, ForceRequest(BaseX, true),
                                           line.NowMs());
            } else if (forced && Finished(debug, DebugCode::Force, acknowledged)) {
                break;
            }
        }
        if (!acknowledged) {
            state.SkipWithError("the force was not acknowledged");
            return;
        }
        modelledMs = line.NowUs() / 1000.0;
        state.SetIterationTime(modelledMs / 1000);
    }
    state.counters["modelled_ms"] = modelledMs;
    state.counters["limit_ms"] = 100;
}
BENCHMARK(IdentifyAndForceAtConnect)->Arg(9600)->Arg(115200)->UseManualTime()->Iterations(50);

// The worst a force waits once connected: asked the moment a 204 went out, it takes its turn
// after the 196-byte reply and the quiet interval. One iteration is one such force.
void ForceWhileAReplyIsOnTheLine(benchmark::State& state) {
    const int baud = 9600;
    ModelledLine line(baud);
    MonitorState monitor;
    DebugState debug;
    Connect(line, monitor, debug, baud);
    std::vector<MonitorNotice> notices;
    double modelledMs = 0;
    bool on = true;
    for (auto _ : state) {
        // Up to the next request 204 on the line, with nothing else waiting.
        while (!(monitor.NoReplyTimer.enabled && monitor.ReplyCount == 0 && !debug.awaiting &&
                 debug.queue.empty()))
            if (!line.Step(monitor, debug, notices)) break;
        debug.finished.clear();
        const std::int64_t askedUs = line.NowUs();
        QueueDebugRequest(monitor, debug, line, ForceRequest(BaseX, on), line.NowMs());
        on = !on;
        bool acknowledged = false;
        while (line.Step(monitor, debug, notices) &&
               !Finished(debug, DebugCode::Force, acknowledged)) {
        }
        if (!acknowledged) {
            state.SkipWithError("the force was not acknowledged");
            return;
        }
        modelledMs = (line.NowUs() - askedUs) / 1000.0;
        state.SetIterationTime(modelledMs / 1000);
    }
    state.counters["modelled_ms"] = modelledMs;
}
BENCHMARK(ForceWhileAReplyIsOnTheLine)->UseManualTime()->Iterations(20);

// The monitor's cycles with the registers a Watch window of N entries reads each cycle
// (D100 on, T0 on and C0 on in turn, none of them carried by the reply). One iteration
// is one cycle, from one closed reply to the next; the wire limit is what the cycle needs
// by its own rules: the poll interval, the request and the 196-byte reply on the wire, and
// the quiet interval that closes the reply.
void MonitorCycleWhileWatching(benchmark::State& state) {
    const int baud = 9600;
    const int watched = static_cast<int>(state.range(0));
    ModelledLine line(baud);
    MonitorState monitor;
    DebugState debug;
    Connect(line, monitor, debug, baud);
    std::vector<int> entries;
    for (int i = 0; static_cast<int>(entries.size()) < watched; ++i)
        for (int signal : {RegisterSignalBase + 100 + i, BaseT + i, BaseC + i})
            if (static_cast<int>(entries.size()) < watched) entries.push_back(signal);
    SetWatchedRegisters(debug, WatchedRegisters(entries));

    std::vector<MonitorNotice> notices;
    auto nextReply = [&]() -> bool {
        while (line.Step(monitor, debug, notices)) {
            debug.finished.clear();
            for (MonitorNotice notice : notices)
                if (notice == MonitorNotice::ReplyClosed) {
                    notices.clear();
                    return true;
                }
            notices.clear();
        }
        return false;
    };
    // Settled: identified, the first reads answered.
    for (int i = 0; i < 3; ++i)
        if (!nextReply()) {
            state.SkipWithError("the monitor stopped");
            return;
        }
    const double limitMs =
        PollIntervalMs + (1 + MonitorReplyLength) * line.ByteMs() + monitor.quietIntervalMs;
    std::int64_t lastUs = line.NowUs();
    double totalMs = 0;
    std::int64_t cycles = 0;
    for (auto _ : state) {
        if (!nextReply()) {
            state.SkipWithError("the monitor stopped");
            return;
        }
        const double ms = (line.NowUs() - lastUs) / 1000.0;
        lastUs = line.NowUs();
        totalMs += ms;
        ++cycles;
        state.SetIterationTime(ms / 1000);
    }
    const double periodMs = totalMs / static_cast<double>(cycles);
    const bool read = debug.values.Value({RegisterKind::Data, 100}).has_value();
    state.counters["period_ms"] = periodMs;
    state.counters["wire_limit_ms"] = limitMs;
    state.counters["over_percent"] = 100.0 * (periodMs - limitMs) / limitMs;
    state.counters["registers_read"] = read ? watched : 0;
}
BENCHMARK(MonitorCycleWhileWatching)->Arg(0)->Arg(20)->Arg(32)->UseManualTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
