// Reading stcgal's output: its stage lines, the progress bar and its error lines.
#include "target/StcgalOutput.h"

#include <algorithm>
#include <cctype>

namespace torvale {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The first "NN%" of the bar; tqdm writes "Writing flash:  40%|####      | 2.3k/5.7k".
int PercentIn(std::string_view text, int fallback) {
    const auto sign = text.find('%');
    if (sign == std::string_view::npos || sign == 0) return fallback;
    std::size_t start = sign;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1])))
        --start;
    if (start == sign) return fallback;
    const int value = std::stoi(std::string(text.substr(start, sign - start)));
    return std::clamp(value, 0, 100);
}

// Lines with which stcgal reports that something went wrong.
bool IsErrorLine(std::string_view line) {
    static constexpr std::string_view prefixes[] = {
        "Serial port error", "Protocol error", "I/O error", "interrupted", "error:",
        "stcgal: error",     "Traceback"};
    for (auto prefix : prefixes)
        if (StartsWith(line, prefix)) return true;
    return ContainsNoCase(line, "error:") || ContainsNoCase(line, "checksum") ||
           ContainsNoCase(line, "permission denied");
}

void Advance(StcgalProgress& progress, FlashStage stage) {
    // The stages only go forward: a redrawn bar or a repeated open text never
    // takes the display back.
    if (stage > progress.stage) progress.stage = stage;
}

} // namespace

bool ContainsNoCase(std::string_view text, std::string_view word) {
    const auto hit =
        std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
        });
    return hit != text.end();
}

void ReadStcgalText(StcgalProgress& progress, std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (text.empty()) return;
    if (StartsWith(text, "Waiting for MCU")) {
        // "Waiting for MCU, please cycle power: done" once the chip answered.
        Advance(progress, text.find("done") != std::string_view::npos ? FlashStage::Connected
                                                                      : FlashStage::WaitingForChip);
    } else if (StartsWith(text, "Protocol detected:")) {
        std::string_view name = text.substr(std::string_view("Protocol detected:").size());
        while (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        progress.protocol = std::string(name);
        Advance(progress, FlashStage::Connected);
    } else if (StartsWith(text, "Target model") || StartsWith(text, "Loading flash") ||
               StartsWith(text, "Switching to")) {
        Advance(progress, FlashStage::Connected);
    } else if (StartsWith(text, "Erasing")) {
        Advance(progress, FlashStage::Erasing);
    } else if (StartsWith(text, "Writing")) {
        Advance(progress, FlashStage::Writing);
        if (progress.stage == FlashStage::Writing)
            progress.percent = PercentIn(text, progress.percent);
    } else if (StartsWith(text, "Setting options")) {
        Advance(progress, FlashStage::SettingOptions);
    } else if (StartsWith(text, "Disconnected")) {
        Advance(progress, FlashStage::Disconnected);
    }
    if (IsErrorLine(text)) progress.lastError = std::string(text);
}

std::string StageText(FlashStage stage, int percent) {
    switch (stage) {
    case FlashStage::Starting:
        return "starting stcgal";
    case FlashStage::WaitingForChip:
        return "cycle power on the controller";
    case FlashStage::Connected:
        return "the chip answered";
    case FlashStage::Erasing:
        return "erasing";
    case FlashStage::Writing:
        return "writing " + std::to_string(percent) + " %";
    case FlashStage::SettingOptions:
        return "setting options";
    case FlashStage::Disconnected:
        break;
    }
    return "done";
}

void OutputLines::Append(std::string_view chunk) {
    pending_.append(chunk);
    const auto lastEnd = pending_.find_last_of("\r\n");
    open_ = lastEnd == std::string::npos ? pending_ : pending_.substr(lastEnd + 1);
}

bool OutputLines::Next(std::string& line) {
    for (;;) {
        const auto end = pending_.find_first_of("\r\n", read_);
        if (end == std::string::npos) {
            // Keep only the open rest, so the buffer never grows with the output.
            pending_.erase(0, read_);
            read_ = 0;
            return false;
        }
        line = pending_.substr(read_, end - read_);
        read_ = end + 1;
        if (!line.empty()) return true;
    }
}

} // namespace torvale
