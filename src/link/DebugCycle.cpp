// The debug requests taking turns with the monitor, by the rules of docs/runtime.md.
#include "link/DebugCycle.h"

#include "target/RuntimeCore.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace torvale {
namespace {

bool LineFree(const MonitorState& monitor, const DebugState& debug, const ByteLink& link) {
    return link.IsOpen() && !debug.awaiting && !debug.settling && !monitor.NoReplyTimer.enabled &&
           !monitor.TimerFor51.enabled;
}

bool Queued(const DebugState& debug, DebugCode code) {
    return (debug.awaiting && debug.current.code == code) ||
           std::any_of(debug.queue.begin(), debug.queue.end(),
                       [code](const DebugRequest& r) { return r.code == code; });
}

void Finish(MonitorState& monitor, DebugState& debug, ByteLink& link, bool answered,
            std::int64_t nowMs);

// Writes the current request; how long its frame takes to leave, or nothing when it
// could not be written. An answer cannot begin before its frame has left: at 300 baud
// a read of 32 registers is over two seconds on the line.
std::optional<int> WriteCurrent(const MonitorState& monitor, DebugState& debug, ByteLink& link) {
    const auto frame = RequestFrame(debug.current);
    if (!link.Write(frame.data(), frame.size())) return std::nullopt;
    return LineMs(frame.size(), monitor.baudRate);
}

void SendNext(MonitorState& monitor, DebugState& debug, ByteLink& link, std::int64_t nowMs) {
    if (debug.queue.empty() || !LineFree(monitor, debug, link)) return;
    debug.current = std::move(debug.queue.front());
    debug.queue.pop_front();
    debug.awaiting = true;
    debug.discarding = false;
    debug.anyAnswerByte = false;
    debug.identifySent = 0;
    debug.reader.Reset();
    const std::optional<int> sendingMs = WriteCurrent(monitor, debug, link);
    if (!sendingMs) {
        Finish(monitor, debug, link, false, nowMs);
        return;
    }
    if (debug.current.code == DebugCode::Identify)
        debug.DebugAnswerTimer.Start(nowMs, *sendingMs + IdentifyWaitsMs[debug.identifySent++]);
    else
        debug.DebugAnswerTimer.Start(nowMs, *sendingMs + DebugFirstByteMs);
}

// The line is clear again: the held poll goes first, so the requests an answer queued
// wait for the next gap.
void LineClear(MonitorState& monitor, DebugState& debug, ByteLink& link, std::int64_t nowMs) {
    if (debug.pollHeld) {
        debug.pollHeld = false;
        TimerFor51PollsTimer(monitor, link, nowMs);
    }
    SendNext(monitor, debug, link, nowMs);
}

void ApplyAnswer(MonitorState& monitor, DebugState& debug, ByteLink& link,
                 const DebugOutcome& outcome, std::int64_t nowMs) {
    const DebugAnswer& answer = outcome.answer;
    const bool acknowledged = outcome.answered && answer.Acknowledged();
    switch (outcome.request.code) {
    case DebugCode::Identify:
        if (outcome.answered && ReadIdentity(answer, debug.identity)) {
            debug.core = CoreKind::Torvale;
            debug.forces.clear();
            if (debug.identity.forcesHeld > 0)
                QueueDebugRequest(monitor, debug, link, ListForcesRequest(), nowMs);
        } else if (debug.core == CoreKind::Unknown) {
            debug.core = CoreKind::Foreign;
        }
        break;
    case DebugCode::Force:
    case DebugCode::Release:
    case DebugCode::ReleaseAll:
        if (acknowledged && !answer.data.empty()) {
            debug.identity.forcesHeld = answer.data[0];
            if (!Queued(debug, DebugCode::ListForces))
                QueueDebugRequest(monitor, debug, link, ListForcesRequest(), nowMs);
        }
        break;
    case DebugCode::ListForces:
        if (acknowledged && ReadForceList(answer, debug.forces))
            debug.identity.forcesHeld = static_cast<int>(debug.forces.size());
        break;
    case DebugCode::ReadRegisters: {
        const auto& operands = outcome.request.operands;
        std::vector<std::int32_t> values;
        if (acknowledged && ReadRegisterValues(answer, operands.size() / 2, values))
            for (std::size_t i = 0; i < values.size(); ++i)
                debug.values.Set({static_cast<RegisterKind>(operands[2 * i]), operands[2 * i + 1]},
                                 values[i]);
        break;
    }
    case DebugCode::WriteRegister:
        break;
    }
}

void Finish(MonitorState& monitor, DebugState& debug, ByteLink& link, bool answered,
            std::int64_t nowMs) {
    debug.awaiting = false;
    debug.discarding = false;
    debug.DebugAnswerTimer.Stop();
    // An answer that never began may still come: it must not be read as the next
    // request's or the monitor's, so nothing goes until the line has been quiet a pause.
    debug.settling = !answered && !debug.anyAnswerByte && link.IsOpen();
    if (debug.settling) debug.DebugAnswerTimer.Start(nowMs, DebugPauseMs);
    const bool held = debug.pollHeld && !debug.settling;
    if (held) {
        debug.pollHeld = false;
        TimerFor51PollsTimer(monitor, link, nowMs);
    }
    DebugOutcome outcome{debug.current, answered, answered ? debug.reader.Answer() : DebugAnswer{}};
    ApplyAnswer(monitor, debug, link, outcome, nowMs);
    debug.finished.push_back(std::move(outcome));
    SendNext(monitor, debug, link, nowMs);
}

void QueueWatchRead(MonitorState& monitor, DebugState& debug, ByteLink& link, std::int64_t nowMs) {
    if (debug.core != CoreKind::Torvale || debug.watched.empty() ||
        Queued(debug, DebugCode::ReadRegisters))
        return;
    std::vector<RegisterRef> chunk;
    if (debug.watchCursor >= debug.watched.size()) debug.watchCursor = 0;
    while (chunk.size() < MaxReadItems && debug.watchCursor < debug.watched.size())
        chunk.push_back(debug.watched[debug.watchCursor++]);
    QueueDebugRequest(monitor, debug, link, ReadRegistersRequest(chunk), nowMs);
}

} // namespace

