// One run of stcgal: reading its output, stopping it in time, and its end in the user's words.
#include "target/FlashSession.h"

namespace torvale {
namespace {

bool Contains(const std::string& text, std::string_view word) {
    return text.find(word) != std::string::npos;
}

const char* OtherProtocolAdvice(StcgalProtocol protocol) {
    switch (protocol) {
    case StcgalProtocol::Stc89:
        return "try the other protocol (stc89a)";
    case StcgalProtocol::Stc89a:
        return "try the other protocol (stc89)";
    case StcgalProtocol::Auto:
        break;
    }
    return "name the protocol (stc89 or stc89a) instead of detecting it";
}

} // namespace

FlashSession::FlashSession(std::string port, StcgalProtocol protocol, FlashLimits limits)
    : port_(std::move(port)), protocol_(protocol), limits_(limits) {}

void FlashSession::Started(FlashClockMs now) {
    lastWordAt_ = now;
}

void FlashSession::Output(std::string_view chunk, FlashClockMs now) {
    if (chunk.empty()) return;
    lines_.Append(chunk);
    std::string line;
    while (lines_.Next(line))
        ReadStcgalText(progress_, line);
    ReadStcgalText(progress_, lines_.OpenText());
    lastWordAt_ = now;
}

void FlashSession::Cancel(FlashClockMs now) {
    if (!Finished()) BeginStop(StopReason::Cancelled, now);
}

void FlashSession::BeginStop(StopReason reason, FlashClockMs now) {
    if (stop_ != StopReason::None) return;
    stop_ = reason;
    stopSince_ = now;
}

std::optional<StopSignal> FlashSession::Tick(FlashClockMs now) {
    if (Finished()) return std::nullopt;
    if (stop_ == StopReason::None && now - lastWordAt_ >= limits_.noAnswerMs) {
        const bool waiting = progress_.stage <= FlashStage::WaitingForChip;
        BeginStop(waiting ? StopReason::NoAnswer : StopReason::Stalled, now);
    }
    if (stop_ == StopReason::None) return std::nullopt;
    // Each step waits its time after the one before; SIGKILL is the last word.
    static constexpr StopSignal steps[] = {StopSignal::Interrupt, StopSignal::Terminate,
                                           StopSignal::Kill};
    if (stopSteps_ >= 3 || now < stopSince_ + stopSteps_ * limits_.stopStepMs) return std::nullopt;
    return steps[stopSteps_++];
}

void FlashSession::Exited(int exitStatus) {
    if (Finished()) return;
    switch (stop_) {
    case StopReason::Cancelled:
        Finish(FlashResult::Cancelled, "cancelled: stcgal was stopped; the chip may hold a partial "
                                       "program, write it again");
        return;
    case StopReason::NoAnswer:
        Finish(FlashResult::ChipFailed, "no answer from the chip: check the cable and cycle power");
        return;
    case StopReason::Stalled:
        Finish(FlashResult::ChipFailed, "stcgal made no progress for " +
                                            std::to_string(limits_.noAnswerMs / 1000) +
                                            " s and was stopped; check the cable and write again");
        return;
    case StopReason::None:
        break;
    }
    if (exitStatus == 0 && progress_.lastError.empty()) {
        Finish(FlashResult::Done, "done: the program is on the chip");
        return;
    }
    // stcgal's own account goes last, for the user who looks further.
    const std::string& error = progress_.lastError;
    const std::string account = " (" + FailureText(exitStatus) + ")";
    if (ContainsNoCase(error, "permission denied") || Contains(error, "Errno 13")) {
        Finish(FlashResult::PortUnusable, port_ + ": " + DialoutAdviceText + account);
    } else if (ContainsNoCase(error, "busy") || Contains(error, "Errno 16") ||
               ContainsNoCase(error, "could not exclusively lock")) {
        Finish(FlashResult::PortUnusable,
               port_ + ": the port is in use by another program; close it there and write again" +
                   account);
    } else if (Contains(error, "Serial port error") &&
               (ContainsNoCase(error, "no such file") || Contains(error, "Errno 2"))) {
        Finish(FlashResult::PortUnusable, port_ + ": no such port" + account);
    } else if (ContainsNoCase(error, "checksum")) {
        Finish(FlashResult::ChipFailed, "the chip reported a checksum mismatch: " +
                                            std::string(OtherProtocolAdvice(protocol_)) + account);
    } else {
        Finish(FlashResult::ChipFailed, "writing failed: " + FailureText(exitStatus));
    }
}

std::string FlashSession::FailureText(int exitStatus) const {
    std::string text = exitStatus < 0 ? "stcgal was ended by a signal"
                                      : "stcgal exit status " + std::to_string(exitStatus);
    if (!progress_.lastError.empty()) text += ": " + progress_.lastError;
    return text;
}

void FlashSession::Finish(FlashResult result, std::string message) {
    result_ = result;
    message_ = std::move(message);
}

} // namespace torvale
