// What stcgal's output says about the upload: its stage, the share written, its last error.
#pragma once

#include <string>
#include <string_view>

namespace torvale {

enum class FlashStage {
    Starting,       // stcgal runs, nothing said yet
    WaitingForChip, // "Waiting for MCU, please cycle power: "
    Connected,      // the boot loader answered
    Erasing,
    Writing,
    SettingOptions,
    Disconnected, // stcgal let the chip go: the end of a run, good or bad
};

struct StcgalProgress {
    FlashStage stage = FlashStage::Starting;
    int percent = 0;       // of the flash written, while Writing
    std::string protocol;  // as stcgal detected it, when it says
    std::string lastError; // the last line that reports a failure
};

// Reads one piece of stcgal's output: a whole line, or the text after the last
// line end, which stcgal leaves open while it waits ("Erasing 12 blocks: ").
// Reading the same open text again, or later the line it becomes, is harmless.
void ReadStcgalText(StcgalProgress& progress, std::string_view text);

// stcgal's messages come from Python's libraries, whose capitals vary by version.
bool ContainsNoCase(std::string_view text, std::string_view word);

// What the user sees of a stage: "cycle power on the controller", "writing 40 %".
std::string StageText(FlashStage stage, int percent);

// stcgal's output as whole lines and the open rest. Lines end at CR or LF, since
// the progress bar redraws itself with CR; an empty line is no line.
class OutputLines {
  public:
    // Appends a chunk; Next then hands out the lines it completed.
    void Append(std::string_view chunk);
    bool Next(std::string& line);
    const std::string& OpenText() const { return open_; }

  private:
    std::string pending_;
    std::string open_;
    std::size_t read_ = 0;
};

} // namespace torvale