void ResetDebug(DebugState& debug) {
    const std::vector<RegisterRef> watched = std::move(debug.watched);
    debug = DebugState{};
    debug.watched = watched;
}

bool QueueDebugRequest(MonitorState& monitor, DebugState& debug, ByteLink& link,
                       DebugRequest request, std::int64_t nowMs) {
    if (debug.core == CoreKind::Foreign ||
        (debug.core == CoreKind::Unknown && request.code != DebugCode::Identify))
        return false;
    debug.queue.push_back(std::move(request));
    SendNext(monitor, debug, link, nowMs);
    return true;
}

void SetWatchedRegisters(DebugState& debug, const std::vector<RegisterRef>& refs) {
    debug.watched.clear();
    for (const RegisterRef& ref : refs)
        if (!(ref.kind == RegisterKind::Data && ref.number < RegistersInMonitorReply) &&
            std::find(debug.watched.begin(), debug.watched.end(), ref) == debug.watched.end())
            debug.watched.push_back(ref);
    debug.watchCursor = 0;
}

void TakeLinkByte(MonitorState& monitor, DebugState& debug, ByteLink& link, std::uint8_t byte,
                  std::int64_t nowMs) {
    if (debug.settling) {
        debug.DebugAnswerTimer.Start(nowMs, DebugPauseMs); // a late answer: swallowed
        return;
    }
    if (!debug.awaiting) {
        TakeByte(monitor, byte, nowMs);
        return;
    }
    debug.anyAnswerByte = true;
    debug.DebugAnswerTimer.Start(nowMs, DebugPauseMs);
    if (debug.discarding) return;
    switch (debug.reader.Take(byte)) {
    case AnswerReader::Result::More:
        break;
    case AnswerReader::Result::Complete:
        if (debug.reader.Answer().code == static_cast<std::uint8_t>(debug.current.code)) {
            Finish(monitor, debug, link, true, nowMs);
        } else {
            // A whole answer to another request (a second identify's, late): its bytes
            // say so, so it is passed over and this request's answer still awaited.
            debug.reader.Reset();
            debug.anyAnswerByte = false;
            debug.DebugAnswerTimer.Start(nowMs, DebugFirstByteMs);
        }
        break;
    case AnswerReader::Result::Bad:
        debug.discarding = true; // the rest of it is swallowed, so the monitor never reads it
        break;
    }
}

void PollTick(MonitorState& monitor, DebugState& debug, ByteLink& link, std::int64_t nowMs) {
    if (debug.awaiting || debug.settling) {
        monitor.TimerFor51Polls.Stop();
        debug.pollHeld = true;
        return;
    }
    TimerFor51PollsTimer(monitor, link, nowMs);
}

