// One run of stcgal, given the time: its progress, when to stop it and how hard,
// and what its end means to the user. The process itself lives at the edge.
#pragma once

#include "target/StcgalCommand.h"
#include "target/StcgalOutput.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvale {

using FlashClockMs = std::int64_t;

struct FlashLimits {
    // How long the chip may stay silent after stcgal asked for a power cycle,
    // and how long stcgal may then go without a word.
    FlashClockMs noAnswerMs = 60000;
    // Between the steps of stopping it: SIGINT, then SIGTERM, then SIGKILL.
    FlashClockMs stopStepMs = 3000;
};

enum class StopSignal { Interrupt, Terminate, Kill };

enum class FlashResult {
    Running,
    Done,         // written and let go
    ChipFailed,   // the chip did not answer, or the upload failed
    PortUnusable, // stcgal could not open the port
    StcgalMissing,
    Cancelled,
};

class FlashSession {
  public:
    FlashSession(std::string port, StcgalProtocol protocol, FlashLimits limits = {});

    void Started(FlashClockMs now);
    void Output(std::string_view chunk, FlashClockMs now);
    // The user pressed Cancel: stop stcgal, gently first.
    void Cancel(FlashClockMs now);
    // The signal to send now, if any: a stop that is due, or its next harder step.
    std::optional<StopSignal> Tick(FlashClockMs now);
    // stcgal ended: its exit status, or -1 when a signal ended it.
    void Exited(int exitStatus);
    // stcgal could not be started at all.
    void NotStarted(FlashResult result, std::string message) { Finish(result, std::move(message)); }

    const StcgalProgress& Progress() const { return progress_; }
    FlashResult Result() const { return result_; }
    bool Finished() const { return result_ != FlashResult::Running; }
    // The sentence a user reads at the end (empty while running), naming the
    // exit status and stcgal's last error line where they help.
    const std::string& Message() const { return message_; }

  private:
    enum class StopReason { None, NoAnswer, Stalled, Cancelled };
    void BeginStop(StopReason reason, FlashClockMs now);
    void Finish(FlashResult result, std::string message);
    std::string FailureText(int exitStatus) const;

    std::string port_;
    StcgalProtocol protocol_;
    FlashLimits limits_;
    StcgalProgress progress_;
    OutputLines lines_;
    FlashClockMs lastWordAt_ = 0;
    StopReason stop_ = StopReason::None;
    FlashClockMs stopSince_ = 0;
    int stopSteps_ = 0; // signals sent so far
    FlashResult result_ = FlashResult::Running;
    std::string message_;
};

// The advice for a serial port the user may not open, shared by every command
// that opens one.
inline constexpr const char* DialoutAdviceText =
    "permission denied: add yourself to the dialout group (sudo usermod -aG dialout $USER) and "
    "log in again";

} // namespace torvale
