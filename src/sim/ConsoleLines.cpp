// The soft controller's console input cut into command lines, a line too long to be a
// command refused.
#include "sim/ConsoleLines.h"

namespace torvale::sim {

std::vector<std::optional<std::string>> ConsoleLines::Take(std::string_view bytes) {
    std::vector<std::optional<std::string>> lines;
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, newline);
        if (!refusing_) {
            if (pending_.size() + piece.size() > LongestConsoleLine) {
                lines.emplace_back(std::nullopt);
                pending_.clear();
                refusing_ = true;
            } else {
                pending_.append(piece);
            }
        }
        if (newline == std::string_view::npos) break;
        bytes.remove_prefix(newline + 1);
        if (!refusing_) lines.emplace_back(std::move(pending_));
        pending_.clear();
        refusing_ = false;
    }
    return lines;
}

} // namespace torvale::sim