MonitorNotice QuietTick(MonitorState& monitor, DebugState& debug, ByteLink& link,
                        std::int64_t nowMs) {
    const MonitorNotice notice = TimerFor51Timer(monitor, nowMs);
    if (debug.core == CoreKind::Torvale && monitor.LastRequest == MonitorRequest &&
        monitor.ReplyCount == MonitorReplyLength) {
        const std::uint8_t* words = monitor.ReplyBuffer.data() + MonitorStateBytes;
        for (int d = 0; d < RegistersInMonitorReply; ++d)
            debug.values.Set({RegisterKind::Data, d},
                             static_cast<std::int16_t>(words[2 * d] << 8 | words[2 * d + 1]));
    }
    QueueWatchRead(monitor, debug, link, nowMs);
    SendNext(monitor, debug, link, nowMs);
    return notice;
}

void DebugAnswerTimerTimer(MonitorState& monitor, DebugState& debug, ByteLink& link,
                           std::int64_t nowMs) {
    debug.DebugAnswerTimer.Stop();
    if (debug.settling) {
        debug.settling = false;
        LineClear(monitor, debug, link, nowMs);
        return;
    }
    if (!debug.awaiting) return;
    // Identify is idempotent: it goes again, and an answer to any of its frames is taken.
    if (debug.current.code == DebugCode::Identify && !debug.anyAnswerByte &&
        debug.identifySent < IdentifyWaitsMs.size()) {
        if (const std::optional<int> sendingMs = WriteCurrent(monitor, debug, link)) {
            debug.DebugAnswerTimer.Start(nowMs, *sendingMs + IdentifyWaitsMs[debug.identifySent++]);
            return;
        }
    }
    Finish(monitor, debug, link, false, nowMs);
}

std::vector<MonitorNotice> FireDueLinkTimers(MonitorState& monitor, DebugState& debug,
                                             ByteLink& link, std::int64_t nowMs) {
    std::vector<MonitorNotice> notices;
    for (;;) {
        CoreTimer* next = nullptr;
        for (CoreTimer* timer : {&monitor.TimerFor51, &monitor.TimerFor51Polls,
                                 &monitor.NoReplyTimer, &debug.DebugAnswerTimer})
            if (timer->enabled && timer->dueMs <= nowMs && (!next || timer->dueMs < next->dueMs))
                next = timer;
        if (!next) return notices;
        const std::int64_t tickMs = next->dueMs;
        MonitorNotice notice = MonitorNotice::None;
        if (next == &monitor.TimerFor51)
            notice = QuietTick(monitor, debug, link, tickMs);
        else if (next == &monitor.TimerFor51Polls)
            PollTick(monitor, debug, link, tickMs);
        else if (next == &monitor.NoReplyTimer)
            notice = NoReplyTimerTimer(monitor, link, tickMs);
        else
            DebugAnswerTimerTimer(monitor, debug, link, tickMs);
        if (notice != MonitorNotice::None) notices.push_back(notice);
    }
}

std::string ForcesHeldText(int count) {
    if (count <= 0) return {};
    return std::to_string(count) + (count == 1 ? " force held" : " forces held");
}

std::string RefusalText(const DebugOutcome& outcome) {
    if (!outcome.answered) return "the controller does not answer Torvale's debug requests";
    switch (outcome.answer.status) {
    case DebugStatus::Acknowledged:
        return {};
    case DebugStatus::UnknownRequest:
        return "the controller does not know this request";
    case DebugStatus::BadOperand:
        return "the controller refused the request: a device or register it cannot take";
    case DebugStatus::NoRoom:
        return "the controller holds " + std::to_string(MaxForces) +
               " forces already: release one first";
    }
    return "the controller refused the request";
}

std::string WriteOutcomeText(const DebugOutcome& outcome) {
    const auto& operands = outcome.request.operands;
    if (outcome.request.code != DebugCode::WriteRegister || operands.size() != 3) return {};
    const std::string name = RegisterName({RegisterKind::Data, operands[0]});
    const auto value = static_cast<std::int16_t>(operands[1] << 8 | operands[2]);
    if (outcome.answered && outcome.answer.Acknowledged())
        return "wrote " + std::to_string(value) + " to " + name;
    return name + " not written: " + RefusalText(outcome);
}

} // namespace torvale
