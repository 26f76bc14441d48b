// Any bytes on the line keep both sides of the debug requests inside their frames: the
// controller's reader answers only whole good frames, every answer reads back whole and
// forces stay within their table; the tool's answer reader and turn-taking never leave
// the monitor waiting for good or reading an answer as a reply.
#include "ScriptedLink.h"
#include "link/DebugCycle.h"
#include "runtime/ByteCodeReader.h"
#include "runtime/DebugResponder.h"
#include "target/RuntimeCore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

void ControllerSide(const std::uint8_t* data, std::size_t size) {
    using namespace torvale;
    ScanEngine engine(ReadByteCode(std::vector<std::uint8_t>{1, 0, 9, 16, 10, 33, 86}));
    DebugResponder responder(ControllerInfo{});
    for (std::size_t i = 0; i < size; ++i) {
        const std::vector<std::uint8_t> out = responder.Take(engine, data[i]);
        if (out.empty() || out.size() == MonitorReplyLength) continue;
        AnswerReader reader;
        AnswerReader::Result result = AnswerReader::Result::More;
        for (std::size_t j = 0; j < out.size(); ++j) {
            result = reader.Take(out[j]);
            Check(j + 1 == out.size() || result == AnswerReader::Result::More);
        }
        Check(result == AnswerReader::Result::Complete);
        Check(engine.Forces().Count() <= MaxForces);
        engine.Scan(10);
    }
}

void ToolSide(const std::uint8_t* data, std::size_t size) {
    using namespace torvale;
    MonitorState monitor;
    DebugState debug;
    fuzz::ScriptedLink link;
    link.open = true;
    std::int64_t now = 0;
    StartPolling(monitor, now);
    QueueDebugRequest(monitor, debug, link, IdentifyRequest(), now);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const std::uint8_t value = data[i + 1];
        switch (data[i] % 8) {
        case 0:
        case 1:
        case 2:
        case 3:
            TakeLinkByte(monitor, debug, link, value, now);
            break;
        case 4:
            now += value;
            FireDueLinkTimers(monitor, debug, link, now);
            break;
        case 5:
            QueueDebugRequest(monitor, debug, link,
                              ReadRegistersRequest({{RegisterKind::Data, value}}), now);
            break;
        case 6:
            QueueDebugRequest(monitor, debug, link, ForceRequest(value, value & 1), now);
            break;
        case 7:
            ResetDebug(debug);
            QueueDebugRequest(monitor, debug, link, IdentifyRequest(), now);
            break;
        }
        Check(monitor.ReplyCount <= MonitorReplyLength);
        Check(debug.forces.size() <= 255);
        // An answer outstanding always has its time-out running, so nothing waits for good.
        Check(!debug.awaiting || debug.DebugAnswerTimer.enabled);
        Check(!(debug.awaiting && (monitor.TimerFor51.enabled || monitor.NoReplyTimer.enabled)));
    }
    now += 10'000;
    FireDueLinkTimers(monitor, debug, link, now);
    Check(!debug.awaiting);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] & 1)
        ControllerSide(data + 1, size - 1);
    else
        ToolSide(data + 1, size - 1);
    return 0;
}
